// costreambuf: the buffered IStream under costream, its attachment and the streams it opens;
// the open modes' STGM flags are StorageFlags.cpp's, the creation by name CompoundDocument.cpp's.
#include "file/costreambuf.h"

#include "file/CompoundDocument.h"
#include "file/OpenMode.h"
#include "file/StorageFlags.h"

#include <cstring>
#include <limits>
#include <new>
#include <string>

namespace {

const int32 kWhichIn = 0x01;
const int32 kWhichOut = 0x02;

// Transfers of this many bytes or more skip the areas (a compressed section reads ahead 32 KB
// at a time); smaller ones keep the buffered behaviour byte for byte.
const std::streamsize kDirectTransfer = 32768;
// The most one IStream call of a large transfer moves: ULONG counts, kept well below 2^31.
const std::streamsize kLargeTransfer = 0x40000000;

int32 WhichOf(std::ios_base::openmode which) {
    int32 result = 0;
    if (which & std::ios_base::in)
        result |= kWhichIn;
    if (which & std::ios_base::out)
        result |= kWhichOut;
    return result;
}

} // namespace

costreambuf::costreambuf(IStream *stream, uint32 bufferSize) {
    AllocateBuffers(bufferSize);
    if (stream != nullptr)
        AttachStream(stream);
}

costreambuf::~costreambuf() {
    if (m_pStream != nullptr)
        CloseStream();
    if (m_pStorage != nullptr)
        m_pStorage->Release();
}

BOOL costreambuf::AllocateBuffers(uint32 bufferSize) {
    // The put area needs one byte of room besides the reserved one.
    if (bufferSize < 2)
        bufferSize = 2;
    m_pGetBuffer.reset(new (std::nothrow) char[bufferSize]);
    m_pPutBuffer.reset(new (std::nothrow) char[bufferSize]);
    m_nBufferSize = m_pGetBuffer && m_pPutBuffer ? bufferSize : 0;
    ResetAreas();
    return m_nBufferSize != 0;
}

void costreambuf::ResetAreas() {
    setg(m_pGetBuffer.get(), m_pGetBuffer.get(), m_pGetBuffer.get());
    SetPending(0);
}

void costreambuf::SetPending(uint32 n) {
    // The put area ends one byte before the buffer's end; output that a short write left
    // behind may fill the buffer up to that byte too.
    char *base = m_pPutBuffer.get();
    const uint32 area = m_nBufferSize > 0 ? m_nBufferSize - 1 : 0;
    setp(base, base + (n > area ? n : area));
    pbump(static_cast<int>(n));
}

BOOL costreambuf::HasStream() {
    return m_pStream != nullptr;
}

IStream *costreambuf::StreamPointer() {
    return m_pStream;
}

HRESULT costreambuf::QueryOpenMode(int32 *mode, int32 *share) {
    if (m_pStream == nullptr)
        return STG_E_INVALIDFUNCTION;
    STATSTG statistics = {};
    const HRESULT result = m_pStream->Stat(&statistics, STATFLAG_NONAME);
    if (FAILED(result))
        return result;
    uint32 flags = statistics.grfMode;
    if (!StorageFlagsToMode(&flags, mode, share))
        return STG_E_INVALIDFLAG;
    return S_OK;
}

costreambuf &costreambuf::operator=(const costreambuf &other) {
    CloneFrom(other);
    return *this;
}

HRESULT costreambuf::ResizeStream(uint32 size) {
    if (m_pStream == nullptr)
        return STG_E_INVALIDFUNCTION;
    ULARGE_INTEGER newSize;
    newSize.QuadPart = size;
    return m_pStream->SetSize(newSize);
}

HRESULT costreambuf::AttachStream(IStream *stream) {
    if (m_pStream != nullptr)
        return STG_E_INVALIDFUNCTION;
    if (stream == nullptr)
        return STG_E_INVALIDPOINTER;
    m_pStream = stream;
    return S_OK;
}

