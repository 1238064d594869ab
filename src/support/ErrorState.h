// The library's one error state: the number, value and text of the last recorded error, and
// the source and location of the next internal error. Failing operations leave their reason
// here; nothing in the library reads it back.
#pragma once

#include "platform/types.h"

struct ErrorState {
    uint32 m_nErrorNumber;
    // Written together with the error number, except by a number-only error while busy.
    uint32 m_nPreviousErrorNumber;
    int32 m_nErrorValue;
    // Zero-terminated; at most kErrorTextLimit bytes before the terminator.
    char m_szErrorText[256];
    // 1 after an error with text or an internal error, 2 after a number-only error.
    int32 m_nErrorKind;
    // Nonzero while a text is being copied in; a recording that starts then is refused.
    int32 m_nBusyCount;
    // True until the first recording; number-only errors record only while it is true.
    BOOL m_bFresh;
    const char *m_pSourceName;
    int32 m_nLocation;
};

// Longest error text kept; longer texts are cut to this many bytes.
constexpr uint32 kErrorTextLimit = 255;

// Error numbers the error state records itself.
constexpr uint32 kErrorAllocationFailed = 103;
constexpr uint32 kErrorStateBusy = 30629;

// Records an error number with a text (null: no text) and a value.
void SetError(uint32 number, const char *text, int32 value);
// Records an error number alone, only if no error of any kind was recorded before.
void SetError(uint32 number, int32 value);

// Stores the source (a file name or path; its leaf without extension names it in the error
// text) and the location number of the internal error about to be reported. The text is kept
// by pointer and must outlive the report: a string literal.
void SetInternalErrorSource(const char *sourceName, int32 location);
// Records an internal error for the stored source and location, then forgets them.
void ReportInternalError();
// SetInternalErrorSource and ReportInternalError in one call.
void ReportInternalErrorAt(const char *sourceName, int32 location);

// Read access to the error state.
const ErrorState &TheErrorState();
