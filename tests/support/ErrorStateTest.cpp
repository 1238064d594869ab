// The error state: the number-only setter that records only the first error, texts cut at
// 255 bytes, the re-entry rule, and internal errors with their source and location.
#include "support/ErrorState.h"
#include "support/ErrorStateTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Drives the global error state through its setters and reads the fields back through
// TheErrorState(). That state outlives a single test, so the fixture resets it before and after
// the body, and no number, text or busy count leaks into the next test. Within a test the order of
// calls matters: what a number-only SetError does depends on whether an earlier call ended the
// fresh state and on the busy count.
class ErrorStateTest : public ::testing::Test {
protected:
    void SetUp() override { ResetErrorStateForTesting(); }
    void TearDown() override { ResetErrorStateForTesting(); }
    const ErrorState &State() { return TheErrorState(); }
};

TEST_F(ErrorStateTest, StartsFreshWithNoErrorAndAnUnknownSource) {
    EXPECT_EQ(State().m_nErrorNumber, 0u);
    EXPECT_EQ(State().m_nErrorKind, 0);
    EXPECT_TRUE(State().m_bFresh);
    EXPECT_STREQ(State().m_szErrorText, "");
    EXPECT_STREQ(State().m_pSourceName, "Unknown.File");
    EXPECT_EQ(State().m_nLocation, 0);
}

TEST_F(ErrorStateTest, NumberOnlyErrorIsRecordedOnlyWhileFresh) {
    SetError(28881, 0);
    EXPECT_EQ(State().m_nErrorNumber, 28881u);
    EXPECT_EQ(State().m_nPreviousErrorNumber, 28881u);
    EXPECT_EQ(State().m_nErrorKind, 2);
    EXPECT_FALSE(State().m_bFresh);

    // The state is no longer fresh after 28881, so the number and the value 5 are both dropped.
    SetError(29700, 5);
    EXPECT_EQ(State().m_nErrorNumber, 28881u);
    EXPECT_EQ(State().m_nErrorValue, 0);

    // The overload with a text does not need a fresh state: it replaces 28881 and turns the kind
    // from 2 to 1.
    SetError(29703, "Cannot open", 0);
    EXPECT_EQ(State().m_nErrorNumber, 29703u);
    EXPECT_EQ(State().m_nPreviousErrorNumber, 29703u);
    EXPECT_STREQ(State().m_szErrorText, "Cannot open");
    EXPECT_EQ(State().m_nErrorKind, 1);
}

TEST_F(ErrorStateTest, NumberOnlyErrorDoesNothingAfterAnErrorWithText) {
    // A null text is stored as an empty one, but the call still counts as an error with text, so
    // 103 comes too late.
    SetError(29703, nullptr, 0);
    EXPECT_STREQ(State().m_szErrorText, "");
    EXPECT_EQ(State().m_nErrorKind, 1);
    SetError(103, 0);
    EXPECT_EQ(State().m_nErrorNumber, 29703u);
}

TEST_F(ErrorStateTest, KeepsAtMost255BytesOfText) {
    const struct {
        size_t length;
        size_t kept;
    } cases[] = {{0, 0}, {254, 254}, {255, 255}, {256, 255}, {300, 255}};
    for (const auto &c : cases) {
        const std::string text(c.length, 'x');
        SetError(1, text.c_str(), 0);
        EXPECT_EQ(std::string(State().m_szErrorText), text.substr(0, c.kept)) << c.length;
    }
}

TEST_F(ErrorStateTest, RecordingWhileBusyLeavesTheBusyError) {
    SetError(28881, "first", 0);
    // A busy count of 1 makes the next SetError a re-entry. Its number 29700 and its text are lost
    // and 30629 takes their place, but its value 7 is kept.
    SetErrorBusyCountForTesting(1);
    SetError(29700, "second", 7);
    EXPECT_EQ(State().m_nErrorNumber, 30629u);
    EXPECT_EQ(State().m_nPreviousErrorNumber, 30629u);
    EXPECT_STREQ(State().m_szErrorText, "Cannot perform SetError (1)");
    EXPECT_EQ(State().m_nErrorValue, 7);
    EXPECT_EQ(State().m_nErrorKind, 1);
}

TEST_F(ErrorStateTest, NumberOnlyErrorWhileBusyKeepsThePreviousNumber) {
    SetError(28881, "first", 0);
    SetErrorBusyCountForTesting(1);
    SetError(29700, 3);
    EXPECT_EQ(State().m_nErrorNumber, 30629u);
    // The text overload sets both numbers to 30629, while this one leaves 28881 here, so the error
    // that came before can still be read.
    EXPECT_EQ(State().m_nPreviousErrorNumber, 28881u);
    EXPECT_STREQ(State().m_szErrorText, "Cannot perform SetError (2)");
    EXPECT_EQ(State().m_nErrorValue, 3);
    EXPECT_EQ(State().m_nErrorKind, 1);
    EXPECT_FALSE(State().m_bFresh);
}

TEST_F(ErrorStateTest, InternalErrorNamesTheSourceLeafAndLocation) {
    // The leaf starts after the last slash or backslash, whichever comes later, and loses just its
    // last extension: "vkfile.tmp.cpp" becomes "vkfile.tmp". The dot in the directory "file.d"
    // plays no part.
    const struct {
        const char *source;
        const char *text;
    } cases[] = {
        {"cnfile", "Internal error in cnfile at location 521"},
        {"C:\\engine\\src\\cnfrech.cpp", "Internal error in cnfrech at location 521"},
        {"/work/src/file.d/rechcomp.cpp", "Internal error in rechcomp at location 521"},
        {"src\\file/vkfile.tmp.cpp", "Internal error in vkfile.tmp at location 521"},
        {nullptr, "Internal error in Unknown at location 521"},
    };
    for (const auto &c : cases) {
        ReportInternalErrorAt(c.source, 521);
        EXPECT_STREQ(State().m_szErrorText, c.text);
    }
}

TEST_F(ErrorStateTest, InternalErrorClearsNumberAndBusyAndForgetsTheSource) {
    SetError(28881, "first", 4);
    SetErrorBusyCountForTesting(1);
    SetInternalErrorSource("vkfile.cpp", 12);
    EXPECT_STREQ(State().m_pSourceName, "vkfile.cpp");
    // Uses the source and location stored beforehand, then puts them back to "Unknown.File" and 0,
    // so a later report cannot name a stale place.
    ReportInternalError();
    EXPECT_STREQ(State().m_szErrorText, "Internal error in vkfile at location 12");
    EXPECT_EQ(State().m_nErrorNumber, 0u);
    EXPECT_EQ(State().m_nErrorValue, 0);
    EXPECT_EQ(State().m_nErrorKind, 1);
    EXPECT_EQ(State().m_nBusyCount, 0);
    EXPECT_STREQ(State().m_pSourceName, "Unknown.File");
    EXPECT_EQ(State().m_nLocation, 0);
}

TEST_F(ErrorStateTest, InternalErrorEndsTheFreshState) {
    ReportInternalError();
    EXPECT_STREQ(State().m_szErrorText, "Internal error in Unknown at location 0");
    // The number is still 0 after an internal error, so a zero number does not prove a fresh
    // state; m_bFresh does.
    SetError(28881, 0);
    EXPECT_EQ(State().m_nErrorNumber, 0u);
}

} // namespace
