// The record file reader and writer: signature, record framing, dispatch by tag (subtree
// stripper, tag map, handler list, default handler, in that order) and the compressed
// sections switched by the compression handler.
#include "record/NeltFile.h"

#include "file/PlainStreamFile.h"
#include "file/StreamFile.h"
#include "file/VkFile.h"
#include "record/CompressionRecordHandler.h"
#include "record/GeneralRecordHandler.h"
#include "record/InternalErrors.h"
#include "record/NeltFileRecord.h"
#include "record/StandardDefaultRecordHandler.h"
#include "record/StripSubTreeRecordHandler.h"
#include "record/TagLists.h"
#include "record/TagMap.h"
#include "support/ErrorState.h"

#include <cstring>
#include <new>
#include <unordered_set>

namespace {

// Binds a handler to the reader and prepares it for reading.
BOOL BindAndPrepare(CNeltFileRecordHandler *handler, CNeltFile *reader) {
    return handler->BindReader(reader) && handler->PrepareToRead();
}

// Lists do not own their items: they are deleted before the list.
template <class TList> void DeleteList(std::unique_ptr<TList> &list) {
    if (list) {
        list->DeleteAllItems();
        list.reset();
    }
}

uint32 LittleEndian32(const uint8 *bytes) {
    return uint32(bytes[0]) | uint32(bytes[1]) << 8 | uint32(bytes[2]) << 16 |
           uint32(bytes[3]) << 24;
}

} // namespace

CNeltFile::CNeltFile()
    : m_pFile(nullptr), m_pStreamFile(nullptr), m_nSequenceCount(0), m_nCurrentTag(0),
      m_nCurrentSize(0), m_pDefaultHandler(nullptr), m_pSubtreeStripper(nullptr),
      m_bEndOfFile(FALSE), m_nCompressionStartWord(0), m_pObserver(nullptr) {}

CNeltFile::~CNeltFile() {
    ReleaseHandlers();
    DeleteList(m_pAtomicTags);
    DeleteList(m_pEssentialTags);
}

BOOL CNeltFile::PrepareHandlers() {
    ReleaseHandlerList();
    m_pHandlers.reset(new (std::nothrow) List);
    if (!m_pHandlers)
        return FALSE;
    CNeltFileRecordHandler *general = new (std::nothrow) GeneralRecordHandler;
    if (general == nullptr)
        return FALSE;
    m_pHandlers->PushBack(general);
    CNeltFileRecordHandler *compression = new (std::nothrow) CompressionRecordHandler;
    if (compression == nullptr)
        return FALSE;
    m_pHandlers->PushBack(compression);

    for (ListItem *item = m_pHandlers->Front(); item != nullptr; item = item->Next()) {
        if (!BindAndPrepare(static_cast<CNeltFileRecordHandler *>(item), this))
            return FALSE;
    }
    BuildTagMap();

    if (m_pDefaultHandler == nullptr) {
        if (!m_pOwnDefaultHandler) {
            m_pOwnDefaultHandler.reset(new (std::nothrow) StandardDefaultRecordHandler);
            if (!m_pOwnDefaultHandler)
                return FALSE;
        }
        m_pDefaultHandler = m_pOwnDefaultHandler.get();
    }
    BOOL result = BindAndPrepare(m_pDefaultHandler, this);

    if (m_pSubtreeStripper == nullptr) {
        if (!m_pOwnSubtreeStripper) {
            m_pOwnSubtreeStripper.reset(new (std::nothrow) StripSubTreeRecordHandler);
            if (!m_pOwnSubtreeStripper)
                return FALSE;
        }
        m_pSubtreeStripper = m_pOwnSubtreeStripper.get();
    }
    if (result)
        result = BindAndPrepare(m_pSubtreeStripper, this);
    return result;
}

