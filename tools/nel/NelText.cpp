// The parser of the nel text form: one item a line, comments from '#', typed fields that
// append little-endian values, quoted strings with escapes, compressed blocks in braces.
#include "NelText.h"

#include "InputFile.h"
#include "NelFormat.h"
#include "file/CompressedSection.h"
#include "platform/paths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace nel {

namespace {

// Turns a text into a Document one line at a time and stops at the first line it cannot accept.
// Each line is cut into tokens, ParseLine picks the kind of line from its first words, and
// ParseFields appends the typed values to one byte vector in the order they stand. Two facts
// outlive a line: the line of an open compressed block, and whether a signature may still come.
// Errors travel as a false return, with the message already stored by Fail, so callers pass the
// false on without adding to it.
struct Token {
    enum Kind { kWord, kString, kOpen, kClose };
    Kind kind;
    std::string text; // a word, or a string's content with its escapes still in it
};

// The kind decides which tokens ParseFields accepts as values: words for integers, floats and hex,
// quoted strings for the others.
enum class FieldKind { kInteger, kFloat, kDouble, kHex, kBytes, kUnits, kFile };

struct FieldType {
    const char *name;
    FieldKind kind;
    // Floating types use this width too, and it must match the number of bits ParseFloat copies.
    // It is 0 where the value itself sets its length.
    int width;       // bytes of an integer
    bool isSigned;   // integers
    bool terminated; // strings: a zero byte or unit follows the text
};

// No name here starts with a digit, a sign or a dot, and none consists of hex digits alone.
// ParseFields relies on that to see where one field's values end and the next type begins; a type
// named "fade", say, would be read as data after `hex`.
const FieldType kFieldTypes[] = {
    {"u8", FieldKind::kInteger, 1, false, false},  {"u16", FieldKind::kInteger, 2, false, false},
    {"u32", FieldKind::kInteger, 4, false, false}, {"u64", FieldKind::kInteger, 8, false, false},
    {"i8", FieldKind::kInteger, 1, true, false},   {"i16", FieldKind::kInteger, 2, true, false},
    {"i32", FieldKind::kInteger, 4, true, false},  {"i64", FieldKind::kInteger, 8, true, false},
    {"float", FieldKind::kFloat, 4, false, false}, {"double", FieldKind::kDouble, 8, false, false},
    {"hex", FieldKind::kHex, 0, false, false},     {"chars", FieldKind::kBytes, 0, false, false},
    {"text", FieldKind::kBytes, 0, false, true},   {"wchars", FieldKind::kUnits, 0, false, false},
    {"wtext", FieldKind::kUnits, 0, false, true},  {"file", FieldKind::kFile, 0, false, false},
};

// The match is exact, case included. The result points into the static table and so stays valid;
// null means no such type.
const FieldType *FindFieldType(const std::string &name) {
    for (const FieldType &type : kFieldTypes) {
        if (name == type.name)
            return &type;
    }
    return nullptr;
}

// Gives 0 to 15, or -1 for a character that is no hex digit. ParseNumber uses it for decimal too
// and rejects digits that reach its base.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsHexRun(const std::string &word) {
    if (word.empty())
        return false;
    for (char c : word) {
        if (HexValue(c) < 0)
            return false;
    }
    return true;
}

// Writes the low `width` bytes, lowest first: 0x1234 with width 2 gives 34 12. Higher bytes are
// dropped without notice, so callers check the range first; a negative number in two's complement
// comes out right at each width.
void AppendLittleEndian(std::vector<uint8> *out, uint64 value, int width) {
    for (int i = 0; i < width; ++i)
        out->push_back(uint8(value >> (8 * i)));
}

// Keeps the low 16 bits only, so a code point from 0x10000 up has to be split into two units
// before the call.
void AppendUnit(std::vector<uint8> *out, uint32 unit) {
    AppendLittleEndian(out, unit, 2);
}

