// Registry keys on Windows alone: a key that is not open is an invalid handle to the system.
// The rest of the registry is the contract of both targets (tests/platform/RegistryTest.cpp).
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WindowsRegistry, AKeyThatIsNotOpenIsAnInvalidHandle) {
    platform::RegistryKey closed;
    std::string text;
    EXPECT_EQ(closed.SetString("Name", "value"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(closed.QueryString("Name", &text), ERROR_INVALID_HANDLE);
    EXPECT_EQ(closed.DeleteTree("Name"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(closed.Create(platform::RegistryKey(), "Name"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(platform::RegistryOverrideClassesRoot(&closed), ERROR_INVALID_HANDLE);
}

} // namespace