HRESULT costreambuf::CloseStream() {
    if (m_pStream == nullptr)
        return STG_E_INVALIDFUNCTION;
    const HRESULT result = FlushBuffers();
    m_pStream->Release();
    m_pStream = nullptr;
    if (m_pStorage != nullptr) {
        m_pStorage->Release();
        m_pStorage = nullptr;
    }
    m_bAppend = 0;
    // Output a failed flush left behind has nowhere to go any more.
    ResetAreas();
    return result;
}

HRESULT costreambuf::OpenDocument(const char *name, int32 mode, int32 share) {
    std::u16string wide;
    if (FAILED(ConvertStorageName(name, &wide)))
        return STG_E_INVALIDNAME;
    if (m_pStream != nullptr)
        return STG_E_INVALIDFUNCTION;
    IStorage *storage = nullptr;
    const HRESULT result = CreateDocumentStorage(wide, &mode, &share, &storage);
    if (FAILED(result))
        return result;
    if (m_pStorage != nullptr)
        m_pStorage->Release();
    m_pStorage = storage;
    const HRESULT opened = OpenSubStream(m_pStorage, kContentsName, mode, share);
    if (FAILED(opened) && m_pStorage != nullptr) {
        m_pStorage->Release();
        m_pStorage = nullptr;
    }
    return opened;
}

HRESULT costreambuf::OpenSubStream(IStorage *storage, const char *name, int32 mode, int32 share) {
    if (storage == nullptr)
        return STG_E_INVALIDPOINTER;
    std::u16string wide;
    if (FAILED(ConvertStorageName(name, &wide)))
        return STG_E_INVALIDNAME;
    if (m_pStream != nullptr)
        return STG_E_INVALIDFUNCTION;
    IStream *stream = nullptr;
    const HRESULT result = CreateStreamInStorage(storage, wide, &mode, &share, &stream);
    if (FAILED(result))
        return result;
    AttachStream(stream);
    HRESULT seek = S_OK;
    if (mode & (kOpenAte | kOpenApp)) {
        m_bAppend = (mode & kOpenApp) ? 1 : 0;
        seek = SeekStream(0, 2, nullptr, kWhichIn | kWhichOut);
    } else if (mode & kOpenTrunc) {
        seek = SeekStream(0, 0, nullptr, kWhichIn | kWhichOut);
    }
    if (FAILED(seek)) {
        CloseStream();
        return seek;
    }
    return result;
}

HRESULT costreambuf::DrainPut(int32 ch) {
    if (ch == -1)
        return S_OK;
    if (m_nBufferSize == 0)
        return STG_E_INSUFFICIENTMEMORY;
    if (pptr() >= m_pPutBuffer.get() + m_nBufferSize) {
        // The reserved byte holds output a short write left behind: make room first.
        const HRESULT result = FlushBuffers();
        if (FAILED(result))
            return result;
    }
    *pptr() = static_cast<char>(ch);
    pbump(1);
    const HRESULT result = FlushBuffers();
    // An overflow that fails has not taken ch: it must not go out with a later flush.
    if (FAILED(result) && pptr() > pbase())
        pbump(-1);
    return result;
}

HRESULT costreambuf::FillGet(int32 *ch) {
    if (ch == nullptr)
        return STG_E_INVALIDPARAMETER;
    *ch = -1;
    if (gptr() < egptr()) {
        *ch = static_cast<unsigned char>(*gptr());
        return S_OK;
    }
    if (m_pStream == nullptr)
        return STG_E_INVALIDFUNCTION;
    if (m_nBufferSize == 0)
        return STG_E_INSUFFICIENTMEMORY;
    HRESULT result = FlushBuffers();
    if (FAILED(result))
        return result;
    ULONG count = 0;
    result = m_pStream->Read(m_pGetBuffer.get(), m_nBufferSize, &count);
    if (FAILED(result))
        return result;
    if (count > m_nBufferSize)
        return STG_E_READFAULT;
    if (count == 0)
        return S_FALSE;
    char *base = m_pGetBuffer.get();
    setg(base, base, base + count);
    *ch = static_cast<unsigned char>(*base);
    return S_OK;
}

