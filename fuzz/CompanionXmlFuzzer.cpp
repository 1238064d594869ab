// Fuzz target: the companion file of a project, loaded through the platform's XML DOM. The
// whole document is walked node by node (names, values, attributes), then the filter reads it
// for its template path. "@TEMPLATE@" in an input stands for the full path of a template that
// exists, so that inputs can name one wherever the target runs.
#include "FuzzSupport.h"

#include "filter/Filter.h"
#include "platform/xml.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Inputs name the one template that exists by this mark, which stands for its full path.
const char kTemplateMark[] = "@TEMPLATE@";

// The input with every mark replaced by path.
std::string WithTemplatePath(const uint8 *data, size_t size, const std::string &path) {
    std::string text(reinterpret_cast<const char *>(data), size);
    const size_t markLength = sizeof kTemplateMark - 1;
    for (size_t at = text.find(kTemplateMark); at != std::string::npos;
         at = text.find(kTemplateMark, at + path.size()))
        text.replace(at, markLength, path);
    return text;
}

// Every node of the document, without recursion: a deeply nested input must not overflow the
// walker's own stack.
void Walk(const platform::XmlNode &document) {
    std::vector<std::unique_ptr<platform::XmlNode>> pending;
    auto visit = [&pending](const platform::XmlNode &node) {
        platform::BstrHolder text;
        node.Name(&text);
        node.Value(&text);
        for (uint32 i = 0; i < node.AttributeCount(); ++i) {
            const std::unique_ptr<platform::XmlNode> attribute = node.Attribute(i);
            if (attribute != nullptr) {
                attribute->Name(&text);
                attribute->Value(&text);
            }
        }
        for (uint32 i = 0; i < node.ChildCount(); ++i) {
            std::unique_ptr<platform::XmlNode> child = node.Child(i);
            if (child != nullptr)
                pending.push_back(std::move(child));
        }
    };
    visit(document);
    while (!pending.empty()) {
        std::unique_ptr<platform::XmlNode> node = std::move(pending.back());
        pending.pop_back();
        visit(*node);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8 *data, size_t size) {
    static fuzz::ScratchFile nel(".nel");
    static const bool written = nel.Write("NELT");
    static fuzz::ScratchFile companion(".xml");
    if (!written || !companion.Write(WithTemplatePath(data, size, nel.Path())))
        return 0;
    const std::unique_ptr<platform::XmlNode> document =
        platform::LoadXmlDocument(companion.Path().c_str());
    if (document == nullptr) {
        std::fprintf(stderr, "no document made for a companion file\n");
        std::abort();
    }
    Walk(*document);
    CFilter filter(nullptr);
    filter.ReadCompanionXml(companion.Path().c_str());
    return 0;
}
