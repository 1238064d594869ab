// The companion's shape, walked through the platform's DOM as the filter walks it: a processing
// instruction TOLVASleevioImportFilter with the data `version "1.0" `, then a document element
// whose one child is a NelTemplate element with one attribute, path.
#include "CompanionFile.h"

#include "platform/files.h"
#include "platform/text.h"
#include "platform/xml.h"

#include <memory>

namespace host {

namespace {

bool Text(const platform::BstrHolder &text, std::string *out) {
    return platform::WideToAnsi(platform::Units(text.Get()), text.Length(), out);
}

bool NameIs(const platform::XmlNode *node, const char *expected) {
    platform::BstrHolder name;
    std::string text;
    return node != nullptr && node->Name(&name) && Text(name, &text) && text == expected;
}

bool ValueIs(const platform::XmlNode *node, const char *expected) {
    platform::BstrHolder value;
    std::string text;
    return node != nullptr && node->Value(&value) && Text(value, &text) && text == expected;
}

bool NamedTemplate(const platform::XmlNode &document, std::string *path) {
    if (document.ChildCount() != 2)
        return false;
    const std::unique_ptr<platform::XmlNode> instruction = document.Child(0);
    if (!NameIs(instruction.get(), "TOLVASleevioImportFilter") ||
        !ValueIs(instruction.get(), "version \"1.0\" "))
        return false;
    const std::unique_ptr<platform::XmlNode> root = document.Child(1);
    if (root == nullptr || root->ChildCount() != 1)
        return false;
    const std::unique_ptr<platform::XmlNode> element = root->Child(0);
    if (!NameIs(element.get(), "NelTemplate") || element->AttributeCount() != 1)
        return false;
    const std::unique_ptr<platform::XmlNode> attribute = element->Attribute(0);
    platform::BstrHolder value;
    return NameIs(attribute.get(), "path") && attribute->Value(&value) && Text(value, path);
}

} // namespace

CompanionFile ReadCompanionFile(const std::string &projectPath) {
    CompanionFile companion;
    const size_t dot = projectPath.rfind('.');
    companion.path = projectPath.substr(0, dot) + ".xml";
    if (!platform::FileExists(companion.path.c_str()))
        return companion;
    const std::unique_ptr<platform::XmlNode> document =
        platform::LoadXmlDocument(companion.path.c_str());
    companion.state = document != nullptr && NamedTemplate(*document, &companion.templatePath)
                          ? CompanionFile::kNamed
                          : CompanionFile::kMalformed;
    return companion;
}

} // namespace host