// Serves one text: the line counter and the block and signature state start with the object, and
// Parse does not reset them. The document and the error string belong to the caller and must
// outlive the parser.
class Parser {
public:
    Parser(const std::string &name, const std::string &baseDirectory, Document *document,
           std::string *error)
        : m_sName(name), m_sBaseDirectory(baseDirectory), m_pDocument(document), m_pError(error) {}

    bool Parse(const std::string &text);

private:
    bool Fail(const std::string &message);
    bool Tokenize(const std::string &line, std::vector<Token> *tokens);
    bool ParseLine(std::vector<Token> &tokens);
    bool ParseRecord(const std::vector<Token> &tokens, size_t at);
    bool ParsePlain(const std::vector<Token> &tokens, size_t at);
    // Fields from tokens[at] to the end (or to a final '{' when allowBlock) into body.
    bool ParseFields(const std::vector<Token> &tokens, size_t at, std::vector<uint8> *body,
                     bool *opensBlock);
    bool ParseInteger(const std::string &word, const FieldType &type, std::vector<uint8> *out,
                      bool *isNumber);
    bool ParseFloat(const std::string &word, const FieldType &type, std::vector<uint8> *out,
                    bool *isNumber);
    bool DecodeBytes(const std::string &raw, std::vector<uint8> *out);
    bool DecodeUnits(const std::string &raw, std::vector<uint8> *out);
    bool ReadFile(const std::string &path, std::vector<uint8> *out);
    bool ParseNumber(const std::string &word, uint64 *magnitude, bool *negative);

    std::string m_sName;
    std::string m_sBaseDirectory;
    Document *m_pDocument;
    std::string *m_pError;
    // Counted from 1 once Parse has taken its first line, which is what lets m_nBlockLine use 0
    // for "no block open".
    int m_nLine = 0;
    int m_nBlockLine = 0; // line of the open compressed block, 0 when none
    // Cleared by the first line that is a signature, a record, raw bytes or a plain section, so a
    // second signature is refused as well.
    bool m_bSignatureAllowed = true;
};

// Returns false so that a caller can report and leave in one statement. The position comes from
// m_nLine, which must therefore name the line at fault at the time of the call.
bool Parser::Fail(const std::string &message) {
    *m_pError = m_sName + ":" + std::to_string(m_nLine) + ": " + message;
    return false;
}

// The document is reset first, which brings back the standard signature. After a failure it holds
// the items read up to that point, so it is of use only when the result is true.
bool Parser::Parse(const std::string &text) {
    *m_pDocument = Document();
    size_t start = 0;
    while (start < text.size()) {
        // The last line needs no newline: its end is then the end of the text, and start moves
        // past it, which ends the loop.
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // Drops the carriage return of a CR LF ending; left in place it would become part of the
        // last word.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        start = end + 1;
        ++m_nLine;
        std::vector<Token> tokens;
        if (!Tokenize(line, &tokens))
            return false;
        // Blank lines and lines with only a comment give no tokens. They are skipped here, and
        // ParseLine may rely on a first token, but they still count as lines.
        if (!tokens.empty() && !ParseLine(tokens))
            return false;
    }
    if (m_nBlockLine != 0) {
        // Fail reports m_nLine, by now the last line of the text; going back to the opening line
        // points the message at the block.
        m_nLine = m_nBlockLine;
        return Fail("the compressed block opened here is not closed with '}'");
    }
    return true;
}

// Splits on the characters alone, without knowing field types. Words are never empty, and strings
// keep their escapes because their meaning depends on the field type that precedes them.
bool Parser::Tokenize(const std::string &line, std::vector<Token> *tokens) {
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '{' || c == '}') {
            tokens->push_back({c == '{' ? Token::kOpen : Token::kClose, std::string(1, c)});
            ++i;
        } else if (c == '"') {
            size_t j = i + 1;
            // A backslash takes the next character with it, so `\"` does not end the string. It
            // also means that an accepted string never ends in a lone backslash, which DecodeBytes
            // counts on. A '#' or a brace in here is plain content.
            while (j < line.size() && line[j] != '"')
                j += line[j] == '\\' ? 2 : 1;
            if (j >= line.size())
                return Fail("the string is not closed on its line");
            tokens->push_back({Token::kString, line.substr(i + 1, j - i - 1)});
            i = j + 1;
        } else if (c == '\0') {
            return Fail("a zero byte outside a string (\\0 in a string writes one)");
        } else {
            // A word runs to the next separator; a zero byte is none of them, though strchr
            // would find the terminator for it.
            size_t j = i;
            while (j < line.size() && line[j] != '\0' &&
                   std::strchr(" \t#{}\"", line[j]) == nullptr)
                ++j;
            tokens->push_back({Token::kWord, line.substr(i, j - i)});
            i = j;
        }
    }
    return true;
}

