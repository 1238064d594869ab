// The importer: CNelImport, the interface through which the rest of the system reads a native
// document, and CImporter behind it, which owns the record reader and the source (a disk
// file, a COM stream, or a temporary copy of a memory block) and runs the import loop.
#pragma once

#include "platform/com.h"
#include "platform/types.h"
#include "record/ReadLimits.h"
#include "record/RecordCallback.h"

#include <memory>

class CNeltFile;
class CNeltFileObserver;
class VkDiskFile;
class VkStreamFile;
class VkOleStream;
class VkFile;

class CNelImport {
public:
    virtual ~CNelImport() = default;
    // Each open may be made once per importer; they check the signature.
    virtual BOOL OpenMemoryBlock(const void *data, int32 size) = 0;
    virtual BOOL OpenStream(IStream *stream) = 0;
    virtual BOOL OpenFile(const char *path) = 0;
    // The callback gets every record the built-in handlers do not consume, in file order.
    virtual BOOL SetRecordCallback(void *context, RecordCallback callback) = 0;
    // Reads to the end-of-file record; true only when it was reached and every record was
    // handled.
    virtual BOOL ReadAllRecords() = 0;
};

class CImporter : public CNelImport {
public:
    CImporter();
    CImporter(const CImporter &) = delete;
    CImporter &operator=(const CImporter &) = delete;
    ~CImporter() override;

    BOOL OpenMemoryBlock(const void *data, int32 size) override;
    BOOL OpenStream(IStream *stream) override;
    BOOL OpenFile(const char *path) override;
    BOOL SetRecordCallback(void *context, RecordCallback callback) override;
    BOOL ReadAllRecords() override;
    // Whole percent of the source read so far. Once ReadAllRecords has closed a disk source
    // it answers from the last position seen, never touching the source.
    virtual int32 GetPercentRead();

    // Limits for the reading, set before the source is opened; without them the document is
    // read as it says.
    void SetReadLimits(const RecordReadLimits &limits) { m_limits = limits; }
    // The limit the last ReadAllRecords stopped at.
    ReadLimitStop LimitStop() const { return m_eLimitStop; }
    // The system's error number of a read of the source that failed (an I/O error), 0 when
    // none did: why an open or a reading that stopped could not go on.
    int32 SourceReadError() const;
    // Records the caller takes unchanged from the reader's buffer instead of through the
    // callback (RecordCallback.h); like SetRecordCallback, after a successful open. False when
    // no record file exists.
    BOOL SetRecordCopy(const RecordCopy &copy);
    // Sees the records the reader's own handlers consume; set before the source is opened.
    void SetObserver(CNeltFileObserver *observer) { m_pObserver = observer; }
    // The record reader once a source is open: where reading stopped. Null before.
    const CNeltFile *RecordFile() const { return m_pRecordFile.get(); }

private:
    static constexpr uint32 kBufferSize = 1024;

    BOOL IsOpened() const;
    // The disk or stream source, null when there is none (any more).
    VkStreamFile *Source() const;
    // Opens the record file on the disk source or stream source just attached, of size bytes,
    // with the read limits.
    BOOL OpenRecordFile(VkStreamFile *source, uint32 size);

    std::unique_ptr<CNeltFile> m_pRecordFile;
    std::unique_ptr<VkDiskFile> m_pDiskSource;
    std::unique_ptr<VkOleStream> m_pStreamSource;
    int32 m_nTotalSize;
    int32 m_nLastPosition;
    RecordReadLimits m_limits;
    ReadLimitStop m_eLimitStop = ReadLimitStop::kNone;
    // The source's read error, kept when ReadAllRecords closes a disk source.
    int32 m_nSourceReadError = 0;
    CNeltFileObserver *m_pObserver = nullptr; // not owned
};

// A new importer with nothing attached (and the read limits given), or null when memory runs
// out.
CNelImport *CreateImporter();
CImporter *CreateImporter(const RecordReadLimits &limits);
