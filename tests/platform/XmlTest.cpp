// The XML DOM on both targets, as the companion file is read with it: what a document loads
// to, node by node, and which documents load to nothing at all.
#include "platform/xml.h"

#include "common/ScratchFolder.h"
#include "platform/files.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// XML texts are written to a scratch file by Load, parsed by platform::LoadXmlDocument, and the
// resulting tree is compared with the expected nodes. The tests walk down from the document node
// with Child and Attribute, and NameOf and ValueOf turn what they find into std::u16string through
// Text, which reads a holder without a string as empty. A refused document comes back as a
// document node without children, not as a null pointer, so a child count of 0 is how refusal is
// recognised. The table of top-level cases covers most refusals; the other tests look at names,
// values and encodings.
std::u16string Text(const platform::BstrHolder &text) {
    return std::u16string(text.Get() == nullptr ? u"" : platform::Units(text.Get()), text.Length());
}

// Uses EXPECT because gtest's ASSERT macros return without a value and so work only in void
// functions; after a failure the test goes on with whatever the holder contains.
std::u16string NameOf(const platform::XmlNode &node) {
    platform::BstrHolder name;
    EXPECT_TRUE(node.Name(&name));
    return Text(name);
}

// Only for nodes that have a value: an element has none, and passing one here would fail the test.
// Call Value directly to check for that.
std::u16string ValueOf(const platform::XmlNode &node) {
    platform::BstrHolder value;
    EXPECT_TRUE(node.Value(&value));
    return Text(value);
}

std::unique_ptr<platform::XmlNode> Load(const std::string &bytes) {
    // The scratch file object ends with this function, so the returned tree is examined after the
    // file object is gone.
    const testsupport::ScratchFile file(bytes);
    return platform::LoadXmlDocument(file.Path().c_str());
}

// The blank before "?>" matters: it is expected as the last character of the instruction's value.
// The line ends and the indentation are expected to make no nodes.
const char kCompanion[] = "<?TOLVASleevioImportFilter version \"1.0\" ?>\n"
                          "<Sleevio>\n  <NelTemplate path=\"/t/a.nel\"/>\n</Sleevio>\n";

TEST(XmlDocument, CompanionFileLoadsAsInstructionAndElementWithOneChild) {
    auto document = Load(kCompanion);
    ASSERT_NE(nullptr, document);
    ASSERT_EQ(2u, document->ChildCount());
    auto instruction = document->Child(0);
    EXPECT_EQ(u"TOLVASleevioImportFilter", NameOf(*instruction));
    // The value starts after the blank that follows the target and runs up to "?>", so the
    // trailing blank is kept.
    EXPECT_EQ(u"version \"1.0\" ", ValueOf(*instruction));
    auto root = document->Child(1);
    EXPECT_EQ(u"Sleevio", NameOf(*root));
    platform::BstrHolder none;
    // An element reports that it has no value instead of giving its text or an empty string.
    EXPECT_FALSE(root->Value(&none));
    ASSERT_EQ(1u, root->ChildCount());
    auto element = root->Child(0);
    EXPECT_EQ(u"NelTemplate", NameOf(*element));
    ASSERT_EQ(1u, element->AttributeCount());
    auto attribute = element->Attribute(0);
    EXPECT_EQ(u"path", NameOf(*attribute));
    EXPECT_EQ(u"/t/a.nel", ValueOf(*attribute));
    // One past the last index gives null for attributes and for children, so a caller can walk
    // until null without asking for the count.
    EXPECT_EQ(nullptr, element->Attribute(1));
    EXPECT_EQ(nullptr, root->Child(1));
}

TEST(XmlDocument, CompanionFileWithWindowsLineEndsAndAReferenceWalksTheSame) {
    // Differs from kCompanion in its CR LF line ends, the backslashes in the path and the &amp;
    // reference; the tree has to keep the same shape.
    auto document =
        Load("<?TOLVASleevioImportFilter version \"1.0\" ?>\r\n<Sleevio>\r\n  <NelTemplate "
             "path=\"C:\\Templates\\A &amp; B.nel\"/>\r\n</Sleevio>\r\n");
    ASSERT_NE(nullptr, document);
    EXPECT_EQ(u"#document", NameOf(*document));
    ASSERT_EQ(2u, document->ChildCount());
    EXPECT_EQ(u"version \"1.0\" ", ValueOf(*document->Child(0)));
    auto root = document->Child(1);
    ASSERT_EQ(1u, root->ChildCount()); // white space between elements makes no node
    auto path = root->Child(0)->Attribute(0);
    ASSERT_NE(nullptr, path);
    // Only the reference is resolved; the backslashes come through unchanged.
    EXPECT_EQ(u"C:\\Templates\\A & B.nel", ValueOf(*path));
    EXPECT_EQ(nullptr, document->Child(2));
}

