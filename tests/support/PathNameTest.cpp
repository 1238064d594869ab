// Tests of PathName: how paths split into root, location, leaf name and type, which paths
// are refused (empty, devices, components beyond the room) and how parts compose back.
#include "support/PathName.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/texttesting.h"
#include "support/ErrorState.h"
#include "support/ErrorStateTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Splits path texts into root, location, leaf name and type, compares the parts and composes them
// back into a path. Most tests go through Split(), which wraps the text in a String_256 and
// constructs a PathName from it. A refused path leaves this number in the global error state, so
// the fixtures reset that state around each test. The last fixture also switches the ANSI code
// page, because in code page 932 a backslash byte can be the second half of a character.
const uint32 kBadPath = 29700;

std::string Repeat(size_t count, char c = 'd') {
    return std::string(count, c);
}

// In spite of its name a String_256 holds more than 256 bytes: tests below read 513 bytes back
// from one.
PathName Split(const std::string &text) {
    return PathName(String_256(text.c_str()));
}

// The expected parts are plain pointers that the row does not own, so whatever they point to must
// live until the row has been checked.
struct SplitCase {
    std::string path;
    const char *root;
    const char *location;
    const char *leafName;
    const char *type;
};

void ExpectSplit(const SplitCase &c) {
    const PathName path = Split(c.path);
    EXPECT_TRUE(path.IsWellFormed()) << c.path;
    EXPECT_STREQ(c.root, path.Root().Text()) << c.path;
    EXPECT_STREQ(c.location, path.Location().Text()) << c.path;
    EXPECT_STREQ(c.leafName, path.LeafName().Text()) << c.path;
    EXPECT_STREQ(c.type, path.Type().Text()) << c.path;
}

class PathNameTest : public testing::Test {
protected:
    void SetUp() override { ResetErrorStateForTesting(); }
    void TearDown() override { ResetErrorStateForTesting(); }
};

TEST_F(PathNameTest, SplitsIntoRootLocationLeafNameAndType) {
    // The location repeats the root and keeps its trailing separator, and the type is given
    // without its dot. The last dot decides, so "a.tar.gz" splits into "a.tar" and "gz", but a dot
    // in a directory name does not count. A root needs a letter, a colon and a separator:
    // "C:report.nel" has no separator and "1:\" no letter, so neither has one.
    const SplitCase cases[] = {
        {"C:\\dir\\sub\\report.nel", "C:\\", "C:\\dir\\sub\\", "report", "nel"},
        {"\\\\server\\share\\doc.nel", "\\\\server\\share\\", "\\\\server\\share\\", "doc", "nel"},
        {"\\\\server", "\\\\server", "\\\\server", "", ""},
        {"dir\\report.nel", "", "dir\\", "report", "nel"},
        {"\\dir\\report.nel", "", "\\dir\\", "report", "nel"},
        {"report", "", "", "report", ""},
        {"C:\\dir\\", "C:\\", "C:\\dir\\", "", ""},
        {"C:\\my.dir\\readme", "C:\\", "C:\\my.dir\\", "readme", ""},
        {"C:\\x\\.profile", "C:\\", "C:\\x\\", "", "profile"},
        {"C:\\x\\file.", "C:\\", "C:\\x\\", "file", ""},
        {"C:\\x\\a.tar.gz", "C:\\", "C:\\x\\", "a.tar", "gz"},
        {"C:report.nel", "", "", "C:report", "nel"},
        {"1:\\report.nel", "", "1:\\", "report", "nel"},
        {"C:\\a\\\\b", "C:\\", "C:\\a\\\\", "b", ""},
    };
    for (const SplitCase &c : cases)
        ExpectSplit(c);
    EXPECT_EQ(0u, TheErrorState().m_nErrorNumber);
}

TEST_F(PathNameTest, FindsATypeOfUpTo16Characters) {
    // The temporary behind c_str() lives until the end of the whole statement, which covers the
    // call; a row stored in a variable would be left with a dangling pointer.
    ExpectSplit({"C:\\name." + Repeat(16, 't'), "C:\\", "C:\\", "name", Repeat(16, 't').c_str()});
    const std::string seventeen = "name." + Repeat(17, 't');
    // With 17 characters after it the dot is not taken as the start of a type. This is no error:
    // the whole text becomes the leaf name and the type stays empty.
    ExpectSplit({"C:\\" + seventeen, "C:\\", "C:\\", seventeen.c_str(), ""});
    ExpectSplit({"." + Repeat(16, 't'), "", "", "", Repeat(16, 't').c_str()});
}

