// The check opens the template as a disk file, as the importer does, and reads it record by
// record with the standard handlers; an observer tells whether the failing record was read in
// full (then its handler rejected it) or the data ran out inside it.
#include "TemplateCheck.h"

#include "HostSystem.h"
#include "InputFile.h"
#include "file/DiskFile.h"
#include "file/OpenMode.h"
#include "platform/files.h"
#include "record/NeltFile.h"
#include "record/NeltFileRecord.h"
#include "support/PathName.h"
#include "support/StringBase.h"

#include <algorithm>
#include <filesystem>

namespace host {

namespace {

class RecordWatch : public CNeltFileObserver {
public:
    RecordWatch(TemplateRecordVisitor *visitor, const ImportLimits *limits, uint64 fileSize)
        : m_pVisitor(visitor), m_pLimits(limits), m_nFileSize(fileSize) {}
    void RecordRead(const CNeltFileRecord &) override { m_bDelivered = true; }
    void StreamedRecordHandled(uint32, uint32, int32, BOOL) override { m_bDelivered = true; }
    // Sizes are added up as the headers claim them, so a compressed section that unpacks
    // into far more than the file holds is stopped before its records are read.
    BOOL HeaderRead(uint32, uint32 size, int32) override {
        if (m_pLimits == nullptr)
            return TRUE;
        m_nTotal += 8 + uint64(size);
        if (size > m_pLimits->record)
            m_limit = TemplateCheck::kRecordLimit;
        else if (PastRatio())
            m_limit = TemplateCheck::kRatioLimit;
        return m_limit == TemplateCheck::kReadable;
    }
    static int32 Accept(void *context, CNeltFileRecord *record) {
        TemplateRecordVisitor *visitor = static_cast<RecordWatch *>(context)->m_pVisitor;
        if (visitor != nullptr && record != nullptr)
            visitor->Visit(record);
        return 0;
    }

    TemplateRecordVisitor *m_pVisitor;
    bool m_bDelivered = false;
    TemplateCheck::Result m_limit = TemplateCheck::kReadable;

private:
    // A tiny template may hold a few records of fixed size: the ratio is measured against
    // at least this many bytes.
    static constexpr uint64 kSmallestMeasure = 65536;

    // m_nTotal > ratio * measure, without the product, which a large ratio would overflow.
    bool PastRatio() const {
        const uint64 measure = std::max(m_nFileSize, kSmallestMeasure);
        const uint64 times = m_nTotal / measure;
        return times > m_pLimits->ratio || (times == m_pLimits->ratio && m_nTotal % measure != 0);
    }

    const ImportLimits *m_pLimits;
    uint64 m_nFileSize;
    uint64 m_nTotal = 0;
};

const uint32 kBufferSize = 1024;

// Reads the opened file to its end-of-file record, or to the record where reading fails.
TemplateCheck CheckOpened(VkFile *file, TemplateRecordVisitor *visitor,
                          const ImportLimits *limits = nullptr, uint64 fileSize = 0) {
    TemplateCheck check;
    CNeltFile reader;
    RecordWatch watch(visitor, limits, fileSize);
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
            check.size = reader.CurrentSize();
            if (watch.m_limit != TemplateCheck::kReadable)
                check.result = watch.m_limit;
            else if (check.record == before)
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

TemplateCheck CheckTemplate(const std::string &path, TemplateRecordVisitor *visitor,
                            const ImportLimits *limits) {
    // Looked at by the system's name before it is opened: a FIFO would block the open.
    std::string name;
    if (!platform::SystemFileName(path.c_str(), &name))
        name = path;
    std::string reason;
    if (!tools::CheckInputFile(name, &reason)) {
        TemplateCheck check = Unopenable();
        check.reason = reason;
        return check;
    }
    VkDiskFile file(kBufferSize, FALSE, TRUE);
    if (!file.OpenPath(PathName(String_256(path.c_str())), kOpenReadBinary, kShareReadWrite))
        return Unopenable();
    std::error_code failure;
    const uintmax_t size = std::filesystem::file_size(FilePath(name), failure);
    return CheckOpened(&file, visitor, limits, failure ? 0 : uint64(size));
}

std::string DescribeTemplateCheck(const TemplateCheck &check, const std::string &path,
                                  const ImportLimits &limits) {
    const std::string number = std::to_string(check.record);
    switch (check.result) {
    case TemplateCheck::kReadable:
        return "the template " + path + " can be read";
    case TemplateCheck::kUnopenable:
        return "the template " + path + " cannot be read" +
               (check.reason.empty() ? std::string() : ": " + check.reason);
    case TemplateCheck::kNotNative:
        return "the template " + path + " is " + CNeltFile::kNotNativeText;
    case TemplateCheck::kNoEndRecord:
        return "the template " + path + " ends without an end-of-file record (after record " +
               number + "): it is truncated";
    case TemplateCheck::kTruncated:
        return "the template " + path + " is truncated: its data ends inside record " + number +
               " (tag " + std::to_string(check.tag) + ")";
    case TemplateCheck::kBadRecord:
        return "the template " + path + " is damaged: record " + number + " (tag " +
               std::to_string(check.tag) + ") cannot be read";
    case TemplateCheck::kRecordLimit:
        return "the template " + path + " holds a record of " + std::to_string(check.size) +
               " bytes (record " + number + "), more than the record limit of " +
               std::to_string(limits.record) + " bytes (--max-record BYTES raises it)";
    case TemplateCheck::kRatioLimit:
        return "the template " + path + " unpacks into more than " + std::to_string(limits.ratio) +
               " times its size by record " + number +
               ", past the decompression limit (--max-ratio N raises it)";
    }
    return std::string();
}

} // namespace host
