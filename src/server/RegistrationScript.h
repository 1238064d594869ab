// The module's registration script (SleevioFilter.rgs): on Windows the REGISTRY resource 101,
// on POSIX the same text compiled in.
#pragma once

// The script text, or null when it cannot be had.
const char *ModuleRegistrationScript();