TEST_F(PathNameTest, AcceptsSlashesWhereThePlatformSeparatesWithThem) {
    if (!platform::IsPathSeparator('/'))
        GTEST_SKIP() << "this platform separates with backslashes only";
    const SplitCase cases[] = {
        {"C:/dir/sub/report.nel", "C:/", "C:/dir/sub/", "report", "nel"},
        {"//server/share/doc.nel", "//server/share/", "//server/share/", "doc", "nel"},
        {"/home/user/template.nel", "", "/home/user/", "template", "nel"},
        {"C:\\dir/sub\\report.nel", "C:\\", "C:\\dir/sub\\", "report", "nel"},
        {"/x/my.dir/readme", "", "/x/my.dir/", "readme", ""},
    };
    for (const SplitCase &c : cases) {
        ExpectSplit(c);
        // Composing gives back the separators as they were typed, so a path that mixes both kinds
        // survives unchanged.
        EXPECT_STREQ(c.path.c_str(), Split(c.path).ComposePath(FALSE).Text());
    }
    EXPECT_FALSE(Split("//./pipe").IsWellFormed());
}

TEST_F(PathNameTest, RefusesDeviceNamesAndEmptyPaths) {
    // Device names are refused in any letter case and with a trailing colon, and "LPT" even
    // without a digit. A further character makes an ordinary name, as in "COM12" or "COM1:x". The
    // prefix "\\.\" is refused, but "\\.x" is not, since no separator follows the dot.
    const char *const refused[] = {"",    "COM1",  "lpt2:", "NUL",  "AUX",         "LPT",
                                   "nul", "com3:", "Aux:",  "LPT9", "\\\\.\\pipe", "\\\\.\\"};
    for (const char *text : refused) {
        // Without this the number left by the previous text would satisfy the check below even if
        // this one recorded nothing.
        ResetErrorStateForTesting();
        const PathName path = Split(text);
        EXPECT_FALSE(path.IsWellFormed()) << text;
        EXPECT_EQ(kBadPath, TheErrorState().m_nErrorNumber) << text;
        EXPECT_STREQ("", path.Location().Text()) << text;
        EXPECT_STREQ("", path.LeafName().Text()) << text;
    }
    const char *const accepted[] = {"COM12", "COM1x", "COM1:x", "LP", "NULL", "con", "\\\\.x"};
    for (const char *text : accepted) {
        // Only the name rules are asked here; a system may still list such a device.
        if (!platform::IsDosDeviceName(text)) {
            EXPECT_TRUE(Split(text).IsWellFormed()) << text;
        }
    }
}

TEST_F(PathNameTest, RefusesAComponentBeyondThe256ByteRoom) {
    // "C:\" and a directory of 252 bytes fill the room: only an empty leaf name still fits.
    const std::string full = "C:\\" + Repeat(252) + "\\";
    // 3 bytes of root, 252 of directory and 1 separator make 256.
    ASSERT_EQ(256u, full.size());
    EXPECT_TRUE(Split(full).IsWellFormed());
    EXPECT_FALSE(Split(full + "f").IsWellFormed());
    EXPECT_EQ(kBadPath, TheErrorState().m_nErrorNumber);

    // A leaf name may take exactly the room left.
    EXPECT_TRUE(Split("C:\\" + Repeat(253, 'f')).IsWellFormed());
    // The root takes 3 of the 256 bytes, so 253 are left for the leaf name and 254 are one too
    // many.
    EXPECT_FALSE(Split("C:\\" + Repeat(254, 'f')).IsWellFormed());
    EXPECT_FALSE(Split(Repeat(257)).IsWellFormed());
}

TEST_F(PathNameTest, KeepsThePartsSplitBeforeAFailure) {
    // The parts are filled from left to right, so the root and location are already stored when
    // the long leaf name is refused. Filled parts therefore do not prove a good path;
    // IsWellFormed() has to be asked.
    const PathName path = Split("C:\\dir\\" + Repeat(300, 'f'));
    EXPECT_FALSE(path.IsWellFormed());
    EXPECT_STREQ("C:\\", path.Root().Text());
    EXPECT_STREQ("C:\\dir\\", path.Location().Text());
    EXPECT_STREQ("", path.LeafName().Text());
    EXPECT_STREQ("", path.Type().Text());
}