// Expects at least one token. The checks run from the special first words to the general case, so
// a line that is nothing else is read as a record.
bool Parser::ParseLine(std::vector<Token> &tokens) {
    const Token &first = tokens[0];
    if (first.kind == Token::kClose) {
        if (tokens.size() != 1)
            return Fail("'}' stands alone on its line");
        if (m_nBlockLine == 0)
            return Fail("'}' without an open compressed block");
        m_nBlockLine = 0;
        Item item;
        item.kind = Item::kBlockEnd;
        item.line = m_nLine;
        m_pDocument->items.push_back(item);
        return true;
    }
    if (first.kind != Token::kWord)
        return Fail("a line starts with a tag, 'raw', 'plain', 'signature' or '}'");
    if (first.text == "signature") {
        if (!m_bSignatureAllowed)
            return Fail("'signature' must come before every record");
        m_bSignatureAllowed = false;
        // The given bytes replace the standard signature instead of following it; `signature` with
        // no fields leaves it empty.
        m_pDocument->signature.clear();
        return ParseFields(tokens, 1, &m_pDocument->signature, nullptr);
    }
    m_bSignatureAllowed = false;
    size_t at = 0;
    if (first.text[0] == '@') {
        uint64 number = 0;
        bool negative = false;
        // The number is checked for its form only: it is neither stored nor compared with the
        // record's position. `@` alone fails because no digits follow.
        if (!ParseNumber(first.text.substr(1), &number, &negative) || negative)
            return Fail("'" + first.text + "' is not a record number such as @12");
        // Shifts the rest of the line by one token, so a record number may also stand before `raw`
        // and `plain`.
        at = 1;
        if (tokens.size() == 1 || tokens[1].kind != Token::kWord)
            return Fail("a record number is followed by a tag");
    }
    const std::string &head = tokens[at].text;
    if (head == "raw") {
        Item item;
        item.kind = Item::kRaw;
        item.line = m_nLine;
        if (!ParseFields(tokens, at + 1, &item.body, nullptr))
            return false;
        m_pDocument->items.push_back(item);
        return true;
    }
    if (head == "plain")
        return ParsePlain(tokens, at + 1);
    return ParseRecord(tokens, at);
}

