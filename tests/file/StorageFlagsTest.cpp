// The conversions between open modes with share values and STGM flags, both ways: what each
// condition adds or takes away, and the modes and flags that no conversion accepts.
#include "file/StorageFlags.h"

#include "file/OpenMode.h"
#include "platform/com.h"

#include <gtest/gtest.h>

// Checks both conversions between open modes and STGM flags with tables of cases, each row giving
// the input, the expected outputs and whether the conversion accepts it. The functions work
// through pointers, so the loops pass copies of the constant rows. Outputs are compared for
// refused rows too, which fixes what a caller finds there after a FALSE.
TEST(StorageFlags, OpenModesBecomeStorageFlags) {
    // Outputs depend on combinations. kOpenOut alone gains kOpenTrunc and STGM_CREATE, but with
    // kOpenTransacted it gains neither. kOpenSimple turns kShareReadWrite into
    // STGM_SHARE_EXCLUSIVE. Rows with kOpenIn alone show no access flag, because STGM_READ is
    // zero. The last row names no direction and is refused.
    const struct {
        int32 mode;
        int32 share;
        uint32 flags;
        int32 newMode;
        BOOL valid;
    } cases[] = {
        {kOpenIn, kShareExclusive, STGM_CREATE | STGM_SHARE_EXCLUSIVE, kOpenIn | kOpenBinary, TRUE},
        {kOpenOut, kShareRead, STGM_CREATE | STGM_WRITE | STGM_SHARE_DENY_WRITE,
         kOpenOut | kOpenTrunc | kOpenBinary, TRUE},
        {kOpenIn | kOpenOut, kShareWrite, STGM_CREATE | STGM_READWRITE | STGM_SHARE_DENY_READ,
         kOpenIn | kOpenOut | kOpenBinary, TRUE},
        {kOpenOut | kOpenConvert, 6,
         STGM_CONVERT | STGM_CREATE | STGM_READWRITE | STGM_SHARE_DENY_NONE,
         kOpenIn | kOpenOut | kOpenConvert | kOpenBinary, TRUE},
        {kOpenSimple, kShareReadWrite, STGM_SIMPLE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
         kOpenSimple | kOpenIn | kOpenOut | kOpenBinary, TRUE},
        {kOpenOut | kOpenTransacted, 1, STGM_TRANSACTED | STGM_WRITE | STGM_SHARE_EXCLUSIVE,
         kOpenOut | kOpenTransacted | kOpenBinary, TRUE},
        {kOpenTrunc, 1, STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE,
         kOpenTrunc | kOpenOut | kOpenBinary, TRUE},
        {kOpenBinary, 1, STGM_CREATE | STGM_SHARE_EXCLUSIVE, kOpenBinary, FALSE},
    };
    for (const auto &c : cases) {
        int32 mode = c.mode;
        int32 share = c.share;
        uint32 flags = 0;
        // The mode printed on failure tells which row went wrong.
        EXPECT_EQ(c.valid, ModeToStorageFlags(&mode, &share, &flags)) << c.mode;
        EXPECT_EQ(c.flags, flags) << c.mode;
        EXPECT_EQ(c.newMode, mode) << c.mode;
    }
}

TEST(StorageFlags, StorageFlagsBecomeOpenModes) {
    // STGM_READWRITE alone yields a full mode but is refused, with share 0, because it has no
    // share flag. Adding STGM_CREATE removes kOpenTransacted from the mode. STGM_WRITE comes back
    // as both kOpenIn and kOpenOut, so a round trip does not restore the first mode.
    const struct {
        uint32 flags;
        // Append has no STGM flag, so it is passed separately; in the last row it adds kOpenApp.
        BOOL append;
        int32 mode;
        int32 share;
        BOOL valid;
    } cases[] = {
        {STGM_READWRITE, FALSE, kOpenIn | kOpenOut | kOpenBinary | kOpenTransacted, 0, FALSE},
        {STGM_READ | STGM_CREATE | STGM_SHARE_DENY_WRITE, FALSE, kOpenIn | kOpenBinary, kShareRead,
         TRUE},
        {STGM_WRITE | STGM_CREATE | STGM_SHARE_EXCLUSIVE, FALSE, kOpenIn | kOpenOut | kOpenBinary,
         kShareExclusive, TRUE},
        {STGM_READ | STGM_CONVERT | STGM_SHARE_DENY_NONE, FALSE,
         kOpenIn | kOpenBinary | kOpenConvert | kOpenSimple, kShareReadWrite, TRUE},
        {STGM_READ | STGM_CREATE | STGM_PRIORITY | STGM_NOSCRATCH | STGM_SHARE_DENY_READ, FALSE,
         kOpenIn | kOpenBinary | kOpenPriority | kOpenNoScratch, kShareWrite, TRUE},
        {STGM_SIMPLE | STGM_TRANSACTED, FALSE, kOpenBinary, 0, FALSE},
        {STGM_CREATE | STGM_CONVERT, FALSE, kOpenIn | kOpenBinary, 0, FALSE},
        {0x3, FALSE, kOpenBinary, 0, FALSE},
        {STGM_READWRITE | STGM_CREATE | STGM_SHARE_EXCLUSIVE, TRUE,
         kOpenIn | kOpenOut | kOpenBinary | kOpenApp, kShareExclusive, TRUE},
    };
    for (const auto &c : cases) {
        uint32 flags = c.flags;
        int32 mode = 0;
        int32 share = 0;
        EXPECT_EQ(c.valid, StorageFlagsToMode(&flags, c.append, &mode, &share)) << c.flags;
        EXPECT_EQ(c.mode, mode) << c.flags;
        EXPECT_EQ(c.share, share) << c.flags;
    }
}
