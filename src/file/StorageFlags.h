// The conversions between the file layer's open modes with their share values (OpenMode.h) and
// the STGM flags of structured storage: the flags a compound document or one of its streams is
// created with, and the open mode a stream's statistics stand for.
#pragma once

#include "platform/types.h"

// mode and share as STGM flags in flags. mode gains binary; simple, priority and convert take
// transacted away and add in (and out, but for priority); trunc adds out, and output without
// in, ate, app or transacted gains trunc; simple makes share exclusive. FALSE for a mode with
// neither in nor out (mode and flags are still stored) or a null argument (nothing stored).
BOOL ModeToStorageFlags(int32 *mode, int32 *share, uint32 *flags);
// STGM flags as an open mode, with app added when append is set, and as a share value unless
// share is null. Write-only access is taken as read-write, and flags changed to say so. FALSE
// for flags no open mode stands for; a missing share flag gives share 0 and FALSE.
BOOL StorageFlagsToMode(uint32 *flags, BOOL append, int32 *mode, int32 *share);