bool Parser::ParseRecord(const std::vector<Token> &tokens, size_t at) {
    Item item;
    item.line = m_nLine;
    const std::string &tagWord = tokens[at].text;
    uint64 tag = 0;
    bool negative = false;
    // Names are tried before numbers, so ParseNumber sees only words that TagForName does not
    // know.
    if (!TagForName(tagWord, &item.tag)) {
        if (!ParseNumber(tagWord, &tag, &negative) || negative || tag > 0xFFFFFFFFu)
            return Fail("'" + tagWord + "' is neither a tag number nor a tag name");
        item.tag = uint32(tag);
    }
    ++at;
    bool sizeGiven = false;
    bool sizeForced = false;
    if (at < tokens.size() && tokens[at].kind == Token::kWord &&
        (tokens[at].text == "size" || tokens[at].text == "size!")) {
        // `size` states what the body should measure and is checked below; `size!` writes its
        // number whatever the body holds. With a body of 4 bytes, `size 5` is an error while
        // `size! 5` stores 5.
        sizeForced = tokens[at].text == "size!";
        uint64 size = 0;
        if (at + 1 >= tokens.size() || tokens[at + 1].kind != Token::kWord ||
            !ParseNumber(tokens[at + 1].text, &size, &negative) || negative || size > 0xFFFFFFFFu)
            return Fail("'" + tokens[at].text + "' is followed by a size from 0 to 4294967295");
        item.size = uint32(size);
        sizeGiven = true;
        at += 2;
    }
    if (!ParseFields(tokens, at, &item.body, &item.opensBlock))
        return false;
    // Has to come before the conversion to 32 bits below, which would cut a longer length without
    // notice.
    if (item.body.size() > 0xFFFFFFFFu)
        return Fail("the body is longer than a size field can say");
    if (!sizeForced) {
        if (sizeGiven && item.size != item.body.size())
            return Fail("size " + std::to_string(item.size) + " does not match the " +
                        std::to_string(item.body.size()) +
                        " bytes of the body (size! keeps a size that differs)");
        item.size = uint32(item.body.size());
    }
    // The block is noted only after the fields and the size were accepted. The line number serves
    // both as the open flag and as the place named when the block is never closed.
    if (item.opensBlock) {
        if (item.tag != kTagStartCompression)
            return Fail("only a compression start record (compress) opens a block");
        if (m_nBlockLine != 0)
            return Fail("compressed blocks do not nest (the open block starts on line " +
                        std::to_string(m_nBlockLine) + ")");
        m_nBlockLine = m_nLine;
    }
    m_pDocument->items.push_back(item);
    return true;
}

bool Parser::ParsePlain(const std::vector<Token> &tokens, size_t at) {
    const std::vector<Item> &items = m_pDocument->items;
    // The section must come right after its start record: a raw item or another record between
    // them breaks the pair. A start record that ended in '{' already has a block as its content.
    if (items.empty() || items.back().kind != Item::kRecord ||
        items.back().tag != kTagStartCompression || items.back().opensBlock)
        return Fail("'plain' directly follows a compression start record that opens no block");
    if (at + 1 != tokens.size() || tokens[at].kind != Token::kString)
        return Fail("'plain' takes one quoted text");
    Item item;
    item.kind = Item::kPlain;
    item.line = m_nLine;
    if (!DecodeBytes(tokens[at].text, &item.body))
        return false;
    // The length is tested first so that memcmp does not read past a short body.
    if (item.body.size() < kPlainSectionTextLength ||
        std::memcmp(item.body.data(), kPlainSectionText, kPlainSectionTextLength) != 0)
        return Fail(std::string("a plain section's text starts with \"") + kPlainSectionText +
                    "\"");
    // The zero byte marks the end of the section's text, so one inside, such as from `\0`, would
    // end it early.
    for (uint8 byte : item.body) {
        if (byte == 0)
            return Fail("a plain section's text holds no zero byte: one is written after it");
    }
    m_pDocument->items.push_back(item);
    return true;
}

