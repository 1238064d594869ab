// VkOleStream: a stream file over a COM IStream through a costream.
#include "file/OleStream.h"

#include "file/FileErrors.h"
#include "file/OpenMode.h"
#include "file/costream.h"
#include "support/ErrorState.h"

#include <new>

namespace {

const char kSourceName[] = "vkfile";
// These numbers tell OpenPath's two internal errors apart.
const int32 kLocationPathNotWellFormed = 3985;
const int32 kLocationNoStream = 3986;

} // namespace

VkOleStream::VkOleStream(IStream *stream, uint32 bufferSize, BOOL primary, BOOL secondary)
    : VkStreamFile(new (std::nothrow) costream(stream), bufferSize, primary, secondary) {
    // The nothrow allocation can give null. TakeOpenMode uses the costream without a check, so it
    // may run only after this test.
    if (IsUsable())
        TakeOpenMode();
}

VkOleStream::~VkOleStream() = default;

BOOL VkOleStream::IsExternalFile() {
    return TRUE;
}

BOOL VkOleStream::IsUsable() {
    costream *com = ComStream();
    return VkStreamFile::IsUsable() && com != nullptr && com->HasStream();
}

uint32 VkOleStream::DataSize() {
    if (!IsUsable())
        return 0;
    // STATFLAG_NONAME leaves the name out, so there is no returned string to free.
    STATSTG statistics = {};
    if (FAILED(ComStream()->StreamPointer()->Stat(&statistics, STATFLAG_NONAME)))
        return 0;
    // A size of 0x100000010 is answered as 0x10.
    return static_cast<uint32>(statistics.cbSize.QuadPart & 0xFFFFFFFFu);
}

void VkOleStream::CloseFile() {
    if (costream *com = ComStream())
        com->CloseStream();
}

BOOL VkOleStream::OpenPath(PathName path, int32 mode, int32 share) {
    if (!path.IsWellFormed()) {
        ReportInternalErrorAt(kSourceName, kLocationPathNotWellFormed);
        return FALSE;
    }
    costream *com = ComStream();
    if (!m_bHasStream || com == nullptr) {
        ReportInternalErrorAt(kSourceName, kLocationNoStream);
        return FALSE;
    }
    // Clears what an earlier failure left in the stream state before the new open is tried.
    ClearState();
    // An exclusive request, 1, is passed on as 6, read and write for others.
    if (share == kShareExclusive)
        share = kShareReadWrite;
    // Recorded before the attempt and without the added binary bit, so it holds the requested mode
    // even when opening fails.
    m_nOpenMode = mode;
    const String_256 name = path.ComposePath(FALSE);
    if (FAILED(com->OpenDocument(name.Text(), mode | kOpenBinary, share))) {
        RaiseError(kErrorOpenFailed);
        return FALSE;
    }
    return TRUE;
}

BOOL VkOleStream::AttachStream(IStream *stream) {
    costream *com = ComStream();
    if (com == nullptr || FAILED(com->AttachStream(stream)))
        return FALSE;
    // Reached only with a costream present, as TakeOpenMode needs.
    TakeOpenMode();
    return TRUE;
}

costream *VkOleStream::ComStream() {
    // The cast also gives null when there is no stream at all.
    return dynamic_cast<costream *>(m_pStream.get());
}

void VkOleStream::TakeOpenMode() {
    int32 mode = 0;
    if (ComStream()->QueryOpenMode(&mode, nullptr)) {
        m_nOpenMode = mode;
        return;
    }
    // A stream without statistics is still written: its failed query must not leave the
    // fail bit behind, which would make the stream drop every write without a word.
    ClearState();
}
