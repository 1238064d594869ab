// BSTRs with spare room behind their text, so that a text grown unit by unit is not copied on
// every unit. Used by SharedBstr; a BSTR made here is an ordinary BSTR for everyone else.
#pragma once

#include "platform/com.h"
#include "platform/types.h"

namespace platform {

// The largest BSTR length in units: its byte length and the whole block fit 32 bits.
constexpr uint32 kMaxBstrLength = (0xFFFFFFFFu - 6u) / 2u;

// An empty BSTR with room for room units (and the terminator); null when room is above
// kMaxBstrLength or memory runs out. Freed with SysFreeString.
BSTR AllocBstrWithRoom(uint32 room);

// Sets the length of a BSTR from AllocBstrWithRoom to length units (at most its room) and
// writes the terminating zero unit after them.
void SetBstrLength(BSTR text, uint32 length);

} // namespace platform
