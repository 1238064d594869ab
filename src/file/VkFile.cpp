// The defaults of the file interface: state answers derived from AtEnd, the single-character
// and text forms in terms of the basic operations, and the routing of raised errors.
#include "file/VkFile.h"

#include "file/FileErrors.h"
#include "support/ErrorState.h"

VkFile::VkFile(BOOL primary, BOOL secondary)
    : m_bPrimaryOption(primary), m_bSecondaryOption(secondary), m_bCompressing(FALSE),
      m_eCompressionStatus(SectionStatus::kRunning) {}

VkFile::~VkFile() = default;

// The three state defaults all ask AtEnd, so by them a file that has merely been read to its end
// also counts as broken and failed; a class that keeps these apart overrides them.
BOOL VkFile::IsHealthy() {
    return !AtEnd();
}

BOOL VkFile::IsBroken() {
    return AtEnd();
}

BOOL VkFile::HasFailed() {
    return AtEnd();
}

VkFile &VkFile::FlushOutput() {
    return *this;
}

VkFile &VkFile::FetchChar(char &ch) {
    return ReadChar(ch);
}

// Goes through WriteBytes with a count of one, not through WriteChar, so whatever an override of
// WriteChar does is not applied here.
VkFile &VkFile::StoreChar(const char &ch) {
    return WriteBytes(&ch, 1);
}

VkFile &VkFile::FetchLine(StringBase *text) {
    return ReadLine(text);
}

VkFile &VkFile::StoreText(const StringBase &text) {
    return WriteText(text, 0);
}

BOOL VkFile::SetPrimaryOption(BOOL on) {
    const BOOL old = m_bPrimaryOption;
    m_bPrimaryOption = on;
    return old;
}

BOOL VkFile::SetSecondaryOption(BOOL on) {
    const BOOL old = m_bSecondaryOption;
    m_bSecondaryOption = on;
    return old;
}

BOOL VkFile::PrimaryOption() {
    return m_bPrimaryOption;
}

BOOL VkFile::SecondaryOption() {
    return m_bSecondaryOption;
}

// The error is recorded first and the file broken last, whichever case is taken. Both report
// functions are virtual, so a derived class can change what its cases record, while other numbers
// go straight to SetError.
void VkFile::RaiseError(uint32 errorNumber) {
    switch (errorNumber) {
    case kErrorCompressionFault:
    case kErrorDecodeFailed:
    case kErrorEncodeFailed:
        ReportFault(errorNumber);
        break;
    case kErrorStreamRead:
    case kErrorStreamWrite:
    case kErrorOpenFailed:
        ReportSystemError(errorNumber);
        break;
    default:
        SetError(errorNumber, 0);
        break;
    }
    MarkBroken();
}

void VkFile::RaiseErrorText(uint32 errorNumber, const char *text) {
    SetError(errorNumber, text, 0);
    MarkBroken();
}

BOOL VkFile::DescribeName(StringBase *) {
    return FALSE;
}

PathName VkFile::FilePath() {
    return PathName();
}

BOOL VkFile::ReportSystemError(uint32 errorNumber) {
    SetError(errorNumber, nullptr, 0);
    return TRUE;
}

BOOL VkFile::ReportFault(uint32 errorNumber) {
    SetError(errorNumber, nullptr, 0);
    return TRUE;
}

BOOL VkFile::IsCompressing() {
    return m_bCompressing;
}

BOOL VkFile::SetCompressed(BOOL on) {
    // Set before the section begins, because BeginCompressedSection may clear it: set afterwards,
    // the flag would read TRUE for a section that is not compressed. When switching off, it is
    // already FALSE while EndCompressedSection runs.
    m_bCompressing = on;
    if (!on)
        return EndCompressedSection();
    // A section that turns out not to be compressed clears the flag itself and still
    // succeeds.
    const BOOL begun = BeginCompressedSection();
    if (!begun)
        m_bCompressing = FALSE;
    return begun;
}
