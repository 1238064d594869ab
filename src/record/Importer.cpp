// The importer opens its source once, installs the standard handlers, checks the signature,
// and reads the whole document through the record reader; the callback sees content records.
#include "record/Importer.h"

#include "file/DiskFile.h"
#include "file/OleStream.h"
#include "file/OpenMode.h"
#include "platform/files.h"
#include "record/NeltFile.h"
#include "support/PathName.h"
#include "support/StringBase.h"

#include <limits>
#include <new>
#include <string>

// Reads a document from a disk file, a COM stream or a memory block, which is first copied to a
// temporary file and then opened as a disk file. Each open attaches a source and ends in
// OpenRecordFile, which sets up the record reader on it. Callbacks and record copies need that
// reader, so they are set between the open and ReadAllRecords. The size noted at the open is what
// GetPercentRead measures progress against.
CImporter::CImporter() : m_nTotalSize(0), m_nLastPosition(0) {}

// The record reader goes first because it works on a source owned here; each source is closed
// before it is deleted.
CImporter::~CImporter() {
    if (m_pRecordFile) {
        m_pRecordFile->Close();
        m_pRecordFile.reset();
    }
    if (m_pDiskSource) {
        m_pDiskSource->CloseFile();
        m_pDiskSource.reset();
    }
    if (m_pStreamSource) {
        m_pStreamSource->CloseFile();
        m_pStreamSource.reset();
    }
}

// Stays true after ReadAllRecords has dropped the disk source, because the record reader remains.
// An open that fails after creating its source also leaves this true, so an importer is not reused
// for a second try.
BOOL CImporter::IsOpened() const {
    return m_pRecordFile || m_pDiskSource || m_pStreamSource;
}

VkStreamFile *CImporter::Source() const {
    return m_pDiskSource ? static_cast<VkStreamFile *>(m_pDiskSource.get()) : m_pStreamSource.get();
}

// Asks the source while there is one; once ReadAllRecords has deleted the disk file, the error
// saved there answers instead.
int32 CImporter::SourceReadError() const {
    const VkStreamFile *source = Source();
    return source != nullptr ? source->ReadError() : m_nSourceReadError;
}

BOOL CImporter::OpenMemoryBlock(const void *data, int32 size) {
    // A null block is accepted only with size 0, which makes an empty copy.
    if (IsOpened() || size < 0 || (data == nullptr && size != 0))
        return FALSE;
    const std::string directory = platform::TempDirectory();
    std::string path;
    if (directory.empty() || !platform::CreateTempFile(directory, "FLI", &path))
        return FALSE;
    {
        // The inner scope ends the writing file's life before OpenFile opens the same path for
        // reading.
        VkDiskFile copy(kBufferSize, FALSE, TRUE);
        if (!copy.OpenPath(PathName(String_256(path.c_str())), kOpenWriteBinary, kShareReadWrite))
            return FALSE;
        copy.WriteBytes(data, uint32(size));
        if (copy.IsBroken())
            return FALSE;
        copy.CloseFile();
    }
    // The temporary copy stays on disk: the importer reads from it until it is destroyed.
    return OpenFile(path.c_str());
}

BOOL CImporter::OpenStream(IStream *stream) {
    if (IsOpened() || stream == nullptr)
        return FALSE;
    m_pStreamSource.reset(new (std::nothrow) VkOleStream(stream, kBufferSize, FALSE, FALSE));
    // A stream file that could not make its own standard stream does not hold the stream,
    // and closing it releases nothing.
    if (!m_pStreamSource || !m_pStreamSource->IsUsable())
        return FALSE;
    // The stream file releases one reference when it is closed; this is that reference.
    stream->AddRef();
    const uint32 size = m_pStreamSource->DataSize();
    m_nTotalSize = int32(size);
    return OpenRecordFile(m_pStreamSource.get(), size);
}