// Appends to body without clearing it. A type word takes as many values as fit it, so `u8 1 2 u16
// 3` gives 01 02 03 00. No fields at all is valid and leaves the body as it was. Callers that pass
// null for opensBlock refuse a '{'.
bool Parser::ParseFields(const std::vector<Token> &tokens, size_t at, std::vector<uint8> *body,
                         bool *opensBlock) {
    while (at < tokens.size()) {
        const Token &token = tokens[at];
        if (token.kind == Token::kOpen) {
            if (opensBlock == nullptr || at + 1 != tokens.size())
                return Fail("'{' may only end a compression start record's line");
            *opensBlock = true;
            return true;
        }
        if (token.kind != Token::kWord)
            return Fail(token.kind == Token::kString ? "a string needs a field type before it "
                                                       "(chars, text, wchars or wtext)"
                                                     : "'}' stands alone on its line");
        const FieldType *type = FindFieldType(token.text);
        if (type == nullptr)
            return Fail("unknown field type '" + token.text + "'");
        ++at;
        int values = 0;
        while (at < tokens.size()) {
            const Token &value = tokens[at];
            // Stays false when the token is no value for this type. That is not an error yet: the
            // token may be the next type's name, which the outer loop looks up.
            bool taken = false;
            switch (type->kind) {
            case FieldKind::kInteger:
                if (value.kind == Token::kWord && !ParseInteger(value.text, *type, body, &taken))
                    return false;
                break;
            case FieldKind::kFloat:
            case FieldKind::kDouble:
                if (value.kind == Token::kWord && !ParseFloat(value.text, *type, body, &taken))
                    return false;
                break;
            case FieldKind::kHex:
                if (value.kind == Token::kWord && IsHexRun(value.text)) {
                    if (value.text.size() % 2 != 0)
                        return Fail("hex '" + value.text + "' has an odd number of digits");
                    // Each pair of digits is one byte, high digit first: `1aff` gives 1A FF. The
                    // even length checked above keeps i + 1 inside the word.
                    for (size_t i = 0; i < value.text.size(); i += 2)
                        body->push_back(
                            uint8(HexValue(value.text[i]) << 4 | HexValue(value.text[i + 1])));
                    taken = true;
                }
                break;
            case FieldKind::kBytes:
                if (value.kind == Token::kString) {
                    if (!DecodeBytes(value.text, body))
                        return false;
                    // The terminator follows each string and not the whole field: `text "a" "b"`
                    // gives 61 00 62 00.
                    if (type->terminated)
                        body->push_back(0);
                    taken = true;
                }
                break;
            case FieldKind::kUnits:
                if (value.kind == Token::kString) {
                    if (!DecodeUnits(value.text, body))
                        return false;
                    if (type->terminated)
                        AppendUnit(body, 0);
                    taken = true;
                }
                break;
            case FieldKind::kFile:
                if (value.kind == Token::kString) {
                    if (!ReadFile(value.text, body))
                        return false;
                    taken = true;
                }
                break;
            }
            // The breaks in the switch leave only the switch; this one ends the value loop, with
            // `at` still on the token that was not taken.
            if (!taken)
                break;
            ++values;
            ++at;
        }
        // A type without a value is refused, so `u8 u16 3` fails at `u8` instead of dropping it.
        if (values == 0)
            return Fail(std::string("'") + type->name + "' is followed by no value of its kind");
    }
    return true;
}

