// The checks that make a pugixml tree answer like the platform's DOM: a document the DOM
// would refuse to load is refused here too, so that the caller sees an empty document.
#include "platform/posix/XmlCheck.h"

#include "platform/posix/XmlSource.h"

#include "platform/types.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace platform {
namespace xml {
namespace {

// Reads a character reference's number ("#123" or "#x7B", up to the semicolon).
bool CharacterReference(const char *digits, size_t length, uint32 *code) {
    // Only a lower-case x marks hexadecimal, so "#X7B" fails at its first digit.
    const bool hex = length > 0 && digits[0] == 'x';
    size_t pos = hex ? 1 : 0;
    // Without this test "&#;" and "&#x;" would pass the loop untouched and give code 0.
    if (pos == length)
        return false;
    uint32 value = 0;
    for (; pos < length; ++pos) {
        const char c = digits[pos];
        uint32 digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32>(c - '0');
        else if (hex && c >= 'a' && c <= 'f')
            digit = static_cast<uint32>(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F')
            digit = static_cast<uint32>(c - 'A' + 10);
        else
            return false;
        value = value * (hex ? 16 : 10) + digit;
        // Testing after each digit keeps the number from wrapping: value is at most 0x10FFFF
        // before the next step, and sixteen times that still fits in 32 bits, however many digits
        // follow.
        if (value > 0x10FFFF)
            return false;
    }
    *code = value;
    // A number in range can still name a forbidden character: "&#0;" and "&#xD800;" are refused
    // here.
    return IsXmlChar(value);
}

// Appends what one reference stands for. The name is the text between '&' and ';' and is not
// zero-terminated, so length alone bounds it.
bool ResolveOne(const char *name, size_t length, std::string *text) {
    static const struct {
        const char *name;
        char character;
    } kPredefined[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    if (length > 0 && name[0] == '#') {
        uint32 code;
        if (!CharacterReference(name + 1, length - 1, &code))
            return false;
        AppendUtf8(code, text);
        return true;
    }
    for (const auto &entity : kPredefined) {
        // The equal lengths keep memcmp inside both names and stop "l" or "ltx" from matching
        // "lt". Case counts: "&LT;" is unknown.
        if (std::strlen(entity.name) == length && std::memcmp(entity.name, name, length) == 0) {
            text->push_back(entity.character);
            return true;
        }
    }
    return false;
}

// Setting bit 0x20 folds the ASCII letters, so "XML" and "xMl" count as reserved too. The length
// test lets longer names such as "xml-stylesheet" through.
bool IsNameReserved(const char *name) {
    return std::strlen(name) == 3 && (name[0] | 0x20) == 'x' && (name[1] | 0x20) == 'm' &&
           (name[2] | 0x20) == 'l';
}

// The prefix of a qualified name, or an empty string when it has none.
std::string PrefixOf(const char *name) {
    const char *colon = std::strchr(name, ':');
    return colon == nullptr ? std::string() : std::string(name, colon);
}

// Namespace prefixes declared by the elements that enclose the current one.
class PrefixScope {
public:
    // Counts declarations instead of noting mere presence: when an element inside another declares
    // the same prefix again, the count goes to 2, and leaving the inner one still keeps the outer
    // declaration in force.
    void Enter(const pugi::xml_node &element) {
        for (const pugi::xml_attribute &attribute : element.attributes())
            if (std::strncmp(attribute.name(), "xmlns:", 6) == 0)
                ++m_mapDeclared[attribute.name() + 6];
    }
    // Must be called exactly once for each element entered, with its attributes unchanged, or the
    // counts drift. An entry that falls to zero stays in the map, which is why IsDeclared tests
    // the count as well.
    void Leave(const pugi::xml_node &element) {
        for (const pugi::xml_attribute &attribute : element.attributes())
            if (std::strncmp(attribute.name(), "xmlns:", 6) == 0)
                --m_mapDeclared[attribute.name() + 6];
    }
    // "xml" needs no declaration. "xmlns" is accepted for attributes alone, since it introduces
    // the declarations themselves; an element named "xmlns:a" is refused.
    bool IsDeclared(const std::string &prefix, bool forAttribute) const {
        if (prefix.empty() || prefix == "xml" || (forAttribute && prefix == "xmlns"))
            return true;
        const auto found = m_mapDeclared.find(prefix);
        return found != m_mapDeclared.end() && found->second > 0;
    }

private:
    std::unordered_map<std::string, int32> m_mapDeclared;
};

// Expects scope to hold this element's own declarations already, since a prefix may be used by the
// very element that declares it.
bool IsElementWellFormed(const pugi::xml_node &element, const PrefixScope &scope) {
    if (!scope.IsDeclared(PrefixOf(element.name()), false))
        return false;
    std::string resolved;
    // Borrowed pointers into the tree, valid because the checks leave it unmodified.
    std::vector<const char *> names;
    for (const pugi::xml_attribute &attribute : element.attributes()) {
        // The '<' is looked for in the raw value, because "&lt;" is allowed and would resolve to
        // the same character. The resolved text is discarded; only success matters here.
        if (std::strchr(attribute.value(), '<') != nullptr ||
            !ResolveReferences(attribute.value(), &resolved) ||
            !scope.IsDeclared(PrefixOf(attribute.name()), true))
            return false;
        names.push_back(attribute.name());
    }
    // Sorting by content puts equal names side by side, so one pass over neighbours finds a
    // duplicate without comparing every pair.
    std::sort(names.begin(), names.end(),
              [](const char *a, const char *b) { return std::strcmp(a, b) < 0; });
    for (size_t i = 1; i < names.size(); ++i)
        if (std::strcmp(names[i - 1], names[i]) == 0)
            return false;
    return true;
}

bool IsNodeWellFormed(const pugi::xml_node &node, const PrefixScope &scope) {
    std::string resolved;
    switch (node.type()) {
    case pugi::node_element:
        return IsElementWellFormed(node, scope);
    case pugi::node_pcdata:
        // Tested before references are resolved, so "]]&gt;" is accepted while a literal "]]>" is
        // not.
        return std::strstr(node.value(), "]]>") == nullptr &&
               ResolveReferences(node.value(), &resolved);
    case pugi::node_comment: {
        const size_t length = std::strlen(node.value());
        // A final '-' would run into the closing mark as "--->". The length test comes first so
        // that an empty comment does not index before its start.
        return std::strstr(node.value(), "--") == nullptr &&
               (length == 0 || node.value()[length - 1] != '-');
    }
    case pugi::node_pi:
        return !IsNameReserved(node.name());
    case pugi::node_cdata:
        return true;
    default:
        // Declarations and document types stand only at the top level.
        return false;
    }
}

bool IsTopLevelWellFormed(const pugi::xml_document &document) {
    int32 elements = 0;
    int32 doctypes = 0;
    for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
        switch (node.type()) {
        case pugi::node_declaration:
            // A declaration is accepted only as the very first node; even a comment ahead of it
            // refuses the document.
            if (node != document.first_child())
                return false;
            break;
        case pugi::node_doctype:
            // At most one document type, and it must come before the document element.
            if (++doctypes > 1 || elements > 0)
                return false;
            break;
        case pugi::node_element:
            ++elements;
            break;
        case pugi::node_pi:
        case pugi::node_comment:
            break;
        default:
            // Text or a CDATA section outside the document element.
            return false;
        }
    }
    // Also refuses an empty document, or one of comments alone, where the count is 0.
    return elements == 1;
}

} // namespace

// Makes a single pass and does not scan its own output again: "&amp;lt;" becomes "&lt;", not "<".
// After a failure, text keeps whatever was resolved before the bad reference.
bool ResolveReferences(const char *raw, std::string *text) {
    text->clear();
    for (const char *p = raw; *p != 0; ++p) {
        if (*p != '&') {
            text->push_back(*p);
            continue;
        }
        // In "a & b" no semicolon follows and the search fails; in "a & b;" the name found is "
        // b", which ResolveOne rejects.
        const char *end = std::strchr(p + 1, ';');
        if (end == nullptr || !ResolveOne(p + 1, static_cast<size_t>(end - p - 1), text))
            return false;
        // Stops on the semicolon; the loop's own increment steps past it.
        p = end;
    }
    return true;
}

bool IsWellFormed(const pugi::xml_document &document) {
    if (!IsTopLevelWellFormed(document))
        return false;
    // Depth-first over every node, without recursion so that a deeply nested document cannot
    // exhaust the stack.
    PrefixScope scope;
    for (pugi::xml_node top = document.first_child(); top; top = top.next_sibling()) {
        // Already checked by IsTopLevelWellFormed, and IsNodeWellFormed would refuse them.
        if (top.type() == pugi::node_declaration || top.type() == pugi::node_doctype)
            continue;
        pugi::xml_node node = top;
        while (true) {
            // An element's own declarations already apply to its name and attributes.
            const bool element = node.type() == pugi::node_element;
            if (element)
                scope.Enter(node);
            // Returning with elements still entered does no harm, as scope ends with this call.
            if (!IsNodeWellFormed(node, scope))
                return false;
            // An element with children stays entered while they are visited; the climb below
            // leaves it.
            if (element && node.first_child()) {
                node = node.first_child();
                continue;
            }
            if (element)
                scope.Leave(node);
            // Climbs from a last child, leaving each parent as its subtree ends. For
            // <a><b/><c/></a>, b is entered and left, then c, then the climb reaches a and leaves
            // it. The test against top stops the climb from going on to the document node.
            while (node != top && !node.next_sibling()) {
                node = node.parent();
                scope.Leave(node);
            }
            if (node == top)
                break;
            node = node.next_sibling();
        }
    }
    return true;
}

} // namespace xml
} // namespace platform
