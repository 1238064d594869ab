// The defaults of the file interface: state answers from AtEnd, error routing, the option
// flags and the compression switch.
#include "file/VkFile.h"

#include "FileTestSupport.h"

namespace {

// The least a file must provide; the defaults of VkFile do the rest.
class PlainFile : public VkFile {
public:
    // These arguments are the starting values of the primary and the secondary option, in that
    // order.
    PlainFile() : VkFile(FALSE, TRUE) {}

    BOOL IsExternalFile() override { return FALSE; }
    BOOL IsUsable() override { return TRUE; }
    VkFile &SeekReadFrom(int32, int32) override { return *this; }
    VkFile &SeekRead(int32) override { return *this; }
    int32 ReadPosition() override { return 0; }
    VkFile &SeekWrite(int32) override { return *this; }
    int32 WritePosition() override { return 0; }
    VkFile &ReadChar(char &) override { return *this; }
    VkFile &ReadLine(StringBase *) override { return *this; }
    VkFile &ReadBytes(void *, uint32) override { return *this; }
    VkFile &WriteChar(const char &) override { return *this; }
    // The text and its count go into the log in a form that raw bytes do not have, so a test can
    // tell which write was used.
    VkFile &WriteText(const StringBase &text, uint32 count) override {
        m_sWritten += "text:" + std::string(text.Text()) + ":" + std::to_string(count);
        return *this;
    }
    VkFile &WriteBytes(const void *buffer, uint32 count) override {
        m_sWritten.append(static_cast<const char *>(buffer), count);
        return *this;
    }
    uint32 DataSize() override { return 0; }
    BOOL AtEnd() override { return m_bAtEnd; }
    void CloseFile() override {}
    // Only noted in this class's own flag. The inherited IsBroken cannot see it, so tests of error
    // routing look at m_bBroken directly.
    void MarkBroken() override { m_bBroken = TRUE; }
    void ClearState() override { m_bBroken = FALSE; }
    std::iostream *UnderlyingStream() override { return nullptr; }
    int32 NativeHandle() override { return 0; }
    BOOL OpenDecoder(int32) override { return FALSE; }
    // The answer is set by the test, which can thus make the start of a section fail.
    BOOL BeginCompressedSection() override { return m_bBeginResult; }
    BOOL EndCompressedSection() override {
        m_bEnded = TRUE;
        return TRUE;
    }

