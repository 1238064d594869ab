// PathName: the path parser (prefix, components within the 256-byte room, type search) and
// the composition of paths and leaf names. Separators are recognised byte by byte; only the
// trailing-separator test of ComposePath looks at double-byte characters.
#include "support/PathName.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "support/ErrorState.h"

#include <cctype>
#include <cstring>

namespace {

const uint32 kErrorBadPath = 29700;
// Room for the location and a component, and the limit of a network prefix component.
const int32 kComponentRoom = 256;
// Bytes stepped back from the last character looking for the type's dot.
const int32 kTypeSearchSteps = 16;

bool IsSeparator(char c) {
    return platform::IsPathSeparator(c);
}

void Clear(String_256 *s) {
    if (s->Buffer())
        s->Buffer()[0] = '\0';
}

// Appends length bytes of text to out, bounded by out's capacity.
void AppendBytes(String_256 *out, const char *text, int32 length) {
    String_256 part;
    CopyBounded(part.Buffer(), text, length < part.Capacity() - 1 ? length : part.Capacity() - 1);
    out->Append(part);
}

bool IsDeviceName(const char *text, int32 length) {
    if (platform::IsDosDeviceName(text))
        return true;
    if (length >= 4 && IsSeparator(text[0]) && IsSeparator(text[1]) && text[2] == '.' &&
        IsSeparator(text[3]))
        return true;
    char head[4] = {};
    CopyBounded(head, text, 3);
    platform::UpperCaseAnsi(head);
    if (std::strcmp(head, "LPT") != 0 && std::strcmp(head, "COM") != 0 &&
        std::strcmp(head, "NUL") != 0 && std::strcmp(head, "AUX") != 0)
        return false;
    const bool digit = length >= 4 && IsNumeralChar(static_cast<uint8>(text[3]));
    switch (length) {
    case 3:
        return true;
    case 4:
        return digit || text[3] == ':';
    case 5:
        return digit && text[4] == ':';
    default:
        return false;
    }
}

// Reads the component from cursor: up to the next separator or the end, at most room bytes.
// False when more than room bytes precede the separator or the end. *end is where it ended.
bool ReadComponent(const char *text, int32 length, int32 cursor, int32 room, int32 *end) {
    int32 at = cursor;
    while (at < length && !IsSeparator(text[at]) && at - cursor < room)
        ++at;
    *end = at;
    return at == length || IsSeparator(text[at]);
}

// The drive prefix X:\ or the network prefix \\server\share\; its length, or 0 when there
// is none.
int32 PrefixLength(const char *text, int32 length) {
    if (!IsSeparator(text[0])) {
        const bool drive = std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':' &&
                           IsSeparator(text[2]);
        return drive ? 3 : 0;
    }
    if (!IsSeparator(text[1]))
        return 0;
    int32 cursor = 2;
    for (int component = 0; component < 2; ++component) {
        int32 end = 0;
        if (!ReadComponent(text, length, cursor, kComponentRoom, &end))
            return 0;
        cursor = end < length ? end + 1 : end;
    }
    return cursor;
}

// Start of the last character, a double-byte character taken whole.
int32 LastCharStart(const char *text, int32 length) {
    int32 last = 0;
    for (int32 at = 0; at < length;) {
        last = at;
        at += platform::IsLeadByte(static_cast<uint8>(text[at])) && at + 1 < length ? 2 : 1;
    }
    return last;
}

BOOL Fail(BOOL report) {
    if (report)
        SetError(kErrorBadPath, 0);
    return FALSE;
}

} // namespace

PathName::PathName() : m_bWellFormed(FALSE) {}

PathName::PathName(const StringBase &path) : m_bWellFormed(FALSE) {
    // The parts are constructed only after the flag, so the split waits for the body.
    m_bWellFormed = SplitPath(path, &m_sLeafName, &m_sLocation, &m_sType, &m_sRoot, TRUE);
}

BOOL PathName::SplitPath(const StringBase &path, String_256 *leafName, String_256 *location,
                         String_256 *type, String_256 *root, BOOL report) const {
    if (!leafName || !location || !type || !root)
        return Fail(report);
    Clear(leafName);
    Clear(location);
    Clear(type);
    Clear(root);

    const String_256 copy(path);
    const char *text = copy.Text();
    const int32 length = copy.Length();
    if (length == 0 || IsDeviceName(text, length))
        return Fail(report);

    int32 cursor = PrefixLength(text, length);
    AppendBytes(root, text, cursor);
    AppendBytes(location, text, cursor);

    for (;;) {
        int32 room = kComponentRoom - location->Length();
        if (room < 0)
            room = 0;
        int32 end = 0;
        if (!ReadComponent(text, length, cursor, room, &end))
            return Fail(report);
        if (end == length) {
            AppendBytes(leafName, text + cursor, end - cursor);
            break;
        }
        // The separator the text used is kept, so composing gives the text back.
        AppendBytes(location, text + cursor, end - cursor + 1);
        cursor = end + 1;
    }

    int32 at = LastCharStart(text, length);
    if (IsSeparator(text[at]))
        return TRUE;
    for (int32 steps = 0;
         text[at] != '.' && !IsSeparator(text[at]) && at > 0 && steps < kTypeSearchSteps; ++steps)
        --at;
    if (text[at] == '.') {
        type->Append(text + at + 1);
        const int32 leafLength = leafName->Length();
        const int32 typeLength = type->Length();
        if (leafLength > typeLength)
            leafName->CopyHead(leafName, leafLength - typeLength - 1);
    }
    return TRUE;
}

BOOL PathName::IsWellFormed() const {
    return m_bWellFormed;
}

BOOL PathName::CheckPathText(const StringBase &path) const {
    String_256 leafName, location, type, root;
    return SplitPath(path, &leafName, &location, &type, &root, TRUE);
}

String_256 PathName::ComposePath(BOOL trailingBackslash) const {
    String_256 full(m_sLocation);
    full += m_sLeafName;
    if (!m_sType.IsEmpty()) {
        full += ".";
        full += m_sType;
    }
    if (trailingBackslash) {
        const char *text = full.Text();
        const int32 length = full.Length();
        // A separator byte that is the trail byte of a double-byte character is no separator.
        const bool endsWithSeparator =
            length > 0 && IsSeparator(text[length - 1]) &&
            !(length >= 2 && platform::IsLeadByte(static_cast<uint8>(text[length - 2])));
        if (!endsWithSeparator)
            full.AppendChar(platform::kPathSeparator);
    }
    return full;
}

String_256 PathName::ComposeLeafName(BOOL withType) const {
    String_256 name(m_sLeafName);
    if (withType && !m_sType.IsEmpty()) {
        name += ".";
        name += m_sType;
    }
    return name;
}
