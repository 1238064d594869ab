// TestHives on Windows: the tests work in a key of their own in the system's registry (the
// Wine prefix's under Wine), so there are no files to provide.
#include "platform/TestHives.h"

struct TestHives::Files {};

TestHives::TestHives() = default;

TestHives::~TestHives() = default;

bool TestHives::IsReady() const {
    return true;
}
