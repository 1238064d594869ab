// Documents, scratch files and folders, and the counting stream of the benchmarks; documents
// are built by nel's builder, the same that builds the templates.
#include "BenchSupport.h"

#include "NelBuild.h"
#include "platform/files.h"
#include "record/RecordTags.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace bench {

namespace {

// The size field is the body's length narrowed to 32 bits. Kind and opensBlock keep the defaults
// of nel::Item, so a caller that needs others sets them on the returned item.
nel::Item RecordItem(uint32 tag, const Bytes &body) {
    nel::Item item;
    item.tag = tag;
    item.size = static_cast<uint32>(body.size());
    item.body = body;
    return item;
}

bool WriteBytes(const std::string &path, const void *data, size_t size) {
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    // An empty buffer may have a null data pointer, so fwrite is skipped for it. The close comes
    // first in the return expression: the file is closed even after a short write, and an error
    // that shows only when the buffer is flushed still counts as failure.
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

} // namespace

// Each round advances the generator once and adds either one raw byte (one pick value in eight) or
// a word. With seed 0 the first state is 1103527590 and pick is 16838; its low three bits are 6,
// so word 2104 % 10 = 4, "stroke ", comes first.
Bytes Filler(size_t count, uint32 seed) {
    // Words drawn from a small vocabulary with a skewed choice: repetitive, but not so much
    // that the decoder's work disappears.
    static const char *const kWords[] = {"moveto ", "lineto ", "curveto ", "fill ", "stroke ",
                                         "0 ",      "1 ",      "42 ",      "-7 ",   "1000 "};
    Bytes bytes;
    bytes.reserve(count);
    uint32 state = seed * 2654435761u + 1;
    while (bytes.size() < count) {
        state = state * 1103515245u + 12345u;
        // The upper half is used because the low bits of such a generator repeat after very short
        // periods.
        const uint32 pick = state >> 16;
        if ((pick & 7) == 0) {
            bytes.push_back(static_cast<uint8>(pick >> 3));
            continue;
        }
        // The last word is cut where the count is reached, so the result has exactly count bytes.
        for (const char *c = kWords[(pick >> 3) % 10]; *c != 0 && bytes.size() < count; ++c)
            bytes.push_back(static_cast<uint8>(*c));
    }
    return bytes;
}

DocumentBuilder::DocumentBuilder(bool withHeader) {
    if (!withHeader)
        return;
    // Fifteen fixed bytes, then the strings, each closed by a zero byte.
    Bytes header = {'Q', 'V', 'D', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (const char *text : {"Bench", "1.0", ""}) {
        for (const char *c = text; *c != 0; ++c)
            header.push_back(static_cast<uint8>(*c));
        header.push_back(0);
    }
    Record(kTagFileHeader, header);
}

// Only queues the record. Nothing is encoded until Finish, so the order of the calls is the order
// in the document.
void DocumentBuilder::Record(uint32 tag, const Bytes &body) {
    m_document.items.push_back(RecordItem(tag, body));
}

// The opensBlock mark makes the items that follow, up to the kBlockEnd item of EndSection, the
// content of this record's block; the two calls must be paired.
void DocumentBuilder::BeginSection() {
    nel::Item start = RecordItem(kTagStartCompression, Bytes(4, 0));
    start.opensBlock = true;
    m_document.items.push_back(start);
}

// The end record is queued before the block end, which is what places it inside the section. The
// second item only closes the block and is given no tag or body.
void DocumentBuilder::EndSection() {
    Record(kTagEndCompression, Bytes());
    nel::Item end;
    end.kind = nel::Item::kBlockEnd;
    m_document.items.push_back(end);
}

// Adds the end record to the stored document, so it is to be called once, after the last record.
// On failure the error text is dropped and the output cleared, leaving emptiness as the only sign.
Bytes DocumentBuilder::Finish() {
    Record(kTagEndOfFile, Bytes());
    Bytes bytes;
    std::string error;
    if (!nel::BuildDocument(m_document, &bytes, &error))
        bytes.clear();
    return bytes;
}

// Low byte first and no terminator: U+20AC becomes AC 20. A caller that needs a closing zero adds
// it.
Bytes TextBody(const std::u16string &text) {
    Bytes body;
    for (const char16_t unit : text) {
        body.push_back(static_cast<uint8>(unit & 0xFF));
        body.push_back(static_cast<uint8>(unit >> 8));
    }
    return body;
}

// The path is kept only once all bytes are written. If the temporary file was made but could not
// be filled, it is removed here, since the destructor knows only m_sPath.
ScratchFile::ScratchFile(const Bytes &bytes) {
    std::string path;
    if (platform::CreateTempFile(platform::TempDirectory(), "BEN", &path) &&
        WriteBytes(path, bytes.data(), bytes.size()))
        m_sPath = path;
    else if (!path.empty())
        std::remove(path.c_str());
}

ScratchFile::~ScratchFile() {
    if (!m_sPath.empty())
        std::remove(m_sPath.c_str());
}

ScratchFolder::ScratchFolder() {
    std::string base;
    if (!platform::CreateTempFile(platform::TempDirectory(), "BEN", &base))
        return;
    // The unique file reserves the name; the folder is that name with a suffix.
    std::error_code error;
    std::filesystem::remove(base, error);
    // create_directory returns false for a folder that already exists, so one made by somebody
    // else is never adopted, and the destructor never deletes it.
    if (std::filesystem::create_directory(base + ".d", error))
        m_sPath = base + ".d";
}

ScratchFolder::~ScratchFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    if (!m_sPath.empty())
        std::filesystem::remove_all(m_sPath, error);
}

std::string ScratchFolder::Write(const std::string &name, const std::string &bytes) const {
    const std::string path = m_sPath + "/" + name;
    // The folder check comes before the write: with an empty m_sPath the path would be "/" and the
    // name, a file in the root directory.
    return !m_sPath.empty() && WriteBytes(path, bytes.data(), bytes.size()) ? path : "";
}

std::string ScratchFolder::Write(const std::string &name, const Bytes &bytes) const {
    const std::string path = m_sPath + "/" + name;
    return !m_sPath.empty() && WriteBytes(path, bytes.data(), bytes.size()) ? path : "";
}

// Answers with this wrapper, not the inner stream, so a caller that queries for IStream still goes
// through the counters. Other interfaces are refused without asking the inner stream.
HRESULT CountingStream::QueryInterface(REFIID riid, void **ppvObject) {
    if (ppvObject == nullptr)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_ISequentialStream || riid == IID_IStream) {
        *ppvObject = static_cast<IStream *>(this);
        AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG CountingStream::AddRef() {
    return ++m_nRefCount;
}

ULONG CountingStream::Release() {
    // The count is copied because the member is gone after delete. It starts at 1 for the creator;
    // the last release also gives up the reference taken over with the inner stream.
    const ULONG count = --m_nRefCount;
    if (count == 0) {
        m_pInner->Release();
        delete this;
    }
    return count;
}

HRESULT CountingStream::Read(void *pv, ULONG cb, ULONG *pcbRead) {
    // Counted before forwarding, so calls that fail count too.
    ++m_nReads;
    return m_pInner->Read(pv, cb, pcbRead);
}

HRESULT CountingStream::Write(const void *pv, ULONG cb, ULONG *pcbWritten) {
    ++m_nWrites;
    return m_pInner->Write(pv, cb, pcbWritten);
}

HRESULT CountingStream::Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin,
                             ULARGE_INTEGER *plibNewPosition) {
    return m_pInner->Seek(dlibMove, dwOrigin, plibNewPosition);
}

HRESULT CountingStream::SetSize(ULARGE_INTEGER libNewSize) {
    return m_pInner->SetSize(libNewSize);
}

HRESULT CountingStream::CopyTo(IStream *pstm, ULARGE_INTEGER cb, ULARGE_INTEGER *pcbRead,
                               ULARGE_INTEGER *pcbWritten) {
    // The inner stream does the copying itself, so its transfers do not show in the counts.
    return m_pInner->CopyTo(pstm, cb, pcbRead, pcbWritten);
}

HRESULT CountingStream::Commit(DWORD grfCommitFlags) {
    return m_pInner->Commit(grfCommitFlags);
}

HRESULT CountingStream::Revert() {
    return m_pInner->Revert();
}

HRESULT CountingStream::LockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) {
    return m_pInner->LockRegion(libOffset, cb, dwLockType);
}

HRESULT CountingStream::UnlockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb,
                                     DWORD dwLockType) {
    return m_pInner->UnlockRegion(libOffset, cb, dwLockType);
}

HRESULT CountingStream::Stat(STATSTG *pstatstg, DWORD grfStatFlag) {
    return m_pInner->Stat(pstatstg, grfStatFlag);
}

HRESULT CountingStream::Clone(IStream **ppstm) {
    // The clone comes from the inner stream unwrapped; calls on it are not counted.
    return m_pInner->Clone(ppstm);
}

} // namespace bench
