// BSTRs on POSIX: one heap block holding a 32-bit byte length, the UTF-16 units and a zero
// unit; the BSTR points just past the length. Also the BSTR comparison of the COM run time.
#include "platform/bstrroom.h"
#include "platform/com.h"

#include <cstdlib>
#include <cstring>

namespace {

// Allocates, measures, compares and frees length-prefixed UTF-16 texts. Blocks come from
// AllocUnits; StoreByteLength then writes the prefix and the closing zero together, so the two
// agree. Measuring and freeing step back from the text pointer to the start of the block, so they
// take only null or a pointer that was made here.
const size_t kPrefixBytes = sizeof(uint32);

char *BlockOf(BSTR text) {
    return reinterpret_cast<char *>(text) - kPrefixBytes;
}

// length must lie within the room the block was allocated with, because the zero goes to
// text[length]. Three units store 6 in the prefix and the zero in text[3].
void StoreByteLength(BSTR text, uint32 length) {
    const uint32 bytes = length * 2u;
    std::memcpy(BlockOf(text), &bytes, kPrefixBytes);
    text[length] = 0;
}

BSTR AllocUnits(uint32 room) {
    if (room > platform::kMaxBstrLength)
        return nullptr;
    void *block = std::malloc(kPrefixBytes + (static_cast<size_t>(room) + 1u) * 2u);
    if (block == nullptr)
        return nullptr;
    return reinterpret_cast<BSTR>(static_cast<char *>(block) + kPrefixBytes);
}

// The count stops one past the limit, a length AllocUnits refuses, so SysAllocString answers an
// overlong text with null instead of cutting it.
uint32 UnitCount(const OLECHAR *text) {
    uint32 count = 0;
    while (text[count] != 0 && count <= platform::kMaxBstrLength)
        ++count;
    return count;
}

} // namespace

BSTR SysAllocStringLen(const OLECHAR *units, uint32 length) {
    BSTR text = AllocUnits(length);
    if (text == nullptr)
        return nullptr;
    if (units != nullptr)
        std::memcpy(text, units, static_cast<size_t>(length) * 2u);
    else
        std::memset(text, 0, static_cast<size_t>(length) * 2u);
    StoreByteLength(text, length);
    return text;
}

BSTR SysAllocString(const OLECHAR *text) {
    if (text == nullptr)
        return nullptr;
    return SysAllocStringLen(text, UnitCount(text));
}

void SysFreeString(BSTR text) {
    if (text != nullptr)
        std::free(BlockOf(text));
}

uint32 SysStringByteLen(BSTR text) {
    if (text == nullptr)
        return 0;
    uint32 bytes;
    std::memcpy(&bytes, BlockOf(text), kPrefixBytes);
    return bytes;
}

uint32 SysStringLen(BSTR text) {
    return SysStringByteLen(text) / 2u;
}

// Compares unit values and ignores locale and flags. Null has length 0, so it equals an empty
// text. "ab" against "abc" agrees over the two common units and is then less by length.
HRESULT VarBstrCmp(BSTR left, BSTR right, LCID, ULONG) {
    const uint32 leftLength = SysStringLen(left);
    const uint32 rightLength = SysStringLen(right);
    const uint32 common = leftLength < rightLength ? leftLength : rightLength;
    for (uint32 i = 0; i < common; ++i) {
        if (left[i] != right[i])
            return left[i] < right[i] ? VARCMP_LT : VARCMP_GT;
    }
    if (leftLength == rightLength)
        return VARCMP_EQ;
    return leftLength < rightLength ? VARCMP_LT : VARCMP_GT;
}

namespace platform {

// The text starts with length 0 and its remaining units unset; the caller fills them and then
// calls SetBstrLength.
BSTR AllocBstrWithRoom(uint32 room) {
    BSTR text = AllocUnits(room);
    if (text != nullptr)
        StoreByteLength(text, 0);
    return text;
}

void SetBstrLength(BSTR text, uint32 length) {
    StoreByteLength(text, length);
}

} // namespace platform
