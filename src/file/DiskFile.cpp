// VkDiskFile: a stream file over a std::fstream opened by path name, through the platform,
// which knows what an ANSI path names.
#include "file/DiskFile.h"

#include "file/FileErrors.h"
#include "file/OpenMode.h"
#include "platform/files.h"

#include <cstdio>
#include <memory>
#include <new>

namespace {

// The standard file stream with a buffer large enough that a document is read and written in
// few system calls (the library's default is a few KiB).
class BlockFileStream : public std::fstream {
public:
    static const std::streamsize kBufferSize = 128 * 1024;

    BlockFileStream() : m_pBuffer(new (std::nothrow) char[kBufferSize]) {
        // Without it the stream keeps its own small buffer.
        if (m_pBuffer)
            rdbuf()->pubsetbuf(m_pBuffer.get(), kBufferSize);
    }
    // Closed while the buffer still exists: closing writes out what it holds.
    ~BlockFileStream() override { close(); }

private:
    std::unique_ptr<char[]> m_pBuffer;
};

} // namespace

VkDiskFile::VkDiskFile(uint32 bufferSize, BOOL primary, BOOL secondary)
    : VkStreamFile(new (std::nothrow) BlockFileStream, bufferSize, primary, secondary) {}

VkDiskFile::~VkDiskFile() = default;

BOOL VkDiskFile::IsExternalFile() {
    return TRUE;
}

BOOL VkDiskFile::IsUsable() {
    std::fstream *file = FileStream();
    return VkStreamFile::IsUsable() && file != nullptr && file->is_open();
}

uint32 VkDiskFile::DataSize() {
    const String_256 path = m_path.ComposePath(FALSE);
    std::FILE *file = platform::OpenFile(path.Text(), "rb");
    if (file == nullptr)
        return 0;
    uint32 size = 0;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long end = std::ftell(file);
        if (end > 0)
            size = static_cast<uint32>(end);
    }
    std::fclose(file);
    return size;
}

void VkDiskFile::CloseFile() {
    // A failing close sets the fail bit (and the bad bit for a stream without a buffer).
    if (std::fstream *file = FileStream())
        file->close();
}

BOOL VkDiskFile::DescribeName(StringBase *out) {
    if (out == nullptr)
        return FALSE;
    const int32 limit = out->Capacity() / 2 - 1;
    String_256 name = m_path.ComposePath(FALSE);
    if (name.Length() > limit)
        name = m_path.ComposeLeafName(TRUE);
    const int32 length = name.Length();
    if (length > limit && limit >= 0) {
        name.Cut(0, length - limit);
        char *text = name.Buffer();
        for (int32 i = 0; i < 3 && i < limit; ++i)
            text[i] = '.';
    }
    out->Assign(name);
    return TRUE;
}

PathName VkDiskFile::FilePath() {
    return m_path;
}

int32 VkDiskFile::NativeHandle() {
    return 1;
}

BOOL VkDiskFile::OpenPath(PathName path, int32 mode, int32) {
    if (!m_bHasStream)
        return FALSE;
    std::fstream *file = FileStream();
    ClearState();
    m_nReadError = 0;
    m_path = path;
    m_nOpenMode = mode;
    if (file != nullptr) {
        // Other processes may read and write the file while it is open.
        const String_256 name = m_path.ComposePath(FALSE);
        // A FIFO or device would block the open or never end; only files are documents.
        if (platform::IsSpecialFile(name.Text()))
            file = nullptr;
        else
            platform::OpenFileBuffer(file, name.Text(), ToStdOpenMode(mode | kOpenBinary));
    }
    if (file == nullptr || file->fail() || !file->is_open()) {
        RaiseError(kErrorOpenFailed);
        return FALSE;
    }
    return TRUE;
}

std::fstream *VkDiskFile::FileStream() {
    return dynamic_cast<std::fstream *>(m_pStream.get());
}
