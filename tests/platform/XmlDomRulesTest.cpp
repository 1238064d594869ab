// The XML DOM where the POSIX DOM follows the platform DOM's rules and Wine's DOM, which runs
// the Windows build's tests, answers otherwise: attributes in document order, namespace
// declarations included; a document type; undeclared prefixes and NUL bytes refusing the
// document; deep nesting. The Windows build leaves this file out (Tests.cmake).
#include "platform/xml.h"

#include "common/ScratchFolder.h"
#include "platform/bstr.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::u16string NameOf(const platform::XmlNode &node) {
    platform::BstrHolder name;
    EXPECT_TRUE(node.Name(&name));
    return std::u16string(platform::Units(name.Get()), name.Length());
}

std::unique_ptr<platform::XmlNode> Load(const std::string &bytes) {
    const testsupport::ScratchFile file(bytes);
    return platform::LoadXmlDocument(file.Path().c_str());
}

TEST(XmlDocument, NamespaceDeclarationCountsAsAttribute) {
    auto document = Load("<r xmlns=\"urn:a\" xmlns:p=\"urn:b\" p:path=\"x\"/>");
    ASSERT_EQ(1u, document->ChildCount());
    auto root = document->Child(0);
    ASSERT_EQ(3u, root->AttributeCount());
    EXPECT_EQ(u"xmlns", NameOf(*root->Attribute(0)));
    EXPECT_EQ(u"p:path", NameOf(*root->Attribute(2)));
}

struct TopLevelCase {
    const char *what;
    std::string bytes;
    uint32 nodes;
};

const TopLevelCase kTopLevelCases[] = {
    {"document type", "<?p a?><!DOCTYPE r><r/>", 3},
    {"undeclared element prefix", "<p:r/>", 0},
    {"undeclared attribute prefix", "<r p:a=\"1\"/>", 0},
    {"prefix declared on a sibling only", "<r><a xmlns:p=\"u\"/><p:b/></r>", 0},
    {"NUL byte", std::string("<r/>\0", 5), 0},
};

TEST(XmlDocument, TopLevelNodesFollowThePlatformDomsRules) {
    for (const TopLevelCase &c : kTopLevelCases) {
        auto document = Load(c.bytes);
        ASSERT_NE(nullptr, document) << c.what;
        EXPECT_EQ(c.nodes, document->ChildCount()) << c.what;
    }
}

TEST(XmlDocument, DeeplyNestedDocumentLoadsWithoutExhaustingTheStack) {
    const int depth = 200000;
    std::string bytes;
    for (int i = 0; i < depth; ++i)
        bytes += "<a>";
    for (int i = 0; i < depth; ++i)
        bytes += "</a>";
    auto document = Load(bytes);
    EXPECT_EQ(1u, document->ChildCount());
}

} // namespace
