// The exporter: CNelExport, the interface through which the rest of the system writes a native
// document, and CExporter behind it, which owns the record writer and the destination (a COM
// stream, a disk file or a memory file). Destroying it flushes and closes the destination.
#pragma once

#include "platform/com.h"
#include "platform/types.h"

#include <memory>

class CNeltFile;
class CNeltFileRecord;
class VkDiskFile;
class VkMemFile;
class VkOleStream;
class VkFile;

class CNelExport {
public:
    virtual ~CNelExport() = default;
    // Each open may be made once per exporter; it writes the signature.
    virtual BOOL OpenStream(IStream *stream) = 0;
    virtual BOOL OpenFile(const char *path) = 0;
    virtual BOOL OpenMemory() = 0;
    // Appends the record; its number in the document (0 when the writer refused it) goes to
    // recordNumber when that is not null. False only without a record or before an open.
    virtual BOOL WriteRecord(CNeltFileRecord *record, int32 *recordNumber) = 0;
    virtual BOOL WriteTagOnlyRecord(uint32 tag, int32 *recordNumber) = 0;
    // Appends count records already framed, size bytes of headers and bodies as another
    // document holds them (a run a reader's record copy took, RecordCallback.h), and counts
    // them; the last one's number as WriteRecord gives it. False only before an open.
    virtual BOOL WriteFramedRecords(const void *records, uint32 size, uint32 count,
                                    int32 *recordNumber) = 0;
    virtual BOOL GetMemoryBlock(void **data, int32 *size) = 0;
    // Writes out what the destination still buffers and tells whether everything written
    // since the open, this last write included, reached it. False before an open.
    virtual BOOL DestinationHealthy() = 0;
};

class CExporter : public CNelExport {
public:
    CExporter() = default;
    CExporter(const CExporter &) = delete;
    CExporter &operator=(const CExporter &) = delete;
    ~CExporter() override;

    BOOL OpenStream(IStream *stream) override;
    BOOL OpenFile(const char *path) override;
    BOOL OpenMemory() override;
    BOOL WriteRecord(CNeltFileRecord *record, int32 *recordNumber) override;
    BOOL WriteTagOnlyRecord(uint32 tag, int32 *recordNumber) override;
    BOOL WriteFramedRecords(const void *records, uint32 size, uint32 count,
                            int32 *recordNumber) override;
    BOOL GetMemoryBlock(void **data, int32 *size) override;
    BOOL DestinationHealthy() override;

private:
    static constexpr uint32 kBufferSize = 1024;

    BOOL IsOpened() const;
    // Creates the record writer on the destination just attached and writes the signature.
    BOOL OpenRecordFile(VkFile *destination);

    std::unique_ptr<CNeltFile> m_pRecordFile;
    std::unique_ptr<VkDiskFile> m_pDiskDestination;
    std::unique_ptr<VkMemFile> m_pMemoryDestination;
    std::unique_ptr<VkOleStream> m_pStreamDestination;
};

// A new exporter with nothing attached, or null when memory runs out.
CNelExport *CreateExporter();
