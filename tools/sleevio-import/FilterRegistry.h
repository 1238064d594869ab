// The import filters registered in the registry, read as the host reads them: every class of
// the host's filter category, in the machine's classes and the user's own, with the values of
// its Config key and the module that serves it.
#pragma once

#include "platform/types.h"

#include <string>
#include <vector>

namespace host {

struct RegisteredFilter {
    std::string hive; // "user" or "machine"
    std::string classId;
    std::string typeName;
    std::string extensions;
    uint32 filterId = 0;
    std::string modulePath;
};

// User registrations first: they take precedence over the machine's, as in the merged classes
// view of Windows. A classes root that cannot be read is left out; with problems, it gets a
// line there that names its hive and the reason.
std::vector<RegisteredFilter> ListRegisteredFilters(std::vector<std::string> *problems = nullptr);

// The module registered for the filter class, or empty when the class is not registered.
std::string RegisteredFilterModule();

} // namespace host
