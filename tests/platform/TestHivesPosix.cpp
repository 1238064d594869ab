// TestHives on POSIX: the two hive files in a private directory (TempHives), named through the
// settings for as long as the test runs.
#include "platform/TestHives.h"

#include "platform/TempHives.h"

struct TestHives::Files {
    TempHives m_hives;
};

TestHives::TestHives() : m_pFiles(new Files) {}

TestHives::~TestHives() = default;

bool TestHives::IsReady() const {
    return m_pFiles->m_hives.IsReady();
}
