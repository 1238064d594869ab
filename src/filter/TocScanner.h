// TocScanner: reads a project file as the C run-time's formatted input reads a file opened in
// text mode on the product's platform, so that the project's line formats give the same
// answers on every target, without fixed buffers.
#pragma once

#include "platform/types.h"

#include <cstdio>
#include <string>

class TocScanner {
public:
    // One destination of a conversion: %[ stores into text, %d into number.
    struct Target {
        std::string *text;
        int32 *number;
    };

    // file is opened for binary reading and stays the caller's. The scanner applies the text
    // mode itself: CR LF reads as LF, a lone CR stays, a byte 0x1A ends the data.
    explicit TocScanner(FILE *file) : m_pFile(file) {}
    // The same reading of a file's bytes already in memory, which stay the caller's.
    TocScanner(const char *bytes, size_t length) : m_pBytes(bytes), m_nLength(length) {}

    // Applies format at the current position as fscanf applies it and returns what fscanf
    // returns: the number of conversions stored, or -1 when the input ended before the first
    // one. The format holds white space (any run of white space, none included), literal
    // bytes, "%[^c]" (one or more bytes up to c) and "%Nd" (an optionally signed decimal of
    // at most N characters after white space). A %[ text is kept whole, however long, up to
    // its first zero byte, as a C string would end there.
    int32 Scan(const char *format, const Target *targets, int32 count);

    // True once a read has met the end of the data, as feof reports it.
    bool AtEnd() const { return m_bAtEnd; }

private:
    enum Result { kStored, kMismatch, kInputEnd };
    // No character is pushed back.
    static const int kNone = -2;

    // The next byte of the file or the bytes, or EOF; PutBack returns the byte just read.
    int ReadRaw();
    void PutBack(int c);
    int ReadTranslated();
    int Get();
    // Pushes c back for the next Get; the end of the data is not pushed back.
    void Unget(int c);
    void SkipSpace();
    Result ScanText(int stop, std::string *text);
    Result ScanNumber(int32 width, int32 *number);

    FILE *m_pFile = nullptr;
    const char *m_pBytes = nullptr;
    size_t m_nLength = 0;
    size_t m_nNext = 0;
    int m_nPending = kNone;
    bool m_bAtEnd = false;
    // The raw data ended (or met 0x1A) while looking past a CR.
    bool m_bRawEnd = false;
};
