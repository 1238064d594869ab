// Every test program runs its tests in a single-threaded COM apartment, as a host runs the
// filter: on Windows the XML DOM and the storage functions need one; on POSIX entering it does
// nothing.
#include "platform/com.h"

#include <gtest/gtest.h>

namespace {

class ComApartment : public ::testing::Environment {
public:
    void SetUp() override { m_bEntered = SUCCEEDED(CoInitialize(nullptr)); }
    void TearDown() override {
        if (m_bEntered)
            CoUninitialize();
        m_bEntered = false;
    }

private:
    bool m_bEntered = false;
};

::testing::Environment *const g_pApartment = ::testing::AddGlobalTestEnvironment(new ComApartment);

} // namespace