TEST_F(PathNameTest, ANetworkPrefixWithATooLongServerIsNoPrefix) {
    // The server name is one byte over the limit, so no network root is recognised. The two
    // backslashes then count as ordinary separators and go into the location, and the long name
    // after them is refused as a component.
    const PathName path = Split("\\\\" + Repeat(257) + "\\share\\doc.nel");
    EXPECT_FALSE(path.IsWellFormed());
    EXPECT_STREQ("", path.Root().Text());
    EXPECT_STREQ("\\\\", path.Location().Text());
}

TEST_F(PathNameTest, LooksAtNoMoreThanTheFirst513Bytes) {
    const std::string deep = "C:\\" + Repeat(200) + "\\" + Repeat(51) + "\\";
    ASSERT_EQ(256u, deep.size());
    const std::string text = deep + Repeat(257, '\\') + "ignored.nel";
    // The 256 bytes of the directories and 257 more separators make 513, so "ignored.nel" begins
    // just past the last byte looked at. Repeated separators go into the location even when the
    // room for components is full.
    const PathName path = Split(text);
    EXPECT_TRUE(path.IsWellFormed());
    EXPECT_EQ(513, path.Location().Length());
    EXPECT_STREQ("", path.LeafName().Text());
}

TEST_F(PathNameTest, SplitPathReportsOnlyWhenAsked) {
    PathName path;
    String_256 leafName, location, type, root;
    // The last argument decides whether a refusal is recorded: the result is FALSE either way, but
    // the error number stays 0 here and becomes 29700 in the next call.
    EXPECT_FALSE(path.SplitPath(String_256("NUL"), &leafName, &location, &type, &root, FALSE));
    EXPECT_EQ(0u, TheErrorState().m_nErrorNumber);
    EXPECT_FALSE(path.SplitPath(String_256(""), &leafName, &location, &type, &root, TRUE));
    EXPECT_EQ(kBadPath, TheErrorState().m_nErrorNumber);
    // A missing output makes the split fail although the path itself is good.
    EXPECT_FALSE(path.SplitPath(String_256("a"), nullptr, &location, &type, &root, FALSE));
}

TEST_F(PathNameTest, SplitPathEmptiesItsOutputsFirst) {
    const PathName path;
    // The old texts show that parts the path does not have come back empty rather than keeping
    // what the caller left in them.
    String_256 leafName("old"), location("old"), type("old"), root("old");
    EXPECT_TRUE(path.SplitPath(String_256("readme"), &leafName, &location, &type, &root, TRUE));
    EXPECT_STREQ("readme", leafName.Text());
    EXPECT_STREQ("", location.Text());
    EXPECT_STREQ("", type.Text());
    EXPECT_STREQ("", root.Text());
}

TEST_F(PathNameTest, CheckPathTextReportsWithoutChangingThePathName) {
    const PathName path = Split("C:\\dir\\report.nel");
    EXPECT_TRUE(path.CheckPathText(String_256("D:\\other.txt")));
    EXPECT_FALSE(path.CheckPathText(String_256("COM1")));
    EXPECT_EQ(kBadPath, TheErrorState().m_nErrorNumber);
    EXPECT_TRUE(path.IsWellFormed());
    EXPECT_STREQ("C:\\dir\\report.nel", path.ComposePath(FALSE).Text());
}

TEST_F(PathNameTest, StartsEmptyAndNotWellFormed) {
    const PathName path;
    EXPECT_FALSE(path.IsWellFormed());
    EXPECT_STREQ("", path.ComposePath(FALSE).Text());
    // A default PathName is not well formed, just like one made from an empty text, but it records
    // no error because nothing was refused.
    EXPECT_EQ(0u, TheErrorState().m_nErrorNumber);
}

TEST_F(PathNameTest, CopiesThePartsAndTheFlag) {
    const PathName original = Split("C:\\dir\\report.nel");
    const PathName copy(original);
    PathName assigned;
    // Assigned in a statement of its own, since an initialiser would run the copy constructor a
    // second time instead of the assignment.
    assigned = original;
    const PathName *const copies[] = {&copy, &assigned};
    for (const PathName *path : copies) {
        EXPECT_TRUE(path->IsWellFormed());
        EXPECT_STREQ("C:\\", path->Root().Text());
        EXPECT_STREQ("C:\\dir\\report.nel", path->ComposePath(FALSE).Text());
    }
}