BOOL CNeltFile::OpenForReading(VkFile *file) {
    if (file == nullptr) {
        ReportInternalErrorAt(kReaderErrorSource, kReadWithoutFile);
        return FALSE;
    }
    AttachFile(file);
    m_nSequenceCount = 0;
    uint32 word = 0;
    if (!ReadUInt32(&word) || word != kSignatureWord1)
        return FALSE;
    return ReadUInt32(&word) && word == kSignatureWord2;
}

BOOL CNeltFile::OpenForWriting(VkFile *file) {
    if (file == nullptr) {
        ReportInternalErrorAt(kReaderErrorSource, kWriteWithoutFile);
        return FALSE;
    }
    AttachFile(file);
    m_nSequenceCount = 0;
    const BOOL first = WriteUInt32(kSignatureWord1);
    const BOOL second = WriteUInt32(kSignatureWord2);
    return first && second;
}

void CNeltFile::SetRecordCallback(void *context, RecordCallback callback) {
    if (m_pOwnDefaultHandler)
        m_pOwnDefaultHandler->SetCallback(context, callback);
}

// Inline: the copy run asks it of every record it walks.
inline CNeltFileRecordHandler *CNeltFile::ListedHandler(uint32 tag) const {
    // The list's handlers are the two PrepareHandlers makes, which claim exactly the tags they
    // list, and the map is built from those lists: a tag the map lacks, no handler of the list
    // claims. Only without a map is the list asked.
    return m_pTagMap ? m_pTagMap->Lookup(tag) : FindHandlerInList(tag);
}

BOOL CNeltFile::ReadNextRecord() {
    m_eLastFailure = RecordReadFailure::kNone;
    if (m_pFile == nullptr) {
        ReportInternalErrorAt(kReaderErrorSource, kNextRecordWithoutFile);
        return FALSE;
    }
    if (m_copy.copies != nullptr && m_copy.take != nullptr)
        CopyBufferedRecords();
    if (!ReadRecordHeader())
        return Failed(RecordReadFailure::kHeader);
    CNeltFileRecordHandler *handler = FindHandler(m_nCurrentTag);
    if (handler == nullptr)
        return SkipBody(m_nCurrentSize) || Failed(RecordReadFailure::kBody);
    const BOOL observed = m_pObserver != nullptr && handler != m_pDefaultHandler;

    if (handler->IsStreamed(m_nCurrentTag)) {
        const uint32 tag = m_nCurrentTag;
        const uint32 size = m_nCurrentSize;
        const int32 number = m_nSequenceCount;
        const BOOL result = handler->HandleStreamedRecord(this, tag, size, number);
        if (observed)
            m_pObserver->StreamedRecordHandled(tag, size, number, result);
        return result || Failed(RecordReadFailure::kHandler);
    }

    std::unique_ptr<MorvaneFileRecord> record(ReadRecordBody());
    if (!record)
        return Failed(RecordReadFailure::kBody);
    if (observed)
        m_pObserver->RecordRead(*record);
    const BOOL result = handler->HandleRecord(record.get());
    m_pSpareRecord = std::move(record);
    return result || Failed(RecordReadFailure::kHandler);
}

