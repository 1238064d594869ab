// Well-formedness rules that pugixml leaves unchecked and the platform's DOM enforces: one
// document element, no text beside it, resolvable references, unique attributes, declared
// namespace prefixes and the reserved forms of comments and processing instructions.
#pragma once

#include <pugixml.hpp>

#include <string>

namespace platform {
namespace xml {

// True when a document parsed as a fragment, with references left unresolved, is a whole,
// well-formed XML document.
bool IsWellFormed(const pugi::xml_document &document);

// Resolves the character and predefined entity references of raw text (an attribute value
// or a text). False when a reference is malformed, unknown or names a character XML does not
// allow, or when an ampersand stands alone.
bool ResolveReferences(const char *raw, std::string *text);

} // namespace xml
} // namespace platform
