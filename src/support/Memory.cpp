// Checked heap blocks over the C heap, which has no new-handler and raises nothing.
#include "support/Memory.h"

#include "support/ErrorState.h"

#include <cstdlib>

void *AllocBlock(size_t size) {
    if (size == 0)
        return nullptr;
    void *block = std::malloc(size);
    if (block == nullptr)
        SetError(kErrorAllocationFailed, 0);
    return block;
}

void *ReallocBlock(void *block, size_t size) {
    if (size == 0)
        return nullptr;
    void *resized = std::realloc(block, size);
    if (resized == nullptr)
        SetError(kErrorAllocationFailed, 0);
    return resized;
}

void FreeBlock(void *block) {
    std::free(block);
}
