// Text services on Windows alone: the code page in force is the system's unless a test chose
// one. The conversions, classes and upper case are the contract of both targets
// (tests/platform/TextTest.cpp).
#include "platform/text.h"
#include "platform/texttesting.h"

#include <gtest/gtest.h>

namespace {

class WindowsText : public ::testing::Test {
protected:
    void TearDown() override { platform::SetAnsiCodePageForTesting(0); }
    void Use(uint32 codePage) { platform::SetAnsiCodePageForTesting(codePage); }
};

TEST_F(WindowsText, CodePageIsTheSystemsUnlessATestChoseOne) {
    EXPECT_EQ(platform::AnsiCodePage(), GetACP());
    EXPECT_EQ(platform::IsDbcsEnabled() != FALSE, GetSystemMetrics(SM_DBCSENABLED) != 0);
    Use(932);
    EXPECT_EQ(platform::AnsiCodePage(), 932u);
    EXPECT_TRUE(platform::IsDbcsEnabled());
    Use(1252);
    EXPECT_FALSE(platform::IsDbcsEnabled());
}

} // namespace
