// Chooses the ANSI code page for one test, on every platform, and goes back to the system's
// (or the setting's) when the test's scope ends.
#pragma once

#include "platform/texttesting.h"
#include "platform/types.h"

class ScopedCodePage {
public:
    explicit ScopedCodePage(uint32 codePage) { platform::SetAnsiCodePageForTesting(codePage); }
    ScopedCodePage(const ScopedCodePage &) = delete;
    ScopedCodePage &operator=(const ScopedCodePage &) = delete;
    ~ScopedCodePage() { platform::SetAnsiCodePageForTesting(0); }
};
