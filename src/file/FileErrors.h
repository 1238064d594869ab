// Error numbers the file layer records in the error state. They are the host product's
// message numbers; the library holds no texts for them.
#pragma once

#include "platform/types.h"

// Compression faults: RaiseError reports them through ReportFault.
constexpr uint32 kErrorCompressionFault = 27655; // in the fault range, never raised
constexpr uint32 kErrorDecodeFailed = 27656;     // decoding a compressed section failed
constexpr uint32 kErrorEncodeFailed = 27657;     // compressed writing failed

// Failures of the underlying store: RaiseError reports them through ReportSystemError.
constexpr uint32 kErrorStreamRead = 28880;  // read or seek failed, or refused in this state
constexpr uint32 kErrorStreamWrite = 28881; // write failed
constexpr uint32 kErrorOpenFailed = 29703;  // opening the named file or stream failed

// Memory file failures: number-only errors.
constexpr uint32 kErrorMemReadPastEnd = 29704;
constexpr uint32 kErrorMemSeekPastEnd = 29705;
constexpr uint32 kErrorMemDestroyedOpen = 29706;
constexpr uint32 kErrorMemNotOpen = 29707;
constexpr uint32 kErrorMemNoData = 29709;
constexpr uint32 kErrorMemWriteWhileReading = 29712;
constexpr uint32 kErrorMemReadWhileWriting = 29713;
constexpr uint32 kErrorMemEmptyBlock = 29716;
constexpr uint32 kErrorMemOutOfMemory = 29717;

// A stream file found its stream in the bad state when asked (IsBroken).
constexpr uint32 kErrorStreamBroken = 29726;
