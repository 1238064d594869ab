// Each class key below CLSID that lists the filter category under Implemented Categories is an
// import filter; its Config values name the file type, the file pattern and the filter number.
#include "FilterRegistry.h"

#include "filter/FilterIds.h"
#include "platform/files.h"
#include "platform/registry.h"

#include <cctype>
#include <string>

namespace host {

namespace {

struct ClassesRoot {
    const char *hive;
    platform::RegistryRoot root;
    const char *path;
};

// Without a redirection of this process the classes root is the machine's classes.
const ClassesRoot kClassesRoots[] = {
    {"user", platform::RegistryRoot::CurrentUser, "Software\\Classes\\CLSID"},
    {"machine", platform::RegistryRoot::ClassesRoot, "CLSID"},
};

bool ReadFilter(const platform::RegistryKey &classes, const std::string &classId,
                RegisteredFilter *filter) {
    platform::RegistryKey key;
    platform::RegistryKey category;
    if (key.Open(classes, classId.c_str()) != ERROR_SUCCESS ||
        category.Open(key,
                      ("Implemented Categories\\" + platform::RegistryGuidText(CATID_ImportFilter))
                          .c_str()) != ERROR_SUCCESS)
        return false;
    filter->classId = classId;
    platform::RegistryKey config;
    if (config.Open(key, "Config") == ERROR_SUCCESS) {
        config.QueryString("TypeName", &filter->typeName);
        config.QueryString("Extensions", &filter->extensions);
        config.QueryDword("FilterID", &filter->filterId);
    }
    // The registration names the module with its ANSI path; the tool loads it by the system's.
    platform::RegistryKey server;
    std::string module;
    if (server.Open(key, "InprocServer32") == ERROR_SUCCESS &&
        server.QueryString(nullptr, &module) == ERROR_SUCCESS &&
        !platform::SystemFileName(module.c_str(), &filter->modulePath))
        filter->modulePath = module;
    return true;
}

// Registry names compare without regard to ASCII case.
bool SameName(const std::string &a, const char *b) {
    const std::string other = b;
    if (a.size() != other.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(other[i])))
            return false;
    }
    return true;
}

std::string RegistryReason(int32 result) {
    switch (result) {
    case ERROR_BADDB:
        return "it is damaged (not REGEDIT4 text)";
    case ERROR_ACCESS_DENIED:
        return "access denied";
    default:
        return "error " + std::to_string(result);
    }
}

} // namespace

std::vector<RegisteredFilter> ListRegisteredFilters(std::vector<std::string> *problems) {
    std::vector<RegisteredFilter> filters;
    for (const ClassesRoot &root : kClassesRoots) {
        platform::RegistryKey classes;
        const int32 opened = classes.Open(platform::RegistryKey::Root(root.root), root.path);
        if (opened != ERROR_SUCCESS && opened != ERROR_FILE_NOT_FOUND && problems != nullptr)
            problems->push_back(std::string("the ") + root.hive + " registry " +
                                platform::RegistryRootLocation(root.root) +
                                " cannot be read: " + RegistryReason(opened));
        if (opened != ERROR_SUCCESS)
            continue;
        std::string classId;
        for (uint32 i = 0; classes.EnumKey(i, &classId) == ERROR_SUCCESS; ++i) {
            RegisteredFilter filter;
            filter.hive = root.hive;
            if (ReadFilter(classes, classId, &filter))
                filters.push_back(filter);
        }
    }
    return filters;
}

std::string RegisteredFilterModule() {
    const std::string filterClass = platform::RegistryGuidText(CLSID_Filter);
    for (const RegisteredFilter &filter : ListRegisteredFilters()) {
        if (SameName(filter.classId, filterClass.c_str()) && !filter.modulePath.empty())
            return filter.modulePath;
    }
    return std::string();
}

} // namespace host