// Reads an optional minus, then decimal or 0x digits, and gives sign and magnitude apart so that
// the full 64-bit range fits. On failure magnitude is left alone. Callers set their own range and
// their own view of a minus sign.
bool Parser::ParseNumber(const std::string &word, uint64 *magnitude, bool *negative) {
    size_t i = 0;
    *negative = !word.empty() && word[0] == '-';
    if (*negative)
        ++i;
    int base = 10;
    // Needs a digit after the prefix. A bare `0x` stays decimal and then fails on its 'x'.
    if (word.size() > i + 2 && word[i] == '0' && (word[i + 1] == 'x' || word[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= word.size())
        return false;
    uint64 value = 0;
    for (; i < word.size(); ++i) {
        const int digit = HexValue(word[i]);
        if (digit < 0 || digit >= base)
            return false;
        // Tests before multiplying, since the product would wrap. With base 10 and value
        // 1844674407370955161, a 5 still fits and gives the largest uint64; a 6 lowers the limit
        // to 1844674407370955160 and is refused.
        if (value > (~uint64(0) - uint64(digit)) / uint64(base))
            return false;
        value = value * uint64(base) + uint64(digit);
    }
    *magnitude = value;
    return true;
}

// True means "no error", not "a number was read"; isNumber tells the two apart. A word that starts
// like a number must be one in full, so `12z` is an error and not the end of the values.
bool Parser::ParseInteger(const std::string &word, const FieldType &type, std::vector<uint8> *out,
                          bool *isNumber) {
    const char c = word[0];
    if (!(c == '-' || (c >= '0' && c <= '9')))
        return true; // not a value: the next field type or an error there
    uint64 magnitude = 0;
    bool negative = false;
    if (!ParseNumber(word, &magnitude, &negative))
        return Fail("'" + word + "' is not a number");
    const int bits = type.width * 8;
    // A 64-bit type needs its own case because shifting a 64-bit value by 64 is undefined.
    const uint64 unsignedMax = bits == 64 ? ~uint64(0) : (uint64(1) << bits) - 1;
    uint64 value = magnitude;
    bool fits;
    if (type.isSigned) {
        const uint64 positiveMax = unsignedMax >> 1;
        // The negative side reaches one further. For i8 positiveMax is 127, so -128 fits and -129
        // does not.
        fits = negative ? magnitude <= positiveMax + 1 : magnitude <= positiveMax;
        // Two's complement in unsigned arithmetic, which avoids overflow at the lowest value: 128
        // becomes a number whose low byte is 80, and that is the byte an i8 writes.
        if (negative)
            value = ~magnitude + 1;
    } else {
        // A minus sign is refused for unsigned types even before a zero: `u8 -0` does not fit.
        fits = !negative && magnitude <= unsignedMax;
    }
    if (!fits)
        return Fail("'" + word + "' does not fit in " + type.name);
    AppendLittleEndian(out, value, type.width);
    *isNumber = true;
    return true;
}

bool Parser::ParseFloat(const std::string &word, const FieldType &type, std::vector<uint8> *out,
                        bool *isNumber) {
    const char c = word[0];
    // A word that starts with a letter ends the values, so type names pass through, and so do
    // `inf` and `nan` without a sign.
    if (!(c == '-' || c == '+' || c == '.' || (c >= '0' && c <= '9')))
        return true;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // look like a failure.
    errno = 0;
    char *end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    if (end == word.c_str() || *end != '\0' || errno == ERANGE)
        return Fail("'" + word + "' is not a number for " + type.name);
    uint64 bits = 0;
    if (type.kind == FieldKind::kFloat) {
        // The text is read as a double and then rounded to a float. 1.5 becomes the bits 3FC00000
        // and is written as 00 00 C0 3F.
        const float narrow = float(value);
        uint32 narrowBits = 0;
        std::memcpy(&narrowBits, &narrow, 4);
        bits = narrowBits;
    } else {
        std::memcpy(&bits, &value, 8);
    }
    AppendLittleEndian(out, bits, type.width);
    *isNumber = true;
    return true;
}

// Copies bytes as they stand, so UTF-8 in the text goes through unchecked. Output is appended as
// it is decoded; after a failure part of the string is already in out.
bool Parser::DecodeBytes(const std::string &raw, std::vector<uint8> *out) {
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            out->push_back(uint8(raw[i]));
            continue;
        }
        // There is a character after the backslash, since Tokenize does not let a string end in a
        // lone one.
        const char e = raw[++i];
        switch (e) {
        case '\\':
        case '"':
            out->push_back(uint8(e));
            break;
        case 'n':
            out->push_back('\n');
            break;
        case 'r':
            out->push_back('\r');
            break;
        case 't':
            out->push_back('\t');
            break;
        case '0':
            out->push_back(0);
            break;
        case 'x':
            if (i + 2 >= raw.size() || HexValue(raw[i + 1]) < 0 || HexValue(raw[i + 2]) < 0)
                return Fail("\\x takes two hex digits");
            out->push_back(uint8(HexValue(raw[i + 1]) << 4 | HexValue(raw[i + 2])));
            i += 2;
            break;
        default:
            return Fail(std::string("unknown escape \\") + e +
                        (e == 'u' ? " in an 8-bit string (\\x gives a byte)" : ""));
        }
    }
    return true;
}