void CNeltFile::CopyBufferedRecords() {
    // Only the own default handler calls the callback the copy stands in for.
    CNeltFileRecordHandler *const callbackHandler = m_pOwnDefaultHandler.get();
    if (callbackHandler == nullptr || m_pDefaultHandler != callbackHandler ||
        m_pStreamFile == nullptr)
        return;
    // No handler runs inside a run, so the own subtree stripper, not stripping at its start,
    // claims none of its records (another stripper may claim what it likes): each record's
    // handler is then the one its tag is listed with, or the default handler.
    StripSubTreeRecordHandler *const stripper = m_pSubtreeStripper;
    if (stripper != nullptr && (stripper != m_pOwnSubtreeStripper.get() || stripper->IsStripping()))
        return;
    const uint8 *bytes = nullptr;
    const uint32 buffered = m_pStreamFile->BufferedBytes(&bytes, kCopyRunLimit - 1);
    uint32 length = 0;
    uint32 count = 0;
    // Each record as ReadNextRecord would take it: counted, within the record limit, and
    // handled by the default handler.
    while (buffered - length >= 8) {
        const uint8 *const header = bytes + length;
        const uint32 tag = LittleEndian32(header);
        const uint32 size = LittleEndian32(header + 4);
        if (size > buffered - length - 8 || !WithinRecordLimit(size))
            break;
        CNeltFileRecordHandler *const listed = ListedHandler(tag);
        if ((listed != nullptr && listed != callbackHandler) ||
            !m_copy.copies(m_copy.context, tag, header + 8, size, m_nSequenceCount + 1))
            break;
        ++m_nSequenceCount;
        m_nCurrentTag = tag;
        m_nCurrentSize = size;
        length += 8 + size;
        ++count;
    }
    if (count == 0)
        return;
    m_copy.take(m_copy.context, bytes, length, count);
    m_pStreamFile->SkipBuffered(length);
}

BOOL CNeltFile::Failed(RecordReadFailure failure) {
    m_eLastFailure = failure;
    return FALSE;
}

MorvaneFileRecord *CNeltFile::ReadRecordBody() {
    const uint32 size = m_nCurrentSize;
    // An open-ended size cannot describe a record read from a file, and a fixed one from
    // 2^31 on can never be held: both fail before anything is allocated or read.
    if (size == CNeltFileRecord::kOpenEnded || size >= CNeltFileRecord::kFixedSizeLimit ||
        !WithinRecordLimit(size))
        return nullptr;
    uint32 room = size < kFirstBodyStep ? size : kFirstBodyStep;
    std::unique_ptr<MorvaneFileRecord> record = std::move(m_pSpareRecord);
    if (record) {
        if (!record->RenewForFill(m_nCurrentTag, room))
            return nullptr;
        record->SetOrigin(0, 0);
    } else {
        record.reset(new (std::nothrow) MorvaneFileRecord(m_nCurrentTag, room));
        if (!record || !record->Prepare(FALSE))
            return nullptr;
    }
    record->SetSequenceNumber(m_nSequenceCount);
    // The body grows only once the bytes already read have filled it, so a size field that
    // claims more than the data holds costs at most twice the data that is there.
    uint32 filled = 0;
    while (filled < size) {
        if (filled == room) {
            room = size - room < room ? size : room * 2;
            if (!record->GrowBody(room))
                return nullptr;
        }
        if (record->Body() == nullptr || !ReadBytes(record->Body() + filled, room - filled))
            return nullptr;
        filled = room;
    }
    return record.release();
}

BOOL CNeltFile::SkipBody(uint32 size) {
    if (!WithinRecordLimit(size))
        return FALSE;
    uint8 scratch = 0;
    for (uint32 i = 0; i < size; ++i) {
        if (!ReadByte(&scratch))
            return FALSE;
    }
    return TRUE;
}

int32 CNeltFile::WriteRecord(CNeltFileRecord *record) {
    if (record == nullptr) {
        ReportInternalErrorAt(kReaderErrorSource, kWriteRecordWithoutRecord);
        return 0;
    }
    const uint32 size = record->BodySize();
    const uint32 tag = record->Tag();
    // The tag and the size, little-endian, and a small body behind them, in one write: the
    // file takes the same bytes in the same order as from three writes.
    uint8 framed[kSmallRecordSize];
    const uint8 header[8] = {uint8(tag),  uint8(tag >> 8),  uint8(tag >> 16),  uint8(tag >> 24),
                             uint8(size), uint8(size >> 8), uint8(size >> 16), uint8(size >> 24)};
    const uint8 *body = record->Body();
    BOOL written = FALSE;
    if (body != nullptr && size <= sizeof framed - sizeof header) {
        std::memcpy(framed, header, sizeof header);
        std::memcpy(framed + sizeof header, body, size);
        written = WriteBytes(framed, sizeof header + size);
    } else {
        written = WriteBytes(header, sizeof header) && WriteBytes(body, size);
    }
    ++m_nSequenceCount;
    return written ? m_nSequenceCount : 0;
}

