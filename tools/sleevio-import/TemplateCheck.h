// Reads a template through the engine's importer, as an import reads it and with the same
// limits, to tell in words why it cannot be imported: not a native document, or where and why
// reading stops. Only after a failed import, or to list templates: an import itself reads its
// template once, in the module.
#pragma once

#include "CommandLine.h"
#include "platform/types.h"
#include "record/ReadLimits.h"

#include <string>

class CNeltFileRecord;

namespace host {

struct TemplateCheck {
    enum Result {
        kReadable,    // read to its end-of-file record
        kUnopenable,  // the file cannot be opened or read (an I/O error)
        kNotNative,   // it does not begin with the signature of a native document
        kNoEndRecord, // the data ends after record `record` without an end-of-file record
        kTruncated,   // the data ends inside record `record`
        kBadRecord,   // record `record` cannot be read (its handler rejects it)
        kRecordLimit, // record `record`'s body is larger than the record limit
        kRatioLimit,  // by record `record` the sections unpacked more than the ratio limit
    };
    Result result = kReadable;
    int32 record = 0;
    uint32 tag = 0;
    uint32 size = 0;
    std::string reason; // kUnopenable: the system's reason, or that it is no regular file
};

// Sees each content record of the template as the engine delivers it (compressed sections
// read through), for a reader that wants more than whether it reads.
class TemplateRecordVisitor {
public:
    virtual ~TemplateRecordVisitor() = default;
    virtual void Visit(CNeltFileRecord *record) = 0;
};

// The limits of an import as the engine's reading takes them (and the module, through the
// host's settings).
RecordReadLimits ReadLimitsOf(const ImportLimits &limits);

// The template at an ANSI path, read by the importer with the import's limits: a record body
// or unpacked sections past them stop the reading where they stop the module's.
TemplateCheck CheckTemplate(const std::string &path, const ImportLimits &limits,
                            TemplateRecordVisitor *visitor = nullptr);

// The plain-words reason for a result other than kReadable, naming the template (and the
// option that raises a limit).
std::string DescribeTemplateCheck(const TemplateCheck &check, const std::string &path,
                                  const ImportLimits &limits);
// The same reason for a line that already names the template: "cannot be read: " and the
// system's reason, or what is wrong with the template ("cannot be read: it is truncated: ...").
std::string TemplateCheckReason(const TemplateCheck &check, const ImportLimits &limits);

} // namespace host
