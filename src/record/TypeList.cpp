// FTTypeList: a growable byte log. Growth amounts are fixed (16 bytes per code, exactly what
// is missing otherwise) and every size is checked against uint32 before it is used.
#include "record/TypeList.h"

#include <cstring>

namespace {

const uint32 kCodeGrowth = 16;
const uint32 kLengthBytes = 4;

} // namespace

FTTypeList::FTTypeList() : m_nCapacity(0), m_nLength(0), m_bBusy(FALSE) {}

FTTypeList::~FTTypeList() = default;

// On failure capacity and length stay as they were, so the bytes already logged remain readable.
BOOL FTTypeList::Grow(uint32 n) {
    if (n > UINT32_MAX - m_nCapacity)
        return FALSE;
    const uint32 capacity = m_nCapacity + n;
    void *grown = ReallocBlock(m_pBuffer.get(), capacity);
    if (!grown)
        return FALSE;
    // The resize has already dealt with the old block, so its pointer is let go first; reset alone
    // would free it again.
    m_pBuffer.release();
    m_pBuffer.reset(static_cast<uint8 *>(grown));
    m_nCapacity = capacity;
    return TRUE;
}

BOOL FTTypeList::EnsureRoom(uint32 n) {
    if (m_nCapacity - m_nLength >= n)
        return TRUE;
    // Asks for all of n, not the shortfall: with 2 bytes free and n of 4, 2 remain free after the
    // write.
    return Grow(n);
}

BOOL FTTypeList::AddCode(uint8 code) {
    if (m_bBusy)
        return FALSE;
    if (m_nLength == m_nCapacity && !Grow(kCodeGrowth))
        return FALSE;
    m_pBuffer.get()[m_nLength++] = code;
    m_bBusy = TRUE;
    return TRUE;
}

BOOL FTTypeList::AddCodes(uint8 code, uint32 count) {
    if (m_bBusy)
        return FALSE;
    const uint32 room = m_nCapacity - m_nLength;
    if (count > room) {
        // Rounds the shortfall up to whole steps of 16: 40 codes with 3 bytes free lack 37, so the
        // buffer grows by 48. The 64-bit sum cannot wrap before the range check.
        const uint64 growth = (uint64(count - room) + kCodeGrowth - 1) / kCodeGrowth * kCodeGrowth;
        if (growth > UINT32_MAX || !Grow(static_cast<uint32>(growth)))
            return FALSE;
    }
    std::memset(m_pBuffer.get() + m_nLength, code, count);
    m_nLength += count;
    return TRUE;
}

// Does not test the busy flag, so a length can follow its code while AddCode's mark is still set.
BOOL FTTypeList::AddLength(uint32 n) {
    if (!EnsureRoom(kLengthBytes))
        return FALSE;
    uint8 *out = m_pBuffer.get() + m_nLength;
    for (uint32 i = 0; i < kLengthBytes; ++i)
        out[i] = static_cast<uint8>(n >> (8 * i));
    m_nLength += kLengthBytes;
    return TRUE;
}
