// StringBase and String_256: bounded copies, appends and cuts on 8-bit texts. Every write is
// limited to the storage's capacity minus the terminator; overlapping sources are allowed.
#include "support/StringBase.h"

#include "platform/text.h"

#include <cstring>
#include <new>

namespace {

// A null text counts as length 0, so Length() and IsEmpty() also work on a string without storage.
int32 TextLength(const char *text) {
    return text ? static_cast<int32>(std::strlen(text)) : 0;
}

int64 Min(int64 a, int64 b) {
    return a < b ? a : b;
}

// Copies length bytes of src (which may lie inside dst) to dst and terminates it.
void CopyTerminated(char *dst, const char *src, int64 length) {
    // memmove, not memcpy: CopyHead and CopyTail may be given the string itself as out, so the two
    // ranges can overlap.
    std::memmove(dst, src, static_cast<size_t>(length));
    dst[length] = '\0';
}

} // namespace

char *CopyBounded(char *dst, const char *src, int32 n) {
    if (!dst || !src || n < 0)
        return dst;
    // Reads no further than n bytes: src need not be terminated within them.
    int32 length = 0;
    while (length < n && src[length] != '\0')
        ++length;
    CopyTerminated(dst, src, length);
    return dst;
}

char *AppendBounded(char *dst, const char *src, int32 limit) {
    if (!dst || !src)
        return dst;
    // Both lengths are taken before anything moves, because appending a string to itself
    // overwrites the terminator that ends src. With limit 9 and 5 bytes in dst, 4 more fit whole;
    // of 5 more only 3 are copied, leaving 8.
    const int64 a = TextLength(dst);
    const int64 b = TextLength(src);
    if (a + b <= limit)
        CopyTerminated(dst + a, src, b);
    else if (limit - a - 1 >= 1)
        CopyTerminated(dst + a, src, limit - a - 1);
    return dst;
}

BOOL IsNumeralChar(int32 ch) {
    return platform::IsAlphaNumericChar(ch) && !platform::IsAlphaChar(ch);
}

StringBase::~StringBase() {
    delete[] m_pText;
}

BOOL StringBase::Reserve(int32 n) {
    // The old text is gone even when the request is then refused; the null pointer keeps the
    // destructor from freeing the block twice.
    delete[] m_pText;
    m_pText = nullptr;
    // Computed in 64 bits so that a large n cannot wrap before the check: 1073741822 is the
    // largest n accepted.
    const int64 size = 2 * static_cast<int64>(n) + 2;
    // A block without room for the terminator, or beyond the int32 capacity, is refused
    // rather than wrapped.
    if (n < 0 || size > INT32_MAX) {
        m_nCapacity = 0;
        return FALSE;
    }
    m_nCapacity = static_cast<int32>(size);
    m_pText = new (std::nothrow) char[static_cast<size_t>(size)];
    if (!m_pText)
        return FALSE;
    m_pText[0] = '\0';
    return TRUE;
}

StringBase &StringBase::Assign(const StringBase &other) {
    // The storage never grows here: a longer text is cut to the capacity, and a source without
    // storage leaves this text as it was.
    if (m_pText && other.m_pText)
        CopyBounded(m_pText, other.m_pText, m_nCapacity - 1);
    return *this;
}

StringBase &StringBase::Append(const char *text) {
    if (m_pText && text)
        AppendBounded(m_pText, text, m_nCapacity - 1);
    return *this;
}

StringBase &StringBase::Append(const StringBase &other) {
    return Append(other.m_pText);
}

StringBase &StringBase::AppendChar(char c) {
    const int32 length = Length();
    if (m_pText && length < m_nCapacity - 1) {
        m_pText[length] = c;
        m_pText[length + 1] = '\0';
    }
    return *this;
}

const StringBase &StringBase::CopyHead(StringBase *out, int32 n) const {
    if (!m_pText || !out || !out->m_pText || n < 0)
        return *this;
    const int64 length = Min(Min(n, Length()), out->m_nCapacity - 1);
    CopyTerminated(out->m_pText, m_pText, length);
    return *this;
}

const StringBase &StringBase::CopyTail(StringBase *out, int32 n) const {
    if (!m_pText || !out || !out->m_pText || n < 0)
        return *this;
    // The tail is chosen first and then cut at its end: for "abcdef", n = 4 and an out of capacity
    // 3, the tail is "cdef" and out receives "cd".
    const int64 tail = Min(n, Length());
    const int64 length = Min(tail, out->m_nCapacity - 1);
    CopyTerminated(out->m_pText, m_pText + Length() - tail, length);
    return *this;
}

void StringBase::Cut(int32 position, int32 count) {
    if (!m_pText)
        return;
    const int64 length = Length();
    // The removed range [position, position + count) clipped to the text; a negative count
    // removes nothing.
    const int64 from = position < 0 ? 0 : Min(position, length);
    // The sum is 64-bit, so a huge count means "to the end" instead of wrapping. A negative
    // position uses up part of the count: Cut(-1, 3) on "abcdef" removes only "ab".
    const int64 to = Min(static_cast<int64>(position) + (count < 0 ? 0 : count), length);
    if (to <= from)
        return;
    // The extra byte moves the terminator along with the rest of the text.
    std::memmove(m_pText + from, m_pText + to, static_cast<size_t>(length - to + 1));
}

int32 StringBase::CharAt(int32 position) const {
    // position == Length() is let through: it reads the terminator and so also gives 0.
    if (!m_pText || position < 0 || position > Length())
        return 0;
    return static_cast<int8>(m_pText[position]);
}

BOOL StringBase::Equals(const char *text) const {
    if (!m_pText || !text)
        return FALSE;
    return platform::MultiByteEqual(m_pText, text);
}

int32 StringBase::Length() const {
    return TextLength(m_pText);
}

String_256::String_256(const char *text) {
    m_pText = m_aInline;
    m_nCapacity = kInlineCapacity;
    // CopyBounded writes nothing for a null text, so the terminator set here is what makes the
    // default string empty.
    m_aInline[0] = '\0';
    CopyBounded(m_pText, text, m_nCapacity - 1);
}

String_256::String_256(const StringBase &other) : String_256(other.Text()) {}

// Delegating points m_pText at this object's own array, never at other's; a text beyond 513 bytes
// is cut, even if other holds it on the heap.
String_256::String_256(const String_256 &other) : String_256(other.Text()) {}

String_256::~String_256() {
    // Runs before ~StringBase, which then deletes either a heap block or null.
    DetachInline();
}

BOOL String_256::Reserve(int32 n) {
    DetachInline();
    return StringBase::Reserve(n);
}

String_256 &String_256::operator=(const StringBase &other) {
    Assign(other);
    return *this;
}

// The implicit copy assignment would also copy m_aInline over the text just assigned, and that
// array is stale once other has moved to the heap.
String_256 &String_256::operator=(const String_256 &other) {
    Assign(other);
    return *this;
}

void String_256::DetachInline() {
    if (m_pText == m_aInline)
        m_pText = nullptr;
}
