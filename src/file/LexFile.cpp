// VkLexFile: the line reader's state, its next-line step and the bytes-read count shared by
// the concrete files.
#include "file/LexFile.h"

VkLexFile::VkLexFile(BOOL primary, BOOL secondary) : VkFile(primary, secondary) {}

VkLexFile::~VkLexFile() = default;

uint32 VkLexFile::ConsumedCount() {
    return m_nBytesRead;
}

void VkLexFile::SetLexerOption(BOOL on) {
    m_bLexerOption = on;
}

void VkLexFile::SetLineTracking(BOOL tracking, BOOL recordLineStarts) {
    m_bLineTracking = tracking;
    m_bRecordLineStarts = recordLineStarts;
}

void VkLexFile::StepToNextLine() {
    if (AtEnd()) {
        m_bLinesExhausted = TRUE;
        return;
    }
    if (m_bRecordLineStarts) {
        // The store's own position, not the tracked one.
        m_bLineTracking = FALSE;
        m_nLineStart = ReadPosition();
        m_bLineTracking = TRUE;
    } else {
        m_nLineStart = 0;
    }
    ReadLine(m_pLineText.get());
    ++m_nLineNumber;
    m_nColumn = 0;
}

void VkLexFile::ResetLineState(int32 position) {
    m_cCurrent = 0;
    m_nColumn = 0;
    if (m_pLineBuffer)
        m_pLineBuffer[0] = 0;
    m_nLineStart = position;
    m_nLineNumber = 0;
    m_nBytesRead = 0;
    m_bLinesExhausted = FALSE;
    StepToNextLine();
}
