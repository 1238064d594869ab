// The exporter writes the signature when it opens and then exactly the records it is given;
// the header and end-of-file records are the caller's.
#include "record/Exporter.h"

#include "file/DiskFile.h"
#include "file/MemFile.h"
#include "file/OleStream.h"
#include "file/OpenMode.h"
#include "record/NeltFile.h"
#include "record/NeltFileRecord.h"
#include "support/PathName.h"
#include "support/StringBase.h"

#include <new>

namespace {
// Asks the memory file to allocate and grow a block of its own.
const int32 kMemoryWriteMode = 1;
} // namespace

CExporter::~CExporter() {
    if (m_pRecordFile) {
        m_pRecordFile->Close();
        m_pRecordFile.reset();
    }
    if (m_pDiskDestination) {
        m_pDiskDestination->CloseFile();
        m_pDiskDestination.reset();
    }
    if (m_pMemoryDestination) {
        m_pMemoryDestination->CloseFile();
        m_pMemoryDestination.reset();
    }
    if (m_pStreamDestination) {
        m_pStreamDestination->CloseFile();
        m_pStreamDestination.reset();
    }
}

BOOL CExporter::IsOpened() const {
    return m_pRecordFile || m_pDiskDestination || m_pMemoryDestination || m_pStreamDestination;
}

BOOL CExporter::OpenStream(IStream *stream) {
    if (IsOpened() || stream == nullptr)
        return FALSE;
    m_pStreamDestination.reset(new (std::nothrow) VkOleStream(stream, kBufferSize, FALSE, FALSE));
    // A stream file that could not make its own standard stream does not hold the stream,
    // and closing it releases nothing.
    if (!m_pStreamDestination || !m_pStreamDestination->IsUsable())
        return FALSE;
    // The stream file releases one reference when it is closed; this is that reference.
    stream->AddRef();
    return OpenRecordFile(m_pStreamDestination.get());
}

BOOL CExporter::OpenFile(const char *path) {
    if (IsOpened() || path == nullptr)
        return FALSE;
    m_pDiskDestination.reset(new (std::nothrow) VkDiskFile(kBufferSize, FALSE, FALSE));
    if (!m_pDiskDestination)
        return FALSE;
    if (!m_pDiskDestination->OpenPath(PathName(String_256(path)), kOpenWriteBinary,
                                      kShareReadWrite))
        return FALSE;
    return OpenRecordFile(m_pDiskDestination.get());
}

BOOL CExporter::OpenMemory() {
    if (IsOpened())
        return FALSE;
    m_pMemoryDestination.reset(new (std::nothrow) VkMemFile(FALSE, FALSE));
    if (!m_pMemoryDestination)
        return FALSE;
    if (!m_pMemoryDestination->OpenBlock(nullptr, 0, kMemoryWriteMode))
        return FALSE;
    return OpenRecordFile(m_pMemoryDestination.get());
}

BOOL CExporter::OpenRecordFile(VkFile *destination) {
    m_pRecordFile.reset(new (std::nothrow) CNeltFile);
    if (!m_pRecordFile)
        return FALSE;
    return m_pRecordFile->OpenForWriting(destination);
}

BOOL CExporter::WriteRecord(CNeltFileRecord *record, int32 *recordNumber) {
    if (record == nullptr || !m_pRecordFile)
        return FALSE;
    const int32 number = m_pRecordFile->WriteRecord(record);
    if (recordNumber != nullptr)
        *recordNumber = number;
    return TRUE;
}

BOOL CExporter::WriteTagOnlyRecord(uint32 tag, int32 *recordNumber) {
    if (!m_pRecordFile)
        return FALSE;
    CNeltFileRecord record(tag, 0);
    record.Prepare(FALSE);
    return WriteRecord(&record, recordNumber);
}

BOOL CExporter::WriteFramedRecords(const void *records, uint32 size, uint32 count,
                                   int32 *recordNumber) {
    if (!m_pRecordFile)
        return FALSE;
    const int32 number = m_pRecordFile->WriteFramedRecords(records, size, count);
    if (recordNumber != nullptr)
        *recordNumber = number;
    return TRUE;
}

BOOL CExporter::GetMemoryBlock(void **data, int32 *size) {
    if (data == nullptr || size == nullptr || !m_pMemoryDestination)
        return FALSE;
    uint32 blockSize = 0;
    if (!m_pMemoryDestination->BlockInfo(data, &blockSize))
        return FALSE;
    *size = int32(blockSize);
    return TRUE;
}

BOOL CExporter::DestinationHealthy() {
    VkFile *destination = nullptr;
    if (m_pDiskDestination)
        destination = m_pDiskDestination.get();
    else if (m_pMemoryDestination)
        destination = m_pMemoryDestination.get();
    else if (m_pStreamDestination)
        destination = m_pStreamDestination.get();
    if (!m_pRecordFile || destination == nullptr)
        return FALSE;
    // A failed write leaves the destination failed until it is closed. Flushing here makes
    // the final write part of the answer and leaves the close nothing to write.
    destination->FlushOutput();
    return !destination->HasFailed();
}

CNelExport *CreateExporter() {
    return new (std::nothrow) CExporter;
}
