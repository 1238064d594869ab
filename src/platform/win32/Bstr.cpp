// BSTRs with spare room on Windows: oleaut32 allocates them, and the length kept in the 4
// bytes before the text is set afterwards. The length never exceeds the allocated room, so the
// system's allocator and its BSTR cache only ever see a block at least as large as they think.
#include "platform/bstrroom.h"

#include <cstring>

namespace platform {

BSTR AllocBstrWithRoom(uint32 room) {
    if (room > kMaxBstrLength)
        return nullptr;
    BSTR text = SysAllocStringLen(nullptr, room);
    if (text != nullptr)
        SetBstrLength(text, 0);
    return text;
}

void SetBstrLength(BSTR text, uint32 length) {
    const uint32 bytes = length * 2u;
    std::memcpy(reinterpret_cast<char *>(text) - sizeof bytes, &bytes, sizeof bytes);
    text[length] = 0;
}

} // namespace platform
