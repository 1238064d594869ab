// The check opens the template as a disk file, as the importer does, and reads it record by
// record with the standard handlers; an observer tells whether the failing record was read in
// full (then its handler rejected it) or the data ran out inside it.
#include "TemplateCheck.h"

#include "file/DiskFile.h"
#include "file/OpenMode.h"
#include "record/NeltFile.h"
#include "record/NeltFileRecord.h"
#include "support/PathName.h"
#include "support/StringBase.h"

namespace host {

namespace {

class RecordWatch : public CNeltFileObserver {
public:
    explicit RecordWatch(TemplateRecordVisitor *visitor) : m_pVisitor(visitor) {}
    void RecordRead(const CNeltFileRecord &) override { m_bDelivered = true; }
    void StreamedRecordHandled(uint32, uint32, int32, BOOL) override { m_bDelivered = true; }
    static int32 Accept(void *context, CNeltFileRecord *record) {
        TemplateRecordVisitor *visitor = static_cast<RecordWatch *>(context)->m_pVisitor;
        if (visitor != nullptr && record != nullptr)
            visitor->Visit(record);
        return 0;
    }

    TemplateRecordVisitor *m_pVisitor;
    bool m_bDelivered = false;
};

const uint32 kBufferSize = 1024;

// Reads the opened file to its end-of-file record, or to the record where reading fails.
TemplateCheck CheckOpened(VkFile *file, TemplateRecordVisitor *visitor) {
    TemplateCheck check;
    CNeltFile reader;
    RecordWatch watch(visitor);
    reader.SetObserver(&watch);
    if (!reader.PrepareHandlers()) {
        check.result = TemplateCheck::kUnopenable;
    } else if (!reader.OpenForReading(file)) {
        check.result = TemplateCheck::kNotNative;
    } else {
        reader.SetRecordCallback(&watch, &RecordWatch::Accept);
        while (!reader.IsEndOfFile()) {
            const int32 before = reader.SequenceCount();
            watch.m_bDelivered = false;
            if (reader.ReadNextRecord())
                continue;
            check.record = reader.SequenceCount();
            check.tag = reader.CurrentTag();
            if (check.record == before)
                check.result = TemplateCheck::kNoEndRecord;
            else if (watch.m_bDelivered || reader.CurrentSize() >= CNeltFileRecord::kFixedSizeLimit)
                check.result = TemplateCheck::kBadRecord;
            else
                check.result = TemplateCheck::kTruncated;
            break;
        }
    }
    reader.Close();
    reader.DetachFile();
    file->CloseFile();
    return check;
}

TemplateCheck Unopenable() {
    TemplateCheck check;
    check.result = TemplateCheck::kUnopenable;
    return check;
}

} // namespace

TemplateCheck CheckTemplate(const std::string &path, TemplateRecordVisitor *visitor) {
    VkDiskFile file(kBufferSize, FALSE, TRUE);
    if (!file.OpenPath(PathName(String_256(path.c_str())), kOpenReadBinary, kShareReadWrite))
        return Unopenable();
    return CheckOpened(&file, visitor);
}

std::string DescribeTemplateCheck(const TemplateCheck &check, const std::string &path) {
    const std::string number = std::to_string(check.record);
    switch (check.result) {
    case TemplateCheck::kReadable:
        return "the template " + path + " can be read";
    case TemplateCheck::kUnopenable:
        return "the template " + path + " cannot be opened";
    case TemplateCheck::kNotNative:
        return "the template " + path +
               " is not a native document (it does not begin with the NELT signature)";
    case TemplateCheck::kNoEndRecord:
        return "the template " + path + " ends without an end-of-file record (after record " +
               number + "): it is truncated";
    case TemplateCheck::kTruncated:
        return "the template " + path + " is truncated: its data ends inside record " + number +
               " (tag " + std::to_string(check.tag) + ")";
    case TemplateCheck::kBadRecord:
        return "the template " + path + " is damaged: record " + number + " (tag " +
               std::to_string(check.tag) + ") cannot be read";
    }
    return std::string();
}

} // namespace host
