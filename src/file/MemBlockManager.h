// The process-wide manager of the memory file's owned blocks, which it identifies by small
// positive handles (0: none). The library never initialises it, so every claim fails until
// Initialise runs; tests initialise it to exercise the memory file's write mode.
#pragma once

#include "platform/types.h"

class MemBlockManager {
public:
    // Makes claims possible. Terminate frees every block and the table and makes the manager
    // uninitialised again.
    static void Initialise();
    static void Terminate();
    static BOOL IsInitialised();

    // A new block of size bytes: its handle, or 0 when the manager is not initialised, the
    // allocation fails or no handle is free. The highest free handle is taken first.
    static int32 Claim(uint32 size);
    // Grows the block by extra bytes, contents kept; its address may change.
    static BOOL Increase(int32 handle, uint32 extra);
    // The block's address and allocated size; FALSE with null and 0 for an empty handle.
    static BOOL Describe(int32 handle, void **address, uint32 *size);
    static BOOL Release(int32 handle);
    // Handles in use.
    static int32 HandlesInUse();
};
