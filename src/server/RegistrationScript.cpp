// The registration script on POSIX: SleevioFilter.rgs, turned into a string literal by the
// build (SleevioFilterRgs.h in the build tree).
#include "server/RegistrationScript.h"

#include "SleevioFilterRgs.h"

const char *ModuleRegistrationScript() {
    return kSleevioFilterRgs;
}