bool Parser::DecodeUnits(const std::string &raw, std::vector<uint8> *out) {
    for (size_t i = 0; i < raw.size();) {
        const uint8 c = uint8(raw[i]);
        if (c == '\\') {
            const char e = i + 1 < raw.size() ? raw[i + 1] : '\0';
            uint32 unit = 0;
            int digits = 0;
            switch (e) {
            case '\\':
            case '"':
                unit = uint8(e);
                break;
            case 'n':
                unit = '\n';
                break;
            case 'r':
                unit = '\r';
                break;
            case 't':
                unit = '\t';
                break;
            case '0':
                unit = 0;
                break;
            case 'x':
                digits = 2;
                break;
            case 'u':
                digits = 4;
                break;
            default:
                return Fail(std::string("unknown escape \\") + e);
            }
            // Steps over the backslash and the letter, so i stands on the first hex digit when the
            // escape takes digits.
            i += 2;
            if (digits != 0) {
                for (int d = 0; d < digits; ++d, ++i) {
                    const int v = i < raw.size() ? HexValue(raw[i]) : -1;
                    if (v < 0)
                        return Fail(std::string("\\") + e + " takes " + std::to_string(digits) +
                                    " hex digits");
                    unit = unit << 4 | uint32(v);
                }
            }
            AppendUnit(out, unit);
            continue;
        }
        // One character of UTF-8.
        int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // Length 0 covers a continuation byte with no lead byte before it and lead values that
        // UTF-8 does not have. The second test keeps the loop below inside the string.
        if (length == 0 || i + size_t(length) > raw.size())
            return Fail("the string is not valid UTF-8");
        // The mask removes the length marker from the lead byte. For C3 A9 it is 1F: C3 leaves 3,
        // then 3 << 6 | 29 gives E9, written as E9 00.
        uint32 cp = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const uint8 next = uint8(raw[i + k]);
            if ((next >> 6) != 2)
                return Fail("the string is not valid UTF-8");
            cp = cp << 6 | (next & 0x3F);
        }
        // The lowest code point that needs each length, indexed by length. It refuses overlong
        // forms: C0 80 decodes to 0, below 0x80 for two bytes.
        static const uint32 kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kShortest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return Fail("the string is not valid UTF-8");
        // Above 0xFFFF a character takes a surrogate pair. For 1F600 the offset is F600: its upper
        // bits give D83D and its low ten bits DE00.
        if (cp >= 0x10000) {
            AppendUnit(out, 0xD800 + ((cp - 0x10000) >> 10));
            AppendUnit(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            AppendUnit(out, cp);
        }
        i += size_t(length);
    }
    return true;
}

// The name is a quoted string with the same escapes as `chars`, so a backslash in a path is
// written twice. The content is appended to what earlier fields of the line gave.
bool Parser::ReadFile(const std::string &raw, std::vector<uint8> *out) {
    std::vector<uint8> nameBytes;
    if (!DecodeBytes(raw, &nameBytes))
        return false;
    std::string path(nameBytes.begin(), nameBytes.end());
    // A leading separator or a colon as second character, as in a drive letter, keeps the path as
    // written; other paths are joined to the base directory if there is one.
    const bool absolute = (!path.empty() && platform::IsPathSeparator(path[0])) ||
                          (path.size() > 1 && path[1] == ':');
    if (!absolute && !m_sBaseDirectory.empty())
        path = m_sBaseDirectory + platform::kPathSeparator + path;
    std::string reason;
    // The check runs before fopen, so a path it rejects is not opened. When it gave no reason, the
    // message falls back on errno from fopen.
    FILE *file = tools::CheckInputFile(path, &reason) ? std::fopen(path.c_str(), "rb") : nullptr;
    if (file == nullptr)
        return Fail("cannot open '" + path +
                    "': " + (reason.empty() ? std::strerror(errno) : reason));
    uint8 buffer[65536];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        out->insert(out->end(), buffer, buffer + count);
    // fread returns 0 both at the end and on an error, so ferror has to tell them apart, and it
    // must be asked before the file is closed.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return Fail("cannot read '" + path + "'");
    return true;
}

} // namespace

// Makes a new parser for each call, so no line count or block state carries over from one text to
// the next.
bool ParseText(const std::string &text, const std::string &name, const std::string &baseDirectory,
               Document *document, std::string *error) {
    Parser parser(name, baseDirectory, document, error);
    return parser.Parse(text);
}

} // namespace nel
