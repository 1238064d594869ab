// The project file scanner: the text-mode translation of the C run-time's file reading and
// the directives of its formatted input that the project's line formats use, with the same
// results, the same stopping points and the same pushback of one character.
#include "filter/TocScanner.h"

namespace {

// Ends the data of a file read in text mode.
const int kTextModeEnd = 0x1A;
// Keeps a number without a width from overflowing; the project's numbers have widths.
const int32 kMaxNumber = 100000000;

bool IsSpace(int c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}

} // namespace

int TocScanner::ReadRaw() {
    if (m_pFile != nullptr)
        return std::getc(m_pFile);
    return m_nNext < m_nLength ? static_cast<unsigned char>(m_pBytes[m_nNext++]) : EOF;
}

void TocScanner::PutBack(int c) {
    if (m_pFile != nullptr)
        std::ungetc(c, m_pFile);
    else
        --m_nNext;
}

int TocScanner::ReadTranslated() {
    if (m_bRawEnd)
        return EOF;
    const int c = ReadRaw();
    if (c == EOF || c == kTextModeEnd) {
        m_bRawEnd = true;
        return EOF;
    }
    if (c == '\r') {
        const int next = ReadRaw();
        if (next == '\n')
            return '\n';
        if (next == EOF || next == kTextModeEnd)
            m_bRawEnd = true;
        else
            PutBack(next);
    }
    return c;
}

int TocScanner::Get() {
    if (m_nPending != kNone) {
        const int c = m_nPending;
        m_nPending = kNone;
        return c;
    }
    const int c = ReadTranslated();
    if (c == EOF)
        m_bAtEnd = true;
    return c;
}

void TocScanner::Unget(int c) {
    if (c != EOF)
        m_nPending = c;
}

void TocScanner::SkipSpace() {
    int c;
    do
        c = Get();
    while (IsSpace(c));
    Unget(c);
}

TocScanner::Result TocScanner::ScanText(int stop, std::string *text) {
    int c = Get();
    if (c == EOF)
        return kInputEnd;
    if (c == stop) {
        Unget(c);
        return kMismatch;
    }
    text->clear();
    bool zeroSeen = false;
    do {
        zeroSeen = zeroSeen || c == 0;
        if (!zeroSeen)
            text->push_back(static_cast<char>(c));
        c = Get();
    } while (c != EOF && c != stop);
    Unget(c);
    return kStored;
}

TocScanner::Result TocScanner::ScanNumber(int32 width, int32 *number) {
    int c;
    do
        c = Get();
    while (IsSpace(c));
    if (c == EOF)
        return kInputEnd;
    // The sign counts against the width; as the C library does, the character after the
    // sign is read even when the width is used up, and pushed back.
    int32 remaining = width > 0 ? width : -1;
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        if (remaining > 0)
            --remaining;
        c = Get();
    }
    int32 value = 0;
    int32 digits = 0;
    while (c != EOF && remaining != 0 && IsDigit(c)) {
        if (value < kMaxNumber)
            value = value * 10 + (c - '0');
        ++digits;
        if (remaining > 0)
            --remaining;
        c = Get();
    }
    Unget(c);
    if (digits == 0)
        return kMismatch;
    *number = negative ? -value : value;
    return kStored;
}

int32 TocScanner::Scan(const char *format, const Target *targets, int32 count) {
    int32 done = 0;
    int32 next = 0;
    const char *f = format;
    while (*f != 0) {
        const int fc = static_cast<unsigned char>(*f);
        if (IsSpace(fc)) {
            SkipSpace();
            ++f;
            continue;
        }
        if (fc != '%') {
            const int c = Get();
            if (c == EOF)
                return done > 0 ? done : -1;
            if (c != fc) {
                Unget(c);
                return done;
            }
            ++f;
            continue;
        }
        ++f;
        int32 width = 0;
        while (IsDigit(*f))
            width = width * 10 + (*f++ - '0');
        if (next >= count)
            return done;
        const Target &target = targets[next++];
        Result result;
        if (f[0] == '[' && f[1] == '^' && f[2] != 0 && f[3] == ']') {
            result = ScanText(static_cast<unsigned char>(f[2]), target.text);
            f += 4;
        } else if (f[0] == 'd') {
            result = ScanNumber(width, target.number);
            f += 1;
        } else {
            return done;
        }
        if (result == kInputEnd)
            return done > 0 ? done : -1;
        if (result == kMismatch)
            return done;
        ++done;
    }
    return done;
}
