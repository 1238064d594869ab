// FTTypeList: the log of field kinds written into a record buffer, one code byte per field;
// code 8 (a raw byte run) is followed by the run's 4-byte little-endian length.
#pragma once

#include "platform/types.h"
#include "support/Memory.h"

#include <memory>

// The codes of the field kinds.
enum FTTypeCode : uint8 {
    kTypeByte = 1,
    kTypeUInt32 = 2,
    kTypeInt32 = 3, // also 16.16 fixed values, ordinates and matrix parts
    kTypeUInt16 = 4,
    kTypeInt16 = 5,
    kTypeFloat32 = 6,
    kTypeDouble = 7,
    kTypeBytes = 8, // followed by the 4-byte length of the run
    kTypeWideChar = 9,
    kTypeAsciiText = 10,
    kTypeWideText = 11,
    kTypePoint = 12,
    kTypeInterleavedPoint = 13,
    kTypeAuxInt32 = 14,
};

class FTTypeList {
public:
    FTTypeList();
    virtual ~FTTypeList();

    FTTypeList(const FTTypeList &) = delete;
    FTTypeList &operator=(const FTTypeList &) = delete;

    // Grows the buffer by exactly n bytes when fewer than n are free.
    BOOL EnsureRoom(uint32 n);
    // Appends a code and marks the log busy; refused while busy, so the writes a typed write
    // makes on its own behalf add nothing.
    BOOL AddCode(uint8 code);
    // Appends count copies of code, as count AddCode calls each followed by ClearBusy would
    // (the buffer grown as they would grow it), but all or none: false, adding nothing, while
    // busy or when the buffer cannot grow.
    BOOL AddCodes(uint8 code, uint32 count);
    // Appends the 4 bytes of n, least significant first.
    BOOL AddLength(uint32 n);
    void ClearBusy() { m_bBusy = FALSE; }
    // Empties the log for a record made anew, keeping its buffer.
    void Restart() {
        m_nLength = 0;
        m_bBusy = FALSE;
    }

    BOOL IsBusy() const { return m_bBusy; }
    uint32 Length() const { return m_nLength; }
    uint32 Capacity() const { return m_nCapacity; }
    // The logged bytes, or null while nothing is logged.
    const uint8 *Data() const { return m_nLength != 0 ? m_pBuffer.get() : nullptr; }

private:
    BOOL Grow(uint32 n);

    uint32 m_nCapacity;
    uint32 m_nLength;
    BOOL m_bBusy;
    std::unique_ptr<uint8, BlockDeleter> m_pBuffer;
};