HRESULT costreambuf::FlushBuffers() {
    if (m_pStream == nullptr)
        return STG_E_INVALIDFUNCTION;
    HRESULT result = S_OK;
    const uint32 pending = static_cast<uint32>(pptr() - pbase());
    if (pending > 0) {
        if (m_bAppend) {
            LARGE_INTEGER zero;
            zero.QuadPart = 0;
            result = m_pStream->Seek(zero, STREAM_SEEK_END, nullptr);
            if (FAILED(result))
                return result;
        }
        ULONG written = 0;
        result = m_pStream->Write(pbase(), pending, &written);
        if (FAILED(result) || written < pending) {
            // The unwritten bytes stay for the next flush. A short write that claims success
            // still fails: the caller must not take the output for delivered.
            if (written > pending)
                written = pending;
            const uint32 rest = pending - written;
            std::memmove(m_pPutBuffer.get(), m_pPutBuffer.get() + written, rest);
            SetPending(rest);
            return FAILED(result) ? result : STG_E_MEDIUMFULL;
        }
        SetPending(0);
    }
    const uint32 unread = static_cast<uint32>(egptr() - gptr());
    if (unread > 0) {
        // Give back the input read ahead, so that the stream stands at the logical position.
        LARGE_INTEGER back;
        back.QuadPart = -static_cast<int64>(unread);
        result = m_pStream->Seek(back, STREAM_SEEK_CUR, nullptr);
        if (FAILED(result))
            return result;
        setg(m_pGetBuffer.get(), m_pGetBuffer.get(), m_pGetBuffer.get());
    }
    return result;
}

std::streamsize costreambuf::xsgetn(char *buffer, std::streamsize count) {
    std::streamsize done = 0;
    const std::streamsize buffered = egptr() - gptr();
    if (buffered > 0 && count > 0) {
        done = buffered < count ? buffered : count;
        std::memcpy(buffer, gptr(), static_cast<size_t>(done));
        gbump(static_cast<int>(done));
    }
    const std::streamsize rest = count - done;
    if (rest < kDirectTransfer || m_pStream == nullptr)
        return done + std::streambuf::xsgetn(buffer + done, rest);
    // The get area is empty now: after pending output has gone, the IStream stands at the
    // logical position and the caller's buffer can be filled straight from it.
    if (FAILED(FlushBuffers()))
        return done;
    while (done < count) {
        const std::streamsize want = count - done < kLargeTransfer ? count - done : kLargeTransfer;
        ULONG got = 0;
        const HRESULT result = m_pStream->Read(buffer + done, static_cast<ULONG>(want), &got);
        if (FAILED(result) || got == 0 || got > static_cast<ULONG>(want))
            break;
        done += got;
    }
    return done;
}

std::streamsize costreambuf::xsputn(const char *buffer, std::streamsize count) {
    if (count < kDirectTransfer || m_pStream == nullptr)
        return std::streambuf::xsputn(buffer, count);
    // Pending output goes first, so the bytes reach the IStream in order.
    if (FAILED(FlushBuffers()))
        return 0;
    if (m_bAppend) {
        LARGE_INTEGER zero;
        zero.QuadPart = 0;
        if (FAILED(m_pStream->Seek(zero, STREAM_SEEK_END, nullptr)))
            return 0;
    }
    std::streamsize done = 0;
    while (done < count) {
        const std::streamsize want = count - done < kLargeTransfer ? count - done : kLargeTransfer;
        ULONG written = 0;
        const HRESULT result = m_pStream->Write(buffer + done, static_cast<ULONG>(want), &written);
        if (written > static_cast<ULONG>(want))
            written = static_cast<ULONG>(want);
        done += written;
        // A short write that claims success fails too: the rest was not delivered.
        if (FAILED(result) || written < static_cast<ULONG>(want))
            break;
    }
    return done;
}

