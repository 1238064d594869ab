// CRegistrar: applies registration scripts (.rgs syntax, see ScriptParser.h) to the system
// registry through the platform's registry keys, the same interpreter on every target.
#pragma once

#include "platform/com.h"
#include "server/ScriptParser.h"

// The result of a script that does not parse: HRESULT_FROM_WIN32(ERROR_INVALID_DATA).
HRESULT RegistrationScriptSyntaxError();

class CRegistrar {
public:
    // Text for %name% in the scripts applied later. False when memory runs out.
    bool AddReplacement(const char *name, const char *value);

    // Registering creates every key of the script and sets its values. A ForceRemove key is
    // deleted with all its subkeys first; a Delete key is deleted (with its subkeys) and
    // nothing below it is written. When a step fails, what the script would remove is removed
    // again and the failure is returned.
    HRESULT RegisterScript(const char *script);

    // Unregistering deletes the script's named values and its keys: a ForceRemove key with all
    // its subkeys; any other key (not NoRemove, not Delete) once the script's subkeys are gone
    // and no other subkey is left in it. NoRemove keys stay; keys that are missing are skipped.
    HRESULT UnregisterScript(const char *script);

private:
    HRESULT Apply(const char *script, bool bRegister);

    RgsReplacements m_aReplacements;
};