    BOOL m_bAtEnd = FALSE;
    BOOL m_bBroken = FALSE;
    BOOL m_bBeginResult = TRUE;
    BOOL m_bEnded = FALSE;
    std::string m_sWritten;
};

using VkFileTest = FileTest;

// One change of AtEnd turns three answers over, because the inherited state queries derive from
// it. A file that can reach its end without an error has to override them.
TEST_F(VkFileTest, APlainFileIsHealthyUntilItsEndAndBrokenAndFailedAtIt) {
    PlainFile file;
    EXPECT_TRUE(file.IsHealthy());
    EXPECT_FALSE(file.IsBroken());
    EXPECT_FALSE(file.HasFailed());
    file.m_bAtEnd = TRUE;
    EXPECT_FALSE(file.IsHealthy());
    EXPECT_TRUE(file.IsBroken());
    EXPECT_TRUE(file.HasFailed());
}

TEST_F(VkFileTest, RaisedErrorsAreRoutedByTheirRangeAndBreakTheFile) {
    // The rows pair numbers from different ranges with the setter they must reach; the two
    // kErrorMem numbers take the number-only path.
    const struct {
        uint32 number;
        int32 kind; // 1: full setter (fault or system error), 2: number only
    } cases[] = {
        {kErrorMemNotOpen, 2},   {kErrorStreamRead, 1},       {kErrorStreamWrite, 1},
        {kErrorOpenFailed, 1},   {kErrorCompressionFault, 1}, {kErrorDecodeFailed, 1},
        {kErrorEncodeFailed, 1}, {kErrorMemReadPastEnd, 2},
    };
    for (const auto &c : cases) {
        // A number-only error does not replace an earlier one, so without this reset the first
        // row's number would still stand in later rows.
        ResetErrorStateForTesting();
        PlainFile file;
        file.RaiseError(c.number);
        EXPECT_EQ(c.number, TheErrorState().m_nErrorNumber) << c.number;
        EXPECT_EQ(c.kind, TheErrorState().m_nErrorKind) << c.number;
        EXPECT_STREQ("", TheErrorState().m_szErrorText) << c.number;
        // Breaking the file does not depend on the route: both kinds must end in MarkBroken.
        EXPECT_TRUE(file.m_bBroken) << c.number;
    }
}

// The order matters: the full setter runs first, and the number-only error after it is dropped, so
// the first cause stays visible.
TEST_F(VkFileTest, ANumberOnlyErrorDoesNotReplaceAnEarlierOne) {
    PlainFile file;
    file.RaiseError(kErrorStreamRead);
    file.RaiseError(kErrorMemNotOpen);
    EXPECT_EQ(kErrorStreamRead, LastError());
}

// The text variant stores number and text together and breaks the file just as RaiseError does.
TEST_F(VkFileTest, AnErrorWithTextKeepsTheTextAndBreaksTheFile) {
    PlainFile file;
    file.RaiseErrorText(29700, "bad path");
    EXPECT_EQ(29700u, LastError());
    EXPECT_STREQ("bad path", TheErrorState().m_szErrorText);
    EXPECT_TRUE(file.m_bBroken);
}

// Unlike RaiseError, the report functions record the error without calling MarkBroken. The second
// report replaces the first, which shows that these errors overwrite instead of keeping the
// earliest.
TEST_F(VkFileTest, ReportedFaultsAndSystemErrorsLeaveTheFileAlone) {
    PlainFile file;
    EXPECT_TRUE(file.ReportFault(kErrorDecodeFailed));
    EXPECT_EQ(kErrorDecodeFailed, LastError());
    EXPECT_TRUE(file.ReportSystemError(kErrorStreamRead));
    EXPECT_EQ(kErrorStreamRead, LastError());
    EXPECT_FALSE(file.m_bBroken);
}

TEST_F(VkFileTest, OptionSettersAnswerTheOldValue) {
    PlainFile file;
    EXPECT_FALSE(file.PrimaryOption());
    EXPECT_TRUE(file.SecondaryOption());
    // The answer is the value before the call: FALSE here although TRUE is being set, so a caller
    // can restore it later.
    EXPECT_FALSE(file.SetPrimaryOption(TRUE));
    EXPECT_TRUE(file.SetSecondaryOption(FALSE));
    EXPECT_TRUE(file.PrimaryOption());
    EXPECT_FALSE(file.SecondaryOption());
}

// The compressing state follows the result of BeginCompressedSection. A refused start leaves the
// file as it was, and the same file can try again.
TEST_F(VkFileTest, AFailedSectionBeginLeavesTheFileUncompressed) {
    PlainFile file;
    file.m_bBeginResult = FALSE;
    EXPECT_FALSE(file.SetCompressed(TRUE));
    EXPECT_FALSE(file.IsCompressing());
    file.m_bBeginResult = TRUE;
    EXPECT_TRUE(file.SetCompressed(TRUE));
    EXPECT_TRUE(file.IsCompressing());
    // Switching off goes through EndCompressedSection, which m_bEnded confirms below.
    EXPECT_TRUE(file.SetCompressed(FALSE));
    EXPECT_FALSE(file.IsCompressing());
    EXPECT_TRUE(file.m_bEnded);
}

// For a file without a name, DescribeName answers FALSE and leaves the caller's text untouched,
// and the path composes to an empty string.
TEST_F(VkFileTest, OnlyDiskFilesHaveANameOrAPath) {
    PlainFile file;
    String_256 name("unchanged");
    EXPECT_FALSE(file.DescribeName(&name));
    EXPECT_STREQ("unchanged", name.Text());
    EXPECT_STREQ("", file.FilePath().ComposePath(FALSE).Text());
}

TEST_F(VkFileTest, SingleCharacterAndTextFormsUseTheBasicWrites) {
    PlainFile file;
    file.StoreChar('x');
    file.StoreText(String_256("abc"));
    // The "x" can only come from WriteBytes, since WriteChar logs nothing here. The text arrives
    // through WriteText with count 0, which stream files take as the whole text.
    EXPECT_EQ("xtext:abc:0", file.m_sWritten);
}

} // namespace