TEST_F(PathNameTest, ComposesThePathAndTheLeafName) {
    // The location already contains the root, so the root is not put in front again. Composing
    // does not always restore the input: "file." has an empty type, and its dot is lost. For
    // ".profile" the leaf name is empty and the dot comes back with the type.
    const struct {
        const char *path;
        const char *composed;
        const char *leafWithType;
        const char *leaf;
    } cases[] = {
        {"C:\\dir\\sub\\report.nel", "C:\\dir\\sub\\report.nel", "report.nel", "report"},
        {"\\\\server\\share\\doc.nel", "\\\\server\\share\\doc.nel", "doc.nel", "doc"},
        {"C:\\x\\.profile", "C:\\x\\.profile", ".profile", ""},
        {"C:\\x\\file.", "C:\\x\\file", "file", "file"},
        {"C:\\dir\\", "C:\\dir\\", "", ""},
    };
    for (const auto &c : cases) {
        const PathName path = Split(c.path);
        EXPECT_STREQ(c.composed, path.ComposePath(FALSE).Text()) << c.path;
        EXPECT_STREQ(c.leafWithType, path.ComposeLeafName(TRUE).Text()) << c.path;
        EXPECT_STREQ(c.leaf, path.ComposeLeafName(FALSE).Text()) << c.path;
    }
}

TEST_F(PathNameTest, ComposePathAddsATrailingSeparatorOnlyWhenThereIsNone) {
    // The separator added is the platform's own, whatever kind the path itself uses.
    const std::string added(1, platform::kPathSeparator);
    const struct {
        std::string path;
        std::string expected;
    } cases[] = {
        {"C:\\dir\\", "C:\\dir\\"},
        {"C:\\dir\\file", "C:\\dir\\file" + added},
        {"C:\\dir\\file.nel", "C:\\dir\\file.nel" + added},
        {"\\\\server", "\\\\server" + added},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.expected, Split(c.path).ComposePath(TRUE).Text()) << c.path;
    // An empty PathName also gets one, so the result is a lone separator and not an empty text.
    EXPECT_EQ(added, PathName().ComposePath(TRUE).Text());
}

TEST_F(PathNameTest, ComposePathStaysWithinAString256) {
    // A network prefix can fill the whole 513 bytes, leaving no room for the separator.
    const std::string text = "\\\\" + Repeat(256) + "\\" + Repeat(254);
    // 2 backslashes, 256 bytes of server, 1 separator and 254 bytes of share make 513.
    ASSERT_EQ(513u, text.size());
    const PathName path = Split(text);
    ASSERT_TRUE(path.IsWellFormed());
    // When there is no room the separator is left out without a sign, so a caller cannot rely on
    // the result ending in one.
    EXPECT_EQ(text, path.ComposePath(TRUE).Text());
}

// Shift-JIS: 0x95 0x5C is one character whose trail byte is a backslash; 0x82 0xA0 is another.
class PathNameInCodePage932 : public PathNameTest {
protected:
    void SetUp() override {
        PathNameTest::SetUp();
        platform::SetAnsiCodePageForTesting(932);
    }
    // TearDown also runs when an ASSERT has ended a test early, so code page 932 does not stay set
    // for later tests.
    void TearDown() override {
        platform::SetAnsiCodePageForTesting(0);
        PathNameTest::TearDown();
    }
};

TEST_F(PathNameInCodePage932, ComposePathAddsASeparatorAfterATrailByteThatLooksLikeOne) {
    const std::string added(1, platform::kPathSeparator);
    // The text ends in the byte 0x5C, but that byte belongs to the character begun by 0x95, so
    // this is a leaf name of one character. Looking at the last byte alone would take it for a
    // separator and add none.
    const PathName path = Split("C:\\\x95\\");
    ASSERT_TRUE(path.IsWellFormed());
    EXPECT_EQ("C:\\\x95\\" + added, path.ComposePath(TRUE).Text());
    EXPECT_STREQ("C:\\dir\\", Split("C:\\dir\\").ComposePath(TRUE).Text());
}

TEST_F(PathNameInCodePage932, TheTypeSearchStartsAtTheLastCharacterTakenWhole) {
    // 15 single bytes and one double-byte character after the dot: 15 steps back from the
    // double-byte character's first byte, where a single-byte code page needs 17.
    const std::string type = Repeat(15, 't') + "\x82\xA0";
    ExpectSplit({"C:\\name." + type, "C:\\", "C:\\", "name", type.c_str()});
    // The same 17 bytes are now 17 characters, one over the limit, so the dot is not found and the
    // whole text becomes the leaf name.
    platform::SetAnsiCodePageForTesting(1252);
    ExpectSplit({"C:\\name." + type, "C:\\", "C:\\", ("name." + type).c_str(), ""});
}

} // namespace
