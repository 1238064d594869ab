// Registration of the server: the classes-root probe, per-user redirection when machine-wide
// classes cannot be written, and the registration script applied with %MODULE% set.
#pragma once

#include "platform/com.h"

// The name of the key that tries whether the machine-wide classes may be written.
extern const char kClassesRootProbeKey[];

// Registers (bRegister) or unregisters the server. When a key can be created directly under
// the classes root, the script is applied there and the probe key deleted again. Otherwise
// the classes root is redirected to HKEY_CURRENT_USER\Software\Classes for the script's run
// (E_FAIL when that fails) and restored afterwards; when even that key cannot be opened for
// writing the script goes to the classes root unredirected and reports what the registry
// reports. Returns the script's result.
HRESULT UpdateServerRegistration(bool bRegister);
