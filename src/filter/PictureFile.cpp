// A picture file read through the platform's file stream, which opens regular files only, so
// that a directory or a device never passes for a picture.
#include "filter/PictureFile.h"

#include "platform/com.h"
#include "platform/streams.h"

#include <new>
#include <utility>

namespace {

// Bytes asked for by one read.
const uint32 kReadStep = 1u << 20;

// The file's bytes into the buffer, all of them or failure.
bool ReadWhole(IStream *stream, uint8 *buffer, uint32 size) {
    uint32 total = 0;
    while (total < size) {
        const uint32 step = size - total < kReadStep ? size - total : kReadStep;
        ULONG read = 0;
        if (FAILED(stream->Read(buffer + total, step, &read)) || read == 0 || read > step)
            return false;
        total += read;
    }
    return true;
}

} // namespace

bool ReadPictureFile(const char *path, uint64 maxSize, PictureBytes *picture) {
    picture->data.reset();
    picture->size = 0;
    IStream *stream = nullptr;
    if (FAILED(platform::OpenFileStream(path, platform::kFileStreamRead, &stream)))
        return false;
    STATSTG statistics = {};
    bool read = SUCCEEDED(stream->Stat(&statistics, STATFLAG_NONAME)) &&
                statistics.cbSize.QuadPart <= maxSize && statistics.cbSize.QuadPart <= 0xFFFFFFFFu;
    const uint32 size = read ? static_cast<uint32>(statistics.cbSize.QuadPart) : 0;
    std::unique_ptr<uint8[]> data;
    if (read && size > 0) {
        data.reset(new (std::nothrow) uint8[size]);
        read = data != nullptr && ReadWhole(stream, data.get(), size);
    }
    stream->Release();
    if (!read)
        return false;
    picture->data = std::move(data);
    picture->size = size;
    return true;
}

const PictureBytes *PictureReader::Read(const std::string &path, uint64 maxSize) {
    if (m_bKept && path == m_sPath)
        return m_picture.size <= maxSize ? &m_picture : nullptr;
    Clear();
    if (!ReadPictureFile(path.c_str(), maxSize, &m_picture))
        return nullptr;
    try {
        m_sPath = path;
    } catch (const std::bad_alloc &) {
        // Not kept: the next record reads the file again.
        return &m_picture;
    }
    m_bKept = true;
    return &m_picture;
}

void PictureReader::Clear() {
    m_bKept = false;
    m_sPath.clear();
    m_picture.data.reset();
    m_picture.size = 0;
}