BOOL CImporter::OpenFile(const char *path) {
    if (IsOpened() || path == nullptr)
        return FALSE;
    m_pDiskSource.reset(new (std::nothrow) VkDiskFile(kBufferSize, FALSE, TRUE));
    if (!m_pDiskSource)
        return FALSE;
    if (!m_pDiskSource->OpenPath(PathName(String_256(path)), kOpenReadBinary, kShareReadWrite))
        return FALSE;
    const uint32 size = m_pDiskSource->DataSize();
    m_nTotalSize = int32(size);
    return OpenRecordFile(m_pDiskSource.get(), size);
}

BOOL CImporter::OpenRecordFile(VkStreamFile *source, uint32 size) {
    // A ratio of 0 leaves the source without an inflate limit. Limits are read only here, so they
    // must be set before the open.
    if (m_limits.ratio != 0 && !source->SetInflateLimit(InflateRoom(m_limits, size)))
        return FALSE;
    m_pRecordFile.reset(new (std::nothrow) CNeltFile);
    if (!m_pRecordFile || !m_pRecordFile->PrepareHandlers())
        return FALSE;
    // The record limit and observer are in place before OpenForReading starts on the source.
    m_pRecordFile->SetRecordLimit(m_limits.record);
    m_pRecordFile->SetObserver(m_pObserver);
    return m_pRecordFile->OpenForReading(source);
}

BOOL CImporter::SetRecordCallback(void *context, RecordCallback callback) {
    if (!m_pRecordFile)
        return FALSE;
    m_pRecordFile->SetRecordCallback(context, callback);
    return TRUE;
}

BOOL CImporter::SetRecordCopy(const RecordCopy &copy) {
    if (!m_pRecordFile)
        return FALSE;
    m_pRecordFile->SetRecordCopy(copy);
    return TRUE;
}

BOOL CImporter::ReadAllRecords() {
    if (!m_pRecordFile)
        return FALSE;
    BOOL result = TRUE;
    // Stops at the end-of-file flag or at the first record that fails; a reader already at its end
    // gives TRUE without reading.
    while (!m_pRecordFile->IsEndOfFile() && result)
        result = m_pRecordFile->ReadNextRecord();
    VkStreamFile *source = Source();
    // Worked out before the disk source is deleted, since the inflate answer comes from it. The
    // record limit wins if both were reached. kNone also covers failures that no limit caused, so
    // it does not mean success by itself.
    m_eLimitStop = result                                               ? ReadLimitStop::kNone
                   : m_pRecordFile->RecordLimitReached()                ? ReadLimitStop::kRecord
                   : source != nullptr && source->InflateLimitReached() ? ReadLimitStop::kInflate
                                                                        : ReadLimitStop::kNone;
    // Only a disk source is let go here, after its read error is saved; a stream source stays
    // attached until the importer is destroyed.
    if (m_pDiskSource) {
        m_nSourceReadError = m_pDiskSource->ReadError();
        // The reader must not keep a pointer to the file deleted here.
        m_pRecordFile->DetachFile();
        m_pDiskSource->CloseFile();
        m_pDiskSource.reset();
    }
    return result;
}

int32 CImporter::GetPercentRead() {
    // The zero check also guards the division below.
    if (m_nTotalSize == 0 || !m_pRecordFile)
        return 0;
    if (m_pRecordFile->HasFile())
        m_nLastPosition = m_pRecordFile->Position();
    // Position 1999 of 2000 gives 99.95, returned as 99. Once the reader has no file, the position
    // from the last call that still had one is used.
    const double percent = double(m_nLastPosition) / double(m_nTotalSize) * 100.0;
    // Converting a double outside the int32 range is undefined, so such values are clamped first.
    if (percent >= double(std::numeric_limits<int32>::max()))
        return std::numeric_limits<int32>::max();
    if (percent <= double(std::numeric_limits<int32>::min()))
        return std::numeric_limits<int32>::min();
    return int32(percent);
}

CNelImport *CreateImporter() {
    return new (std::nothrow) CImporter;
}

// The limits are stored before the caller gets the importer, and so before any open can read them.
CImporter *CreateImporter(const RecordReadLimits &limits) {
    CImporter *importer = new (std::nothrow) CImporter;
    if (importer != nullptr)
        importer->SetReadLimits(limits);
    return importer;
}
