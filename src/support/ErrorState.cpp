// The error state's one instance and its recording operations. No locks: the library runs on
// its caller's single thread, and the busy count guards only against re-entry on that thread.
#include "support/ErrorState.h"
#include "support/ErrorStateTesting.h"

#include <cstdio>
#include <cstring>

namespace {

// Keeps one static error record that the functions below overwrite in place. An error with text
// replaces whatever was there, while a number-only error gives way to any earlier recording.
// Internal errors take two steps: the source and location are stored first, then the report turns
// them into a text and resets them.
const char kUnknownSource[] = "Unknown.File";

// Values follow the field order of ErrorState; ResetErrorStateForTesting repeats the same list, so
// a new field must go into both.
ErrorState g_errorState = {0, 0, 0, {0}, 0, 0, TRUE, kUnknownSource, 0};

void StoreText(const char *text) {
    size_t length = 0;
    if (text != nullptr) {
        // Stopping at 255 bytes leaves the last element of the 256-byte array for the terminator.
        // A null text skips the loop and stores an empty string.
        while (length < kErrorTextLimit && text[length] != 0)
            ++length;
        std::memcpy(g_errorState.m_szErrorText, text, length);
    }
    g_errorState.m_szErrorText[length] = 0;
}

// The source's leaf name without its extension: after the last slash or backslash, up to the
// last dot after it.
void LeafName(const char *source, char *leaf, size_t room) {
    const char *start = source;
    for (const char *p = source; *p != 0; ++p) {
        if (*p == '/' || *p == '\\')
            start = p + 1;
    }
    // Searching from start keeps dots in directory names out: "a.b/List" gives "List", as does
    // "src/List.cpp".
    const char *end = std::strrchr(start, '.');
    if (end == nullptr)
        end = start + std::strlen(start);
    size_t length = static_cast<size_t>(end - start);
    if (length >= room)
        length = room - 1;
    std::memcpy(leaf, start, length);
    leaf[length] = 0;
}

} // namespace

void SetError(uint32 number, const char *text, int32 value) {
    // While busy, the caller's number and text are replaced, but its value is still recorded
    // below.
    if (g_errorState.m_nBusyCount != 0) {
        g_errorState.m_nErrorNumber = kErrorStateBusy;
        g_errorState.m_nPreviousErrorNumber = kErrorStateBusy;
        StoreText("Cannot perform SetError (1)");
    } else {
        g_errorState.m_nErrorNumber = number;
        g_errorState.m_nPreviousErrorNumber = number;
        g_errorState.m_nBusyCount = 1;
        StoreText(text);
        --g_errorState.m_nBusyCount;
    }
    g_errorState.m_nErrorValue = value;
    g_errorState.m_nErrorKind = 1;
    g_errorState.m_bFresh = FALSE;
}

void SetError(uint32 number, int32 value) {
    if (g_errorState.m_nBusyCount != 0) {
        g_errorState.m_nErrorNumber = kErrorStateBusy;
        StoreText("Cannot perform SetError (2)");
        g_errorState.m_nErrorValue = value;
        g_errorState.m_nErrorKind = 1;
        g_errorState.m_bFresh = FALSE;
        return;
    }
    // After SetError(7, "x", 0), a call SetError(103, 0) stops here and 7 stays.
    if (!g_errorState.m_bFresh)
        return;
    g_errorState.m_nErrorNumber = number;
    g_errorState.m_nPreviousErrorNumber = number;
    g_errorState.m_nErrorValue = value;
    g_errorState.m_szErrorText[0] = 0;
    g_errorState.m_nErrorKind = 2;
    g_errorState.m_bFresh = FALSE;
}

void SetInternalErrorSource(const char *sourceName, int32 location) {
    // Replacing null here lets LeafName read the source without a check.
    g_errorState.m_pSourceName = sourceName != nullptr ? sourceName : kUnknownSource;
    g_errorState.m_nLocation = location;
}

void ReportInternalError() {
    char leaf[128];
    LeafName(g_errorState.m_pSourceName, leaf, sizeof leaf);
    char text[kErrorTextLimit + 1];
    // The leaf is at most 127 bytes, so the whole message fits in the buffer.
    std::snprintf(text, sizeof text, "Internal error in %s at location %d", leaf,
                  static_cast<int>(g_errorState.m_nLocation));
    StoreText(text);
    g_errorState.m_nErrorNumber = 0;
    g_errorState.m_nErrorValue = 0;
    g_errorState.m_nErrorKind = 1;
    // Cleared whatever it held, so an internal error is recorded even while the state is busy.
    g_errorState.m_nBusyCount = 0;
    g_errorState.m_bFresh = FALSE;
    g_errorState.m_pSourceName = kUnknownSource;
    g_errorState.m_nLocation = 0;
}

void ReportInternalErrorAt(const char *sourceName, int32 location) {
    SetInternalErrorSource(sourceName, location);
    ReportInternalError();
}

// The reference is to the live record, so later recordings show through it.
const ErrorState &TheErrorState() {
    return g_errorState;
}

void ResetErrorStateForTesting() {
    g_errorState = ErrorState{0, 0, 0, {0}, 0, 0, TRUE, kUnknownSource, 0};
}

// A nonzero count set here lasts until a reset or an internal error report; refused SetError calls
// leave it alone.
void SetErrorBusyCountForTesting(int32 count) {
    g_errorState.m_nBusyCount = count;
}
