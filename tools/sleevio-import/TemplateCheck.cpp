// The check reads the template with the engine's importer, the class the module's import reads
// it with, with the same limits; the reader's own account of its last failure and the
// importer's of the limit it stopped at give the reason.
#include "TemplateCheck.h"

#include "HostSystem.h"
#include "InputFile.h"
#include "OutputSystem.h"
#include "platform/files.h"
#include "record/Importer.h"
#include "record/NeltFile.h"
#include "record/NeltFileRecord.h"

namespace host {

namespace {

int32 Visit(void *context, CNeltFileRecord *record) {
    TemplateRecordVisitor *visitor = static_cast<TemplateRecordVisitor *>(context);
    if (visitor != nullptr && record != nullptr)
        visitor->Visit(record);
    return 0;
}

TemplateCheck::Result ResultOf(const CImporter &importer, const CNeltFile &reader) {
    switch (importer.LimitStop()) {
    case ReadLimitStop::kRecord:
        return TemplateCheck::kRecordLimit;
    case ReadLimitStop::kInflate:
        return TemplateCheck::kRatioLimit;
    case ReadLimitStop::kNone:
        break;
    }
    switch (reader.LastFailure()) {
    case RecordReadFailure::kHeader:
        return TemplateCheck::kNoEndRecord;
    case RecordReadFailure::kBody:
        // A size no record can have is damage; any other the data ran out inside.
        return reader.CurrentSize() >= CNeltFileRecord::kFixedSizeLimit ? TemplateCheck::kBadRecord
                                                                        : TemplateCheck::kTruncated;
    case RecordReadFailure::kHandler:
    case RecordReadFailure::kNone:
        break;
    }
    return TemplateCheck::kBadRecord;
}

// What is said of the template after its name.
std::string Predicate(const TemplateCheck &check, const ImportLimits &limits) {
    const std::string number = std::to_string(check.record);
    switch (check.result) {
    case TemplateCheck::kReadable:
        return "can be read";
    case TemplateCheck::kUnopenable:
        return "cannot be read" + (check.reason.empty() ? std::string() : ": " + check.reason);
    case TemplateCheck::kNotNative:
        return std::string("is ") + CNeltFile::kNotNativeText;
    case TemplateCheck::kNoEndRecord:
        return "ends without an end-of-file record (after record " + number + "): it is truncated";
    case TemplateCheck::kTruncated:
        return "is truncated: its data ends inside record " + number + " (tag " +
               std::to_string(check.tag) + ")";
    case TemplateCheck::kBadRecord:
        return "is damaged: record " + number + " (tag " + std::to_string(check.tag) +
               ") cannot be read";
    case TemplateCheck::kRecordLimit:
        return "holds a record of " + std::to_string(check.size) + " bytes (record " + number +
               "), more than the record limit of " + std::to_string(limits.record) +
               " bytes (--max-record BYTES raises it)";
    case TemplateCheck::kRatioLimit:
        return "unpacks into more than " + std::to_string(limits.ratio) +
               " times its size by record " + number +
               ", past the decompression limit (--max-ratio N raises it)";
    }
    return std::string();
}

} // namespace

RecordReadLimits ReadLimitsOf(const ImportLimits &limits) {
    RecordReadLimits read;
    read.record = limits.record;
    read.ratio = limits.ratio;
    return read;
}

TemplateCheck CheckTemplate(const std::string &path, const ImportLimits &limits,
                            TemplateRecordVisitor *visitor) {
    TemplateCheck check;
    // Looked at by the system's name before it is opened: a FIFO would block the open.
    std::string name;
    if (!platform::SystemFileName(path.c_str(), &name))
        name = path;
    if (!tools::CheckInputFile(name, &check.reason)) {
        check.result = TemplateCheck::kUnopenable;
        return check;
    }
    CImporter importer;
    importer.SetReadLimits(ReadLimitsOf(limits));
    const bool opened = importer.OpenFile(path.c_str());
    if (opened) {
        importer.SetRecordCallback(visitor, &Visit);
        if (importer.ReadAllRecords())
            return check;
    }
    if (importer.SourceReadError() != 0) {
        // Where the data stopped tells nothing about a file the system could not read.
        check.result = TemplateCheck::kUnopenable;
        check.reason = tools::SystemReason(importer.SourceReadError());
        return check;
    }
    if (!opened) {
        // The record reader exists once the file is open: then the signature was wrong.
        check.result = importer.RecordFile() != nullptr ? TemplateCheck::kNotNative
                                                        : TemplateCheck::kUnopenable;
        return check;
    }
    const CNeltFile &reader = *importer.RecordFile();
    check.result = ResultOf(importer, reader);
    check.record = reader.SequenceCount();
    check.tag = reader.CurrentTag();
    check.size = reader.CurrentSize();
    return check;
}

std::string DescribeTemplateCheck(const TemplateCheck &check, const std::string &path,
                                  const ImportLimits &limits) {
    return "the template " + path + " " + Predicate(check, limits);
}

std::string TemplateCheckReason(const TemplateCheck &check, const ImportLimits &limits) {
    const std::string predicate = Predicate(check, limits);
    return check.result == TemplateCheck::kUnopenable ? predicate
                                                      : "cannot be read: it " + predicate;
}

} // namespace host
