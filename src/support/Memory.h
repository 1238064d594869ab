// Checked heap blocks: allocation that never throws, never runs a new-handler and records
// error 103 in the error state when memory runs out.
#pragma once

#include "platform/types.h"

#include <cstddef>

// A block of size bytes, uninitialised; none for size 0 (no error recorded) or when memory
// runs out (103 recorded).
void *AllocBlock(size_t size);

// block resized to size bytes, its content kept up to the smaller size; a null block is
// allocated. Size 0 returns none and leaves block as it is (not freed). On failure block stays
// valid and unchanged, 103 is recorded and none is returned.
void *ReallocBlock(void *block, size_t size);

// Returns block to the heap; null is accepted.
void FreeBlock(void *block);

// For std::unique_ptr of a block from AllocBlock.
struct BlockDeleter {
    void operator()(void *block) const { FreeBlock(block); }
};
