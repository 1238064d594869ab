// Helpers of the benchmarks: native documents built in memory (through nel's builder, which
// also deflates compressed sections), scratch files and folders that hold them, and a COM
// stream wrapper that counts the calls the file layer makes on it.
#pragma once

#include "NelText.h"
#include "platform/com.h"
#include "platform/types.h"
#include "record/DesignTags.h"

#include <string>
#include <vector>

namespace bench {

typedef std::vector<uint8> Bytes;

// Bytes that deflate about as drawing data does (to a third or so), the same every run.
Bytes Filler(size_t count, uint32 seed);

// A native document, record by record: the signature and, unless asked not to, a file header
// to begin with.
class DocumentBuilder {
public:
    explicit DocumentBuilder(bool withHeader = true);
    void Record(uint32 tag, const Bytes &body);
    // The records up to EndSection are deflated as one compressed section; EndSection writes
    // the section's end record, inside it.
    void BeginSection();
    void EndSection();
    // Ends the document with its end-of-file record; empty when it cannot be built.
    Bytes Finish();

private:
    nel::Document m_document;
};

// The UTF-16 body of a text record.
Bytes TextBody(const std::u16string &text);

// A file in the temporary directory, removed with the object.
class ScratchFile {
public:
    explicit ScratchFile(const Bytes &bytes);
    ~ScratchFile();
    ScratchFile(const ScratchFile &) = delete;
    ScratchFile &operator=(const ScratchFile &) = delete;
    // Empty when the file could not be made.
    const std::string &Path() const { return m_sPath; }

private:
    std::string m_sPath;
};

// A folder of its own in the temporary directory, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;
    const std::string &Path() const { return m_sPath; }
    // Writes bytes to the file name in the folder; its full path, empty when it failed.
    std::string Write(const std::string &name, const std::string &bytes) const;
    std::string Write(const std::string &name, const Bytes &bytes) const;

private:
    std::string m_sPath;
};

// Forwards every call to the stream it wraps (taking over the caller's reference) and counts
// reads and writes, so that a benchmark can report how a transfer reached the stream.
class CountingStream final : public IStream {
public:
    explicit CountingStream(IStream *inner) : m_pInner(inner) {}

    uint64 Reads() const { return m_nReads; }
    uint64 Writes() const { return m_nWrites; }
    void ResetCounts() { m_nReads = m_nWrites = 0; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE Read(void *pv, ULONG cb, ULONG *pcbRead) override;
    HRESULT STDMETHODCALLTYPE Write(const void *pv, ULONG cb, ULONG *pcbWritten) override;
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin,
                                   ULARGE_INTEGER *plibNewPosition) override;
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER libNewSize) override;
    HRESULT STDMETHODCALLTYPE CopyTo(IStream *pstm, ULARGE_INTEGER cb, ULARGE_INTEGER *pcbRead,
                                     ULARGE_INTEGER *pcbWritten) override;
    HRESULT STDMETHODCALLTYPE Commit(DWORD grfCommitFlags) override;
    HRESULT STDMETHODCALLTYPE Revert() override;
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb,
                                         DWORD dwLockType) override;
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb,
                                           DWORD dwLockType) override;
    HRESULT STDMETHODCALLTYPE Stat(STATSTG *pstatstg, DWORD grfStatFlag) override;
    HRESULT STDMETHODCALLTYPE Clone(IStream **ppstm) override;

private:
    ~CountingStream() = default;

    IStream *m_pInner;
    ULONG m_nRefCount = 1;
    uint64 m_nReads = 0;
    uint64 m_nWrites = 0;
};

} // namespace bench