HRESULT costreambuf::SeekStream(int32 position, int32 way, uint32 *result, int32 which) {
    if ((which & (kWhichIn | kWhichOut)) == 0)
        return STG_E_INVALIDFLAG;
    if (m_pStream == nullptr)
        return STG_E_INVALIDFUNCTION;
    HRESULT status = FlushBuffers();
    if (FAILED(status))
        return status;
    static const DWORD kOrigins[] = {STREAM_SEEK_SET, STREAM_SEEK_CUR, STREAM_SEEK_END};
    if (way < 0 || way > 2)
        return STG_E_INVALIDFLAG;
    LARGE_INTEGER move;
    move.QuadPart = position;
    ULARGE_INTEGER reached;
    reached.QuadPart = 0;
    status = m_pStream->Seek(move, kOrigins[way], &reached);
    if (FAILED(status))
        return status;
    if (reached.QuadPart > 0xFFFFFFFFu)
        return E_NOTIMPL;
    if (result != nullptr)
        *result = static_cast<uint32>(reached.QuadPart);
    return status;
}

HRESULT costreambuf::CloneFrom(const costreambuf &other) {
    if (&other == this)
        return S_OK;
    // Pending output is written before the buffers go.
    if (m_pStream != nullptr)
        CloseStream();
    if (!AllocateBuffers(other.m_nBufferSize))
        return STG_E_INSUFFICIENTMEMORY;
    if (other.m_pStream == nullptr)
        return S_OK;
    IStream *clone = nullptr;
    const HRESULT result = other.m_pStream->Clone(&clone);
    if (FAILED(result))
        return result;
    if (other.m_pStorage != nullptr)
        other.m_pStorage->AddRef();
    m_pStorage = other.m_pStorage;
    m_bAppend = other.m_bAppend;
    AttachStream(clone);
    return result;
}

BOOL costreambuf::ModeToStorageFlags(int32 *mode, int32 *share, uint32 *flags) {
    return ::ModeToStorageFlags(mode, share, flags);
}

BOOL costreambuf::StorageFlagsToMode(uint32 *flags, int32 *mode, int32 *share) {
    return ::StorageFlagsToMode(flags, m_bAppend != 0, mode, share);
}

std::streambuf::int_type costreambuf::underflow() {
    int32 ch = -1;
    if (FAILED(FillGet(&ch)) || ch < 0)
        return traits_type::eof();
    return ch;
}

std::streambuf::int_type costreambuf::overflow(int_type ch) {
    const int32 c = traits_type::eq_int_type(ch, traits_type::eof())
                        ? -1
                        : static_cast<unsigned char>(traits_type::to_char_type(ch));
    return FAILED(DrainPut(c)) ? traits_type::eof() : 0;
}

int costreambuf::sync() {
    return FAILED(FlushBuffers()) ? -1 : 0;
}

std::streambuf::pos_type costreambuf::seekoff(off_type offset, std::ios_base::seekdir way,
                                              std::ios_base::openmode which) {
    if (offset < std::numeric_limits<int32>::min() || offset > std::numeric_limits<int32>::max())
        return pos_type(off_type(-1));
    int32 w = 0;
    if (way == std::ios_base::cur)
        w = 1;
    else if (way == std::ios_base::end)
        w = 2;
    uint32 reached = 0;
    if (FAILED(SeekStream(static_cast<int32>(offset), w, &reached, WhichOf(which))))
        return pos_type(off_type(-1));
    return pos_type(off_type(reached));
}

std::streambuf::pos_type costreambuf::seekpos(pos_type position, std::ios_base::openmode which) {
    const off_type offset = off_type(position);
    if (offset < 0 || offset > std::numeric_limits<int32>::max())
        return pos_type(off_type(-1));
    uint32 reached = 0;
    if (FAILED(SeekStream(static_cast<int32>(offset), 0, &reached, WhichOf(which))))
        return pos_type(off_type(-1));
    return pos_type(off_type(reached));
}
