// VkLexFile: the base of every concrete file. It adds the state of a line-oriented text
// reader (line text, line start and column, line tracking) and the count of bytes read; the
// files honour that state when it is switched on, which only SetLineTracking does.
#pragma once

#include "file/VkFile.h"

#include <memory>

class VkLexFile : public VkFile {
public:
    VkLexFile(BOOL primary, BOOL secondary);
    ~VkLexFile() override;

    virtual uint32 ConsumedCount();
    virtual void SetLexerOption(BOOL on);

    // With tracking on, ReadPosition answers line start + column - 1; with recordLineStarts
    // each new line also records the position it starts at.
    void SetLineTracking(BOOL tracking, BOOL recordLineStarts);
    int32 LineNumber() const { return m_nLineNumber; }
    int32 LineStart() const { return m_nLineStart; }
    BOOL LinesExhausted() const { return m_bLinesExhausted; }

protected:
    // The next-line step: records where the next line starts and reads it into the line text.
    void StepToNextLine();
    // Forgets the current line after a seek to position, with line tracking on.
    void ResetLineState(int32 position);

    std::unique_ptr<char[]> m_pTokenBuffer;
    int32 m_nTokenSize = 0;
    int32 m_nTokenLength = 0;
    BOOL m_bLinesExhausted = FALSE;
    BOOL m_bLexerOption = FALSE;
    std::unique_ptr<StringBase> m_pLineText;
    int32 m_nLineTextCount = 0;
    std::unique_ptr<char[]> m_pLineBuffer;
    int32 m_nLineNumber = 0;
    int32 m_nColumn = 0;
    char m_cCurrent = 0;
    uint32 m_nBytesRead = 0;
    int32 m_nLineStart = 0;
    BOOL m_bRecordLineStarts = FALSE;
    BOOL m_bLineTracking = FALSE;
};
