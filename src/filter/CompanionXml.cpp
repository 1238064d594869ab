// The companion file of a project: an XML document of one fixed shape whose template element
// names the design template to import, walked through the platform's DOM.
#include "filter/AnsiText.h"
#include "filter/Filter.h"
#include "filter/ProjectReader.h"
#include "platform/files.h"
#include "platform/xml.h"

#include <string>

namespace {

// Checks an XML document node by node against one exact shape and takes the path from its single
// attribute. ReadCompanionXml has ReadCompanionShape walk the document, then
// CompanionTemplateUsable test the path found. If either says no, the caller gets an empty holder,
// which ReadProject answers with the default template path.
const char16_t kInstructionTarget[] = u"TOLVASleevioImportFilter";
// With its one trailing blank: the instruction is written with a blank before its "?>".
const char16_t kInstructionData[] = u"version \"1.0\" ";
const char16_t kTemplateElement[] = u"NelTemplate";
const char16_t kPathAttribute[] = u"path";

// A failed allocation counts as a mismatch, so a shortage of memory refuses the document instead
// of accepting it unchecked.
bool TextEquals(const platform::BstrHolder &text, const char16_t *expected) {
    platform::BstrHolder other(SysAllocString(platform::AsOle(expected)));
    return other.Get() != nullptr && BstrEqual(text.Get(), other.Get());
}

// A null node or an unreadable name compares unequal, so callers may pass the result of Child or
// Attribute without testing it first.
bool NameEquals(const platform::XmlNode *node, const char16_t *expected) {
    platform::BstrHolder name;
    return node != nullptr && node->Name(&name) && TextEquals(name, expected);
}

bool ValueEquals(const platform::XmlNode *node, const char16_t *expected) {
    platform::BstrHolder value;
    return node != nullptr && node->Value(&value) && TextEquals(value, expected);
}

} // namespace

bool ReadCompanionShape(const char *xmlPath, platform::BstrHolder *templatePath) {
    templatePath->Reset();
    const std::unique_ptr<platform::XmlNode> document = platform::LoadXmlDocument(xmlPath);
    if (document == nullptr || document->ChildCount() != 2)
        return false;
    const std::unique_ptr<platform::XmlNode> instruction = document->Child(0);
    if (!NameEquals(instruction.get(), kInstructionTarget) ||
        !ValueEquals(instruction.get(), kInstructionData))
        return false;
    const std::unique_ptr<platform::XmlNode> root = document->Child(1);
    // The root's own name is not compared; it only has to hold exactly one child.
    if (root == nullptr || root->ChildCount() != 1)
        return false;
    const std::unique_ptr<platform::XmlNode> element = root->Child(0);
    if (!NameEquals(element.get(), kTemplateElement) || element->AttributeCount() != 1)
        return false;
    const std::unique_ptr<platform::XmlNode> attribute = element->Attribute(0);
    // NameEquals has already refused a null attribute when Value is called on it. The reset keeps
    // templatePath empty on every false return.
    if (!NameEquals(attribute.get(), kPathAttribute) || !attribute->Value(templatePath)) {
        templatePath->Reset();
        return false;
    }
    return true;
}

bool CompanionTemplateUsable(BSTR templatePath) {
    std::string path;
    return BstrToAnsiPath(templatePath, kMaxNamedPath, &path) && platform::FileExists(path.c_str());
}

platform::BstrHolder CFilter::ReadCompanionXml(const char *xmlPath) {
    platform::BstrHolder candidate;
    if (!ReadCompanionShape(xmlPath, &candidate) || !CompanionTemplateUsable(candidate.Get()))
        return platform::BstrHolder();
    return candidate;
}
