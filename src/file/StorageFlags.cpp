// The conversions between open modes with share values and STGM flags, condition by
// condition in the order the flags are built and read.
#include "file/StorageFlags.h"

#include "file/OpenMode.h"
#include "platform/com.h"

namespace {

// Access and share are numbers within these bits, not single flags, so they are masked out and
// compared as a whole.
const uint32 kAccessMask = 0x3;
const uint32 kShareMask = 0x70;

} // namespace

// Mode and flags are written back even when the result is FALSE for a mode with neither in nor
// out; only a null argument leaves them alone.
BOOL ModeToStorageFlags(int32 *mode, int32 *share, uint32 *flags) {
    if (mode == nullptr || share == nullptr || flags == nullptr)
        return FALSE;
    int32 m = *mode | kOpenBinary;
    uint32 f = 0;
    // Simple mode overrides the caller: transacted is dropped, reading and writing are both set,
    // and the share becomes exclusive.
    if (m & kOpenSimple) {
        m = (m & ~kOpenTransacted) | kOpenIn | kOpenOut;
        *share = kShareExclusive;
        f |= STGM_SIMPLE;
    }
    if (m & kOpenPriority) {
        m = (m & ~kOpenTransacted) | kOpenIn;
        f |= STGM_PRIORITY;
    }
    if (m & kOpenDeleteOnRelease)
        f |= STGM_DELETEONRELEASE;
    if (m & kOpenConvert) {
        m = (m & ~kOpenTransacted) | kOpenIn | kOpenOut;
        f |= STGM_CONVERT;
    }
    if (m & kOpenNoScratch)
        f |= STGM_NOSCRATCH;
    if (m & kOpenTransacted)
        f |= STGM_TRANSACTED;
    // Must come before the access test below, so that truncation alone counts as writing.
    if (m & kOpenTrunc)
        m |= kOpenOut;
    // Tested after the blocks above, which may have cleared the transacted bit.
    if ((m & (kOpenSimple | kOpenTransacted)) == 0)
        f |= STGM_CREATE;
    BOOL valid = TRUE;
    if (m & kOpenOut) {
        f |= (m & kOpenIn) ? STGM_READWRITE : STGM_WRITE;
        // Plain writing implies truncation: mode 0x02 becomes 0x22 with binary and leaves as 0x32,
        // with STGM_WRITE and STGM_CREATE set.
        if ((m & (kOpenIn | kOpenAte | kOpenApp | kOpenTransacted)) == 0)
            m |= kOpenTrunc;
    } else if ((m & kOpenIn) == 0) {
        valid = FALSE;
    }
    // Share values name what others may do, STGM flags what they may not, so "may read" becomes
    // "deny write".
    switch (*share) {
    case kShareExclusive:
        f |= STGM_SHARE_EXCLUSIVE;
        break;
    case kShareRead:
        f |= STGM_SHARE_DENY_WRITE;
        break;
    case kShareWrite:
        f |= STGM_SHARE_DENY_READ;
        break;
    default:
        f |= STGM_SHARE_DENY_NONE;
        break;
    }
    *mode = m;
    *flags = f;
    return valid;
}

// The caller's flags may be changed too, since write-only access is rewritten in place. A null
// share is allowed and skips the share step.
BOOL StorageFlagsToMode(uint32 *flags, BOOL append, int32 *mode, int32 *share) {
    if (flags == nullptr || mode == nullptr)
        return FALSE;
    *mode = kOpenBinary;
    // Write-only access is taken as read-write.
    if ((*flags & kAccessMask) == STGM_WRITE)
        *flags = (*flags & ~kAccessMask) | STGM_READWRITE;
    // Read after that rewrite, so the access switch below meets read, read-write or the undefined
    // value 3, which is refused.
    const uint32 f = *flags;
    const bool simple = (f & STGM_SIMPLE) != 0;
    const bool transacted = (f & STGM_TRANSACTED) != 0;
    if (simple && transacted)
        return FALSE;
    if (simple)
        *mode |= kOpenSimple;
    if (transacted)
        *mode |= kOpenTransacted;
    switch (f & kAccessMask) {
    case STGM_READ:
        *mode |= kOpenIn;
        break;
    case STGM_READWRITE:
        *mode |= kOpenIn | kOpenOut;
        break;
    default:
        return FALSE;
    }
    const bool create = (f & STGM_CREATE) != 0;
    const bool convert = (f & STGM_CONVERT) != 0;
    if (create && convert)
        return FALSE;
    // Flags with neither create nor convert give a transacted mode: STGM_READ with
    // STGM_SHARE_DENY_WRITE gives 0xA1 (binary, transacted, in) and share 2.
    if (convert)
        *mode |= kOpenConvert | kOpenSimple;
    else if (!create)
        *mode |= kOpenTransacted;
    if (f & STGM_PRIORITY)
        *mode |= kOpenPriority;
    if (f & STGM_DELETEONRELEASE)
        *mode |= kOpenDeleteOnRelease;
    if (f & STGM_NOSCRATCH)
        *mode |= kOpenNoScratch;
    if (append)
        *mode |= kOpenApp;
    // The mode is complete from here on, so a FALSE from the share switch still leaves it filled
    // in.
    if (share == nullptr)
        return TRUE;
    switch (f & kShareMask) {
    case STGM_SHARE_EXCLUSIVE:
        *share = kShareExclusive;
        return TRUE;
    case STGM_SHARE_DENY_WRITE:
        *share = kShareRead;
        return TRUE;
    case STGM_SHARE_DENY_READ:
        *share = kShareWrite;
        return TRUE;
    case STGM_SHARE_DENY_NONE:
        *share = kShareReadWrite;
        return TRUE;
    // Flags that carry no share bits also end here, with share 0.
    default:
        *share = 0;
        return FALSE;
    }
}