int32 CNeltFile::WriteFramedRecords(const void *records, uint32 size, uint32 count) {
    const BOOL written = WriteBytes(records, size);
    m_nSequenceCount += int32(count);
    return written ? m_nSequenceCount : 0;
}

int32 CNeltFile::Position() {
    if (m_pFile == nullptr) {
        ReportInternalErrorAt(kReaderErrorSource, kPositionWithoutFile);
        return 0;
    }
    return m_pFile->WritePosition();
}

BOOL CNeltFile::SetCompression(BOOL on) {
    if (m_pFile == nullptr) {
        ReportInternalErrorAt(kReaderErrorSource, kCompressionWithoutFile);
        return FALSE;
    }
    if (on) {
        // The start record's 4-byte body; its value means nothing to the reader.
        m_nCompressionStartWord = 0;
        ReadUInt32(&m_nCompressionStartWord);
        return m_pFile->SetCompressed(TRUE);
    }
    const BOOL result = m_pFile->SetCompressed(FALSE);
    m_pFile->ClearState();
    return result;
}

BOOL CNeltFile::Close() {
    ReleaseHandlers();
    return TRUE;
}

void CNeltFile::ReleaseHandlers() {
    m_pOwnDefaultHandler.reset();
    m_pOwnSubtreeStripper.reset();
    m_pTagMap.reset();
    ReleaseHandlerList();
    m_pDefaultHandler = nullptr;
    m_pSubtreeStripper = nullptr;
}

void CNeltFile::ReleaseHandlerList() {
    DeleteList(m_pHandlers);
}

void CNeltFile::SetDefaultHandler(CNeltFileRecordHandler *handler) {
    m_pDefaultHandler = handler != nullptr ? handler : m_pOwnDefaultHandler.get();
}

void CNeltFile::SetSubtreeStripper(StripSubTreeRecordHandler *stripper) {
    m_pSubtreeStripper = stripper != nullptr ? stripper : m_pOwnSubtreeStripper.get();
}

CNeltFileRecordHandler *CNeltFile::FindHandler(uint32 tag) {
    if (m_pSubtreeStripper != nullptr && m_pSubtreeStripper->ClaimsTag(tag))
        return m_pSubtreeStripper;
    CNeltFileRecordHandler *handler = ListedHandler(tag);
    return handler != nullptr ? handler : m_pDefaultHandler;
}

void CNeltFile::BuildTagMap() {
    m_pTagMap.reset(new (std::nothrow) CNeltFileMapTagToHandler);
    if (!m_pTagMap || !m_pHandlers)
        return;
    for (ListItem *item = m_pHandlers->Front(); item != nullptr; item = item->Next()) {
        CNeltFileRecordHandler *handler = static_cast<CNeltFileRecordHandler *>(item);
        const uint32 *tags = handler->HandledTags();
        for (; tags != nullptr && *tags != kEndOfTags; ++tags)
            m_pTagMap->Add(*tags, handler);
    }
}

CNeltFileRecordHandler *CNeltFile::LookupTagMap(uint32 tag) const {
    return m_pTagMap ? m_pTagMap->Lookup(tag) : nullptr;
}

CNeltFileRecordHandler *CNeltFile::FindHandlerInList(uint32 tag) const {
    if (!m_pHandlers)
        return nullptr;
    for (ListItem *item = m_pHandlers->Front(); item != nullptr; item = item->Next()) {
        CNeltFileRecordHandler *handler = static_cast<CNeltFileRecordHandler *>(item);
        if (handler->ClaimsTag(tag))
            return handler;
    }
    return nullptr;
}

