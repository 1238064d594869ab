// The nel text form read into a list of items: records with their bodies, raw byte runs,
// plain sections and compressed blocks. The form itself is described in docs/nel-format.md.
#pragma once

#include "platform/types.h"
#include "record/NeltFile.h"

#include <iterator>
#include <string>
#include <vector>

namespace nel {

struct Item {
    enum Kind {
        kRecord,   // a framed record: tag, size field, body
        kRaw,      // bytes written as they are, outside any record
        kPlain,    // the text of an uncompressed section and its zero byte
        kBlockEnd, // the end of a compressed block
    };
    Kind kind = kRecord;
    int line = 0;
    uint32 tag = 0;
    // The size field: the body's length unless the line forced another value.
    uint32 size = 0;
    std::vector<uint8> body;
    // A compression start record whose block of records follows, to be deflated.
    bool opensBlock = false;
};

struct Document {
    // The bytes that open the document; the standard signature unless the text gave others.
    std::vector<uint8> signature{std::begin(CNeltFile::kSignature),
                                 std::end(CNeltFile::kSignature)};
    std::vector<Item> items;
};

// Reads text (named name in messages); files named by `file` fields are found relative to
// baseDirectory. On failure error says "name:line: what is wrong".
bool ParseText(const std::string &text, const std::string &name, const std::string &baseDirectory,
               Document *document, std::string *error);

} // namespace nel