TEST(XmlDocument, AttributeValueHasReferencesResolvedAndTabsAndLineEndsAsBlanks) {
    auto document = Load("<r a=\"x&amp;y&#x41;&#66;&lt;&quot;&apos;\tz\r\nw&#9;\"/>");
    ASSERT_EQ(1u, document->ChildCount());
    // Traced: &#x41; and &#66; give A and B, the literal tab gives one blank, and CR LF gives a
    // single blank, not two. The tab written as &#9; stays a tab, because a character reference is
    // exempt from that replacement.
    EXPECT_EQ(u"x&yAB<\"' z w\t", ValueOf(*document->Child(0)->Attribute(0)));
}

TEST(XmlDocument, NodesOfEveryKindAreNamedAsTheDomNamesThem) {
    // The CDATA section holds just one blank and still makes a node, unlike plain white space
    // between elements. An instruction is named by its target, while text, CDATA and comments have
    // fixed names starting with '#'.
    auto document = Load("<!-- c --><r>t<![CDATA[ ]]><?p d?><e/></r>");
    ASSERT_EQ(2u, document->ChildCount());
    EXPECT_EQ(u"#comment", NameOf(*document->Child(0)));
    EXPECT_EQ(u" c ", ValueOf(*document->Child(0)));
    auto root = document->Child(1);
    ASSERT_EQ(4u, root->ChildCount());
    const char16_t *names[] = {u"#text", u"#cdata-section", u"p", u"e"};
    for (uint32 i = 0; i < 4; ++i)
        EXPECT_EQ(names[i], NameOf(*root->Child(i))) << i;
    EXPECT_EQ(u"t", ValueOf(*root->Child(0)));
    EXPECT_EQ(u" ", ValueOf(*root->Child(1)));
    platform::BstrHolder name;
    ASSERT_TRUE(document->Name(&name));
    EXPECT_EQ(u"#document", Text(name));
}

TEST(XmlDocument, Utf16WithByteOrderMarkLoadsLikeUtf8) {
    const std::string utf8 = "<r a=\"\xC3\xA9\xF0\x9F\x98\x80\"/>";
    // The same text as utf8 with the mark U+FEFF in front. U+1F600 takes two units, so the loop
    // below writes a surrogate pair as four bytes.
    const char16_t units[] = u"\uFEFF<r a=\"\u00E9\U0001F600\"/>";
    for (bool bigEndian : {false, true}) {
        std::string bytes;
        for (size_t i = 0; units[i] != 0; ++i) {
            // For the mark U+FEFF high is FE and low is FF, so the file starts with FE FF in
            // big-endian order and with FF FE in little-endian order.
            const char high = static_cast<char>(units[i] >> 8);
            const char low = static_cast<char>(units[i] & 0xFF);
            // The braces build a string of exactly two characters, so the zero high byte of a unit
            // such as '<' (003C) is kept.
            bytes += bigEndian ? std::string{high, low} : std::string{low, high};
        }
        auto document = Load(bytes);
        ASSERT_EQ(1u, document->ChildCount()) << bigEndian;
        EXPECT_EQ(u"\u00E9\U0001F600", ValueOf(*document->Child(0)->Attribute(0)));
    }
    // EF BB BF is the same mark in UTF-8; it must not count as text before the document element.
    auto document = Load("\xEF\xBB\xBF" + utf8);
    ASSERT_EQ(1u, document->ChildCount());
    EXPECT_EQ(u"\u00E9\U0001F600", ValueOf(*document->Child(0)->Attribute(0)));
}

// Used in two rows of the table, as it stands and as UTF-16, so that the refusal is shown not to
// depend on the encoding. It has to stay ASCII for Utf16LittleEndian.
const char kDoctype[] =
    "<!DOCTYPE Sleevio [<!ENTITY a \"aaaa\">]><Sleevio><NelTemplate path=\"&a;\"/></Sleevio>";

// An ASCII text as UTF-16 with a little-endian byte order mark.
std::string Utf16LittleEndian(const std::string &ascii) {
    // The mark comes first, then each character is followed by a zero byte: '<' becomes 3C 00.
    // This holds for ASCII only.
    std::string bytes = "\xFF\xFE";
    for (char c : ascii)
        bytes += std::string(1, c) + '\0';
    return bytes;
}