namespace {

// Hands item to the list (created first if needed) unless its tag is listed already: what a
// tag list answers does not change when a tag repeats, and a list that repeats one tag
// millions of times must not cost an item each.
template <class TagList, class TagItem>
BOOL AddDistinctTag(std::unique_ptr<TagList> *list, std::unordered_set<uint32> *listed,
                    TagItem *item) {
    if (item == nullptr)
        return FALSE;
    if (!*list)
        list->reset(new (std::nothrow) TagList);
    const uint32 tag = item->Tag();
    bool added = false;
    try {
        added = *list && listed->insert(tag).second;
    } catch (const std::bad_alloc &) {
        added = false;
    }
    if (!added) {
        delete item;
        // A repeat is stored already; anything else is a failure.
        return *list && listed->count(tag) != 0;
    }
    (*list)->PushBack(item);
    return TRUE;
}

} // namespace

BOOL CNeltFile::AddAtomicTag(AtomicTagListItem *item) {
    return AddDistinctTag(&m_pAtomicTags, &m_atomicTagsListed, item);
}

BOOL CNeltFile::AddEssentialTag(EssentialTagListItem *item) {
    return AddDistinctTag(&m_pEssentialTags, &m_essentialTagsListed, item);
}

BOOL CNeltFile::ReadRecordHeader() {
    uint8 bytes[8];
    // Both fields in one read when they are sure to arrive; otherwise one by one, so that a
    // header cut short still leaves its tag.
    if (m_pStreamFile != nullptr && m_pStreamFile->TakeBuffered(bytes, sizeof bytes)) {
        m_nCurrentTag = LittleEndian32(bytes);
        m_nCurrentSize = LittleEndian32(bytes + 4);
    } else if (!ReadUInt32(&m_nCurrentTag) || !ReadUInt32(&m_nCurrentSize)) {
        return FALSE;
    }
    ++m_nSequenceCount;
    return TRUE;
}

void CNeltFile::AttachFile(VkFile *file) {
    m_pFile = file;
    m_pStreamFile = AsPlainStreamFile(file);
}

BOOL CNeltFile::ReadBytes(void *buffer, uint32 count) {
    if (buffer == nullptr || m_pFile == nullptr)
        return FALSE;
    if (m_pStreamFile != nullptr)
        return m_pStreamFile->TakeBuffered(buffer, count) ||
               m_pStreamFile->ReadChecked(buffer, count);
    m_pFile->ReadBytes(buffer, count);
    if (m_pFile->HasFailed())
        return FALSE;
    return !(m_pFile->IsBroken() || m_pFile->HasFailed() || m_pFile->AtEnd());
}

BOOL CNeltFile::ReadByte(uint8 *destination) {
    if (m_pFile == nullptr) {
        ReportInternalErrorAt(kReaderErrorSource, kByteWithoutFile);
        return FALSE;
    }
    if (destination == nullptr)
        return FALSE;
    return ReadBytes(destination, 1);
}

BOOL CNeltFile::ReadUInt32(uint32 *value) {
    uint8 bytes[4];
    if (value == nullptr || !ReadBytes(bytes, 4))
        return FALSE;
    *value = LittleEndian32(bytes);
    return TRUE;
}

BOOL CNeltFile::WriteBytes(const void *buffer, uint32 count) {
    if (count != 0 && buffer == nullptr)
        return FALSE;
    if (count != 0 && m_pStreamFile != nullptr)
        m_pStreamFile->VkStreamFile::WriteBytes(buffer, count);
    else if (count != 0 && m_pFile != nullptr)
        m_pFile->WriteBytes(buffer, count);
    return TRUE;
}

BOOL CNeltFile::WriteUInt32(uint32 value) {
    const uint8 bytes[4] = {uint8(value), uint8(value >> 8), uint8(value >> 16),
                            uint8(value >> 24)};
    return WriteBytes(bytes, 4);
}
