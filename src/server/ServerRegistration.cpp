// Server registration over the platform registry, the same steps on every target: only
// "may this process write the machine-wide classes" differs (an ACL on Windows, the machine
// hive file's permissions on POSIX), and the registry answers it.
#include "server/ServerRegistration.h"

#include "platform/module.h"
#include "platform/registry.h"
#include "server/Registrar.h"
#include "server/RegistrationScript.h"

#include <new>
#include <string>

using platform::RegistryKey;
using platform::RegistryRoot;

const char kClassesRootProbeKey[] = "..TestAccKey1234";

namespace {

HRESULT ApplyScript(bool bRegister) {
    const char *script = ModuleRegistrationScript();
    if (script == nullptr)
        return E_FAIL;
    std::string module;
    try {
        module = platform::ModuleFilePath();
    } catch (const std::bad_alloc &) {
        return E_OUTOFMEMORY;
    }
    if (module.empty())
        return E_FAIL;
    CRegistrar registrar;
    if (!registrar.AddReplacement("MODULE", module.c_str()))
        return E_OUTOFMEMORY;
    return bRegister ? registrar.RegisterScript(script) : registrar.UnregisterScript(script);
}

} // namespace

HRESULT UpdateServerRegistration(bool bRegister) {
    RegistryKey classes = RegistryKey::Root(RegistryRoot::ClassesRoot);
    RegistryKey probe;
    if (probe.Create(classes, kClassesRootProbeKey,
                     platform::kRegistryRead | platform::kRegistryWrite) == ERROR_SUCCESS) {
        probe.Close();
        classes.DeleteSubKey(kClassesRootProbeKey);
        return ApplyScript(bRegister);
    }
    RegistryKey userClasses;
    if (userClasses.Open(RegistryKey::Root(RegistryRoot::CurrentUser), "Software\\Classes",
                         platform::kRegistryAllAccess) != ERROR_SUCCESS)
        return ApplyScript(bRegister);
    if (platform::RegistryOverrideClassesRoot(&userClasses) != ERROR_SUCCESS)
        return E_FAIL;
    const HRESULT hr = ApplyScript(bRegister);
    platform::RegistryOverrideClassesRoot(nullptr);
    return hr;
}
