// Reads a template through the record engine as an import reads it, to tell in words why it
// cannot be imported: not a native document, or where reading stops.
#pragma once

#include "CommandLine.h"
#include "platform/types.h"

#include <string>

class CNeltFileRecord;

namespace host {

struct TemplateCheck {
    enum Result {
        kReadable,    // read to its end-of-file record
        kUnopenable,  // the file cannot be opened
        kNotNative,   // it does not begin with the signature of a native document
        kNoEndRecord, // the data ends after record `record` without an end-of-file record
        kTruncated,   // the data ends inside record `record`
        kBadRecord,   // record `record` cannot be read (its handler rejects it)
        kRecordLimit, // record `record` is larger than the record limit
        kRatioLimit,  // by record `record` the records hold more than the ratio limit allows
    };
    Result result = kReadable;
    int32 record = 0;
    uint32 tag = 0;
    uint32 size = 0;
    std::string reason; // kUnopenable: the system's reason, when it has one
};

// Sees each content record of the template as the engine delivers it (compressed sections
// read through), for a reader that wants more than whether it reads.
class TemplateRecordVisitor {
public:
    virtual ~TemplateRecordVisitor() = default;
    virtual void Visit(CNeltFileRecord *record) = 0;
};

// The template at an ANSI path, opened as the importer opens it. With limits, a record or a
// total of records past them stops the reading before the record's body is read.
TemplateCheck CheckTemplate(const std::string &path, TemplateRecordVisitor *visitor = nullptr,
                            const ImportLimits *limits = nullptr);

// The plain-words reason for a result other than kReadable, naming the template (and the
// option that raises a limit).
std::string DescribeTemplateCheck(const TemplateCheck &check, const std::string &path,
                                  const ImportLimits &limits = ImportLimits());

} // namespace host
