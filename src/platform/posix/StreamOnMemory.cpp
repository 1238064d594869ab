// The POSIX memory stream: a growable block shared by a stream and its clones, each with its
// own position, freed with the last of them. Stat reports the size and read-write access.
#include "platform/streams.h"

#include "platform/StreamBase.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace platform {

namespace {

// Streams stay within what a 32-bit size can describe.
const uint64 kLargestSize = 0xFFFFFFFFu;

// The bytes that a stream and its clones have in common. m_nSize is the length readers see,
// m_nCapacity what is allocated, and m_nUsers starts at 1 for the stream the block is created for.
struct SharedBlock {
    uint8 *m_pBytes = nullptr;
    uint64 m_nSize = 0;
    uint64 m_nCapacity = 0;
    ULONG m_nUsers = 1;

    ~SharedBlock() { std::free(m_pBytes); }

    // Room for size bytes, new bytes zeroed up to size.
    bool Resize(uint64 size) {
        if (size > kLargestSize)
            return false;
        if (size > m_nCapacity) {
            // Doubling from 256 keeps reallocations few: with a capacity of 256, a size of 700
            // gives 512, then 1024.
            uint64 capacity = m_nCapacity < 256 ? 256 : m_nCapacity;
            while (capacity < size)
                capacity *= 2;
            // Doubling can pass the limit, as 0x80000000 does; the capped value still holds size,
            // which was checked above.
            if (capacity > kLargestSize)
                capacity = kLargestSize;
            // On failure realloc leaves the old block valid, so the pointer, size and capacity
            // stay unchanged and usable.
            void *bytes = std::realloc(m_pBytes, static_cast<size_t>(capacity));
            if (bytes == nullptr)
                return false;
            m_pBytes = static_cast<uint8 *>(bytes);
            m_nCapacity = capacity;
        }
        // Shrinking keeps the old bytes in place, so growth must clear them: cut from 100 to 40
        // and set back to 100, bytes 40 to 99 read as zero.
        if (size > m_nSize)
            std::memset(m_pBytes + m_nSize, 0, static_cast<size_t>(size - m_nSize));
        m_nSize = size;
        return true;
    }
};

class MemoryStream : public StreamBase {
public:
    explicit MemoryStream(SharedBlock *block) : StreamBase(STGM_READWRITE), m_pBlock(block) {}

    HRESULT STDMETHODCALLTYPE Read(void *buffer, ULONG count, ULONG *read) override {
        if (read != nullptr)
            *read = 0;
        if (buffer == nullptr && count > 0)
            return STG_E_INVALIDPOINTER;
        ULONG n = 0;
        // A position at or past the end, possible after another clone shrinks the block, reads 0
        // bytes and still returns S_OK.
        if (m_nPosition < m_pBlock->m_nSize) {
            const uint64 left = m_pBlock->m_nSize - m_nPosition;
            n = left < count ? static_cast<ULONG>(left) : count;
            std::memcpy(buffer, m_pBlock->m_pBytes + m_nPosition, n);
            m_nPosition += n;
        }
        if (read != nullptr)
            *read = n;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Write(const void *buffer, ULONG count, ULONG *written) override {
        if (written != nullptr)
            *written = 0;
        if (count == 0)
            return S_OK;
        if (buffer == nullptr)
            return STG_E_INVALIDPOINTER;
        const uint64 end = m_nPosition + count;
        // Resize is called only to grow, since for a write inside the data it would cut off what
        // follows. Writing 10 bytes at position 500 of a 100-byte block makes the size 510, with
        // bytes 100 to 499 left zero.
        if (end > m_pBlock->m_nSize && !m_pBlock->Resize(end))
            return end > kLargestSize ? STG_E_MEDIUMFULL : E_OUTOFMEMORY;
        std::memcpy(m_pBlock->m_pBytes + m_nPosition, buffer, count);
        m_nPosition = end;
        if (written != nullptr)
            *written = count;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override {
        // Tested first, so that a false from Resize can only mean memory ran out.
        if (size.QuadPart > kLargestSize)
            return STG_E_MEDIUMFULL;
        return m_pBlock->Resize(size.QuadPart) ? S_OK : E_OUTOFMEMORY;
    }

protected:
    bool Size(uint64 *size) override {
        *size = m_pBlock->m_nSize;
        return true;
    }

    StreamBase *NewClone() override {
        MemoryStream *copy = new (std::nothrow) MemoryStream(m_pBlock);
        // The constructor does not count its stream, so the clone is added here, and only once it
        // exists.
        if (copy != nullptr)
            ++m_pBlock->m_nUsers;
        return copy;
    }

private:
    ~MemoryStream() override {
        if (--m_pBlock->m_nUsers == 0)
            delete m_pBlock;
    }

    SharedBlock *m_pBlock;
};

} // namespace

HRESULT CreateMemoryStream(IStream **stream) {
    if (stream == nullptr)
        return E_POINTER;
    *stream = nullptr;
    SharedBlock *block = new (std::nothrow) SharedBlock;
    if (block == nullptr)
        return E_OUTOFMEMORY;
    // Takes over the block's initial count of 1. If this allocation fails, no stream destructor
    // will run, so the block is deleted directly.
    MemoryStream *created = new (std::nothrow) MemoryStream(block);
    if (created == nullptr) {
        delete block;
        return E_OUTOFMEMORY;
    }
    *stream = created;
    return S_OK;
}

} // namespace platform