// The bytes are a std::string so that a row can contain zero bytes, given with an explicit length
// as in the unpaired surrogate row: 2 bytes of mark and 5 units make 12. The field what only
// labels a failure.
struct TopLevelCase {
    const char *what;
    std::string bytes;
    uint32 nodes;
};

// White space makes no nodes; a declaration, a comment or a further instruction does; a document
// the DOM would refuse loads to no nodes at all.
const TopLevelCase kTopLevelCases[] = {
    {"white space between nodes", " <?p a?>\n\t<r>\n \n</r>\n", 2},
    {"XML declaration", "<?xml version=\"1.0\"?><?p a?><r/>", 3},
    {"comment", "<?p a?><!--c--><r/>", 3},
    {"second instruction", "<?p a?><?q b?><r/>", 3},
    {"missing file contents", "", 0},
    {"white space only", " \n ", 0},
    {"no document element", "<?p a?>", 0},
    {"two document elements", "<?p a?><r/><s/>", 0},
    {"text after the document element", "<?p a?><r/>x", 0},
    {"text before the document element", "x<r/>", 0},
    {"CDATA outside the document element", "<r/><![CDATA[x]]>", 0},
    {"unclosed element", "<?p a?><r>", 0},
    {"unclosed inner element", "<Sleevio><NelTemplate path=\"x\"></Sleevio>", 0},
    {"mismatched end tag", "<r></s>", 0},
    {"unknown entity in text", "<r>&nbsp;</r>", 0},
    {"entity of an unprocessed document type",
     "<!DOCTYPE r [<!ENTITY x SYSTEM \"/etc/hostname\">]><r>&x;</r>", 0},
    {"unknown entity in attribute", "<r a=\"&x;\"/>", 0},
    {"lone ampersand", "<r>a & b</r>", 0},
    {"character reference to NUL", "<r a=\"&#0;\"/>", 0},
    {"unterminated reference", "<r a=\"&amp\"/>", 0},
    {"less-than in attribute", "<r a=\"<\"/>", 0},
    {"duplicate attribute", "<r a=\"1\" a=\"2\"/>", 0},
    {"declared prefix", "<p:r xmlns:p=\"urn:x\"><p:s/></p:r>", 1},
    {"double hyphen in comment", "<r><!-- a -- b --></r>", 0},
    {"reserved instruction target", "<r><?XML a?></r>", 0},
    {"declaration not first", "<!--c--><?xml version=\"1.0\"?><r/>", 0},
    {"CDATA end in text", "<r>]]></r>", 0},
    {"invalid UTF-8", "<r a=\"\xE9\"/>", 0},
    {"overlong UTF-8", "<r a=\"\xC0\xAF\"/>", 0},
    {"control character", "<r a=\"\x01\"/>", 0},
    {"unpaired surrogate in UTF-16", std::string("\xFF\xFE<\0r\0\x00\xD8/\0>\0", 12), 0},
    // A document type could expand entities without bound: it is refused, in any encoding.
    {"document type with an internal entity", kDoctype, 0},
    {"UTF-16 document type with an internal entity", Utf16LittleEndian(kDoctype), 0},
};

TEST(XmlDocument, TopLevelNodesCountAsTheDomCountsThem) {
    for (const TopLevelCase &c : kTopLevelCases) {
        auto document = Load(c.bytes);
        // Checked first, since a refused document must still be an object that can be asked for
        // its children.
        ASSERT_NE(nullptr, document) << c.what;
        EXPECT_EQ(c.nodes, document->ChildCount()) << c.what;
    }
}

TEST(XmlDocument, MissingFileIsEmptyDocument) {
    // Neither target's DOM fetches a URL: the name is a local file's, which does not exist.
    for (const char *path : {"/nonexistent/sleevio/companion.xml", "C:\\sleevio\\missing.xml",
                             "http://127.0.0.1:9/companion.xml"}) {
        auto document = platform::LoadXmlDocument(path);
        ASSERT_NE(nullptr, document) << path;
        EXPECT_EQ(0u, document->ChildCount()) << path;
    }
    // A path that exists but names a directory gives the same empty document as a missing file.
    auto directory = platform::LoadXmlDocument(platform::TempDirectory().c_str());
    ASSERT_NE(nullptr, directory);
    EXPECT_EQ(0u, directory->ChildCount());
}

} // namespace
