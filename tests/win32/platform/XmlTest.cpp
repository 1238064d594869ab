// The XML DOM on Windows: the companion file's walk through the system's DOM document, and the
// documents it refuses to load (missing, malformed, with a document type, named like a URL).
#include "platform/xml.h"

#include "win32/platform/Apartment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Writes XML to a temporary file, loads it through the platform's DOM wrapper and checks the nodes
// that come back. Load does the writing and loading, while Text and NameOf turn BSTRs into strings
// the tests can compare. A document that cannot be loaded is expected as an object without
// children, not as null.
std::u16string Text(const platform::BstrHolder &text) {
    // The cast relies on wchar_t having 16 bits, as it does on Windows. The explicit length keeps
    // embedded nulls.
    return std::u16string(reinterpret_cast<const char16_t *>(text.Get()), text.Length());
}

std::u16string NameOf(const platform::XmlNode &node) {
    platform::BstrHolder name;
    EXPECT_TRUE(node.Name(&name));
    return Text(name);
}

class WindowsXml : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_apartment.Entered());
        char base[MAX_PATH + 1];
        ASSERT_NE(GetTempPathA(sizeof base, base), 0u);
        // The name is fixed, so each Load replaces the file of the one before, and test processes
        // sharing this directory must not run at the same time.
        m_sPath = std::string(base) + "sleevio-xml-test.xml";
    }
    void TearDown() override { DeleteFileA(m_sPath.c_str()); }

    std::unique_ptr<platform::XmlNode> Load(const std::string &content) {
        // Binary mode keeps the line ends and the zero bytes of UTF-16 sources as given.
        FILE *file = std::fopen(m_sPath.c_str(), "wb");
        EXPECT_NE(file, nullptr);
        if (file == nullptr)
            return nullptr;
        std::fwrite(content.data(), 1, content.size(), file);
        // Closing comes before loading, so that the buffered text is in the file when the parser
        // opens it.
        std::fclose(file);
        return platform::LoadXmlDocument(m_sPath.c_str());
    }

    Apartment m_apartment;
    std::string m_sPath;
};

TEST_F(WindowsXml, CompanionFileWalksAsTheFilterExpects) {
    const auto document =
        Load("<?TOLVASleevioImportFilter version \"1.0\" ?>\r\n<Sleevio>\r\n  <NelTemplate "
             "path=\"C:\\Templates\\A &amp; B.nel\"/>\r\n</Sleevio>\r\n");
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(NameOf(*document), u"#document");
    // The instruction and the root element; the line break between them is not counted.
    ASSERT_EQ(document->ChildCount(), 2u);

    const auto instruction = document->Child(0);
    ASSERT_NE(instruction, nullptr);
    EXPECT_EQ(NameOf(*instruction), u"TOLVASleevioImportFilter");
    platform::BstrHolder value;
    ASSERT_TRUE(instruction->Value(&value));
    // The value runs up to the closing "?>", so the blank before it is kept.
    EXPECT_EQ(Text(value), u"version \"1.0\" ");

    const auto root = document->Child(1);
    ASSERT_NE(root, nullptr);
    // An element has no value of its own, and the call says so by returning false.
    EXPECT_FALSE(root->Value(&value));
    ASSERT_EQ(root->ChildCount(), 1u); // white space between elements makes no node
    const auto element = root->Child(0);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(NameOf(*element), u"NelTemplate");
    ASSERT_EQ(element->AttributeCount(), 1u);
    // An index just past the end gives null, as it does for Child below.
    EXPECT_EQ(element->Attribute(1), nullptr);
    const auto path = element->Attribute(0);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(NameOf(*path), u"path");
    ASSERT_TRUE(path->Value(&value));
    // The parser has already resolved the entity, so "&amp;" arrives as a plain "&".
    EXPECT_EQ(Text(value), u"C:\\Templates\\A & B.nel");
    EXPECT_EQ(document->Child(2), nullptr);
}

TEST_F(WindowsXml, DocumentsThatDoNotLoadAreEmpty) {
    // A document type could expand entities without bound: it is refused, in any encoding.
    const std::string doctype =
        "<!DOCTYPE Sleevio [<!ENTITY a \"aaaa\">]><Sleevio><NelTemplate path=\"&a;\"/></Sleevio>";
    // The byte order mark of little-endian UTF-16. Each ASCII character then gets a zero high
    // byte, so "<" becomes 3C 00.
    std::string wideDoctype = "\xFF\xFE";
    for (char c : doctype)
        wideDoctype += std::string(1, c) + '\0';
    const std::string sources[] = {
        "<Sleevio><NelTemplate path=\"x\"></Sleevio>", // not well formed
        "",
        doctype,
        wideDoctype,
    };
    for (const std::string &source : sources) {
        const auto document = Load(source);
        ASSERT_NE(document, nullptr) << source;
        EXPECT_EQ(document->ChildCount(), 0u) << source;
    }
}

TEST_F(WindowsXml, NamesThatAreNoLocalFilesGiveAnEmptyDocument) {
    for (const char *path : {"C:\\sleevio\\missing.xml", "http://127.0.0.1:9/companion.xml"}) {
        const auto document = platform::LoadXmlDocument(path);
        ASSERT_NE(document, nullptr) << path;
        EXPECT_EQ(document->ChildCount(), 0u) << path;
    }
}

} // namespace
