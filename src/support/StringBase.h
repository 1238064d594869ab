// The engine's 8-bit text strings: StringBase keeps a zero-terminated text in storage of known
// size and never writes past it; String_256 adds inline storage so that paths and lines up to
// 513 bytes need no heap. Lengths and positions count bytes of the ANSI code page.
#pragma once

#include "platform/types.h"

// Copies at most n bytes of src and a terminator into dst (n + 1 bytes of room); a negative n
// writes nothing.
char *CopyBounded(char *dst, const char *src, int32 n);

// Appends src to dst so that dst stays within limit bytes: whole when it fits, else cut so
// the result is limit - 1 bytes long, else (no room for even one byte) not at all.
char *AppendBounded(char *dst, const char *src, int32 limit);

// True for a character that is alphanumeric but not alphabetic: a digit.
BOOL IsNumeralChar(int32 ch);

class StringBase {
public:
    // No storage: text is null until Reserve succeeds.
    StringBase() = default;
    StringBase(const StringBase &) = delete;
    virtual ~StringBase();

    // Replaces the storage by a heap block of 2n + 2 bytes holding an empty text.
    virtual BOOL Reserve(int32 n);

    StringBase &Assign(const StringBase &other);
    StringBase &Append(const char *text);
    StringBase &Append(const StringBase &other);
    StringBase &AppendChar(char c);

    StringBase &operator=(const StringBase &other) { return Assign(other); }
    StringBase &operator+=(const char *text) { return Append(text); }
    StringBase &operator+=(const StringBase &other) { return Append(other); }
    StringBase &operator+=(char c) { return AppendChar(c); }

    // out may be this string itself.
    const StringBase &CopyHead(StringBase *out, int32 n) const;
    const StringBase &CopyTail(StringBase *out, int32 n) const;

    // Removes count bytes from position on, clipped to the text.
    void Cut(int32 position, int32 count);

    // The byte at position as a signed char; 0 past the end or for a string without storage.
    int32 CharAt(int32 position) const;

    BOOL Equals(const char *text) const;

    // The text, or null when the string has no storage.
    const char *Text() const { return m_pText; }
    // Writable storage of Capacity() bytes for code that fills the text itself (reading a
    // line); it must leave a terminator within the capacity.
    char *Buffer() { return m_pText; }
    int32 Capacity() const { return m_nCapacity; }
    int32 Length() const;
    BOOL IsEmpty() const { return Length() == 0; }

protected:
    char *m_pText = nullptr;
    int32 m_nCapacity = 0;
};

class String_256 : public StringBase {
public:
    static const int32 kInlineCapacity = (256 + 1) * 2;

    String_256(const char *text = nullptr);
    String_256(const StringBase &other);
    String_256(const String_256 &other);
    ~String_256() override;

    BOOL Reserve(int32 n) override;

    String_256 &operator=(const StringBase &other);
    String_256 &operator=(const String_256 &other);

private:
    // Called before StringBase frees its storage: the inline buffer is never deleted.
    void DetachInline();

    char m_aInline[kInlineCapacity];
};
