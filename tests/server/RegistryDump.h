// Test helpers: the keys and values below a registry key as sorted lines, and the lines the
// filter's registration must produce below the classes root.
#pragma once

#include "filter/FilterIds.h"
#include "filter/ProjectReader.h"
#include "platform/registry.h"

#include <algorithm>
#include <string>
#include <vector>

// One line per key ("path") and per value ("path|name=data", name "@" for the default, data
// the text of a string or "dword:N"), below key, sorted.
inline void DumpKey(const platform::RegistryKey &key, const std::string &path,
                    std::vector<std::string> *lines) {
    if (!path.empty())
        lines->push_back(path);
    std::string name;
    uint32 type = 0;
    for (uint32 i = 0; key.EnumValue(i, &name, &type) == ERROR_SUCCESS; ++i) {
        std::string data;
        uint32 number = 0;
        if (type == platform::kRegistryDword && key.QueryDword(name.c_str(), &number) == 0)
            data = "dword:" + std::to_string(number);
        else if (key.QueryString(name.c_str(), &data) != ERROR_SUCCESS)
            data = "<type " + std::to_string(type) + ">";
        lines->push_back(path + "|" + (name.empty() ? "@" : name) + "=" + data);
    }
    for (uint32 i = 0; key.EnumKey(i, &name) == ERROR_SUCCESS; ++i) {
        platform::RegistryKey sub;
        if (sub.Open(key, name.c_str()) == ERROR_SUCCESS)
            DumpKey(sub, path.empty() ? name : path + "\\" + name, lines);
    }
}

inline std::vector<std::string> DumpKey(platform::RegistryRoot root, const char *path) {
    std::vector<std::string> lines;
    platform::RegistryKey key;
    if (key.Open(platform::RegistryKey::Root(root), path) == ERROR_SUCCESS)
        DumpKey(key, "", &lines);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Every key and value of the filter's registration, below the classes root. The class, its
// category and the file pattern come from the filter's definitions, which the script must match.
inline std::vector<std::string> ExpectedRegistration(const std::string &module) {
    const std::string progId = "SleevioFilter.Filter.1";
    const std::string independent = "SleevioFilter.Filter";
    const std::string clsid = platform::RegistryGuidText(CLSID_Filter);
    const std::string classKey = "CLSID\\" + clsid;
    std::vector<std::string> lines = {
        progId,
        progId + "|@=NeltDraw Sleevio Filter",
        progId + "\\CLSID",
        progId + "\\CLSID|@=" + clsid,
        independent,
        independent + "|@=NeltDraw Sleevio Filter",
        independent + "\\CLSID",
        independent + "\\CLSID|@=" + clsid,
        independent + "\\CurVer",
        independent + "\\CurVer|@=SleevioFilter.Filter.1",
        "CLSID",
        classKey,
        classKey + "|@=NeltDraw Sleevio Filter",
        classKey + "\\ProgID",
        classKey + "\\ProgID|@=SleevioFilter.Filter.1",
        classKey + "\\VersionIndependentProgID",
        classKey + "\\VersionIndependentProgID|@=SleevioFilter.Filter",
        classKey + "\\Implemented Categories",
        classKey + "\\Implemented Categories\\" + platform::RegistryGuidText(CATID_ImportFilter),
        classKey + "\\InprocServer32",
        classKey + "\\InprocServer32|@=" + module,
        classKey + "\\InprocServer32|ThreadingModel=Apartment",
        classKey + "\\TypeLib",
        classKey + "\\TypeLib|@={0D150330-E420-46ac-A151-0266044D3B7E}",
        classKey + "\\Config",
        classKey + "\\Config|TypeName=NeltDraw Sleevio",
        classKey + "\\Config|Extensions=*" + kProjectExtension,
        classKey + "\\Config|FilterID=dword:312",
        classKey + "|KPFVersion=1, 0, 0, 0",
    };
    std::sort(lines.begin(), lines.end());
    return lines;
}
