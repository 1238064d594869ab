// CNeltFile: the record file reader and writer of the native format over any VkFile. Writing
// puts down the signature and one framed record after another; reading checks the signature
// and then reads one record a call, handing it to the handler its tag selects.
#pragma once

#include "platform/types.h"
#include "record/NeltFileServices.h"
#include "record/RecordCallback.h"

#include <memory>
#include <unordered_set>

class VkFile;
class VkStreamFile;
class List;
class CNeltFileRecord;
class MorvaneFileRecord;
class CNeltFileRecordHandler;
class StandardDefaultRecordHandler;
class StripSubTreeRecordHandler;
class CNeltFileMapTagToHandler;
class AtomicTagList;
class EssentialTagList;
class AtomicTagListItem;
class EssentialTagListItem;

// Sees the records that the reader's own handlers consume (file header, end of file, tag
// lists, compression start and end, stripped subtrees): the ones that never reach the
// callback. Tools use it to show a document as the reader reads it; it cannot change what
// happens to a record.
class CNeltFileObserver {
public:
    virtual ~CNeltFileObserver() = default;
    // A record read in full, just before its handler takes it.
    virtual void RecordRead(const CNeltFileRecord &record) = 0;
    // A streamed record after its handler has read what it needs; result is the handler's.
    virtual void StreamedRecordHandled(uint32 tag, uint32 size, int32 sequenceNumber,
                                       BOOL result) = 0;
};

// Where the last failed ReadNextRecord stopped.
enum class RecordReadFailure {
    kNone,    // the last read succeeded
    kHeader,  // the record header could not be read whole: the data ended before or inside it
    kBody,    // the body could not be read: the data ended inside it, or it cannot be held
    kHandler, // the record's handler rejected it (or, reading the body itself, failed)
};

class CNeltFile final : public CNeltFileServices {
public:
    // The bytes a native document begins with, fixed by the format: "NELT", A3 A3 0D 0A.
    static constexpr uint8 kSignature[8] = {'N', 'E', 'L', 'T', 0xA3, 0xA3, 0x0D, 0x0A};
    // The signature as the two little-endian words the reader compares and the writer writes.
    static constexpr uint32 kSignatureWord1 = uint32(kSignature[0]) | uint32(kSignature[1]) << 8 |
                                              uint32(kSignature[2]) << 16 |
                                              uint32(kSignature[3]) << 24;
    static constexpr uint32 kSignatureWord2 = uint32(kSignature[4]) | uint32(kSignature[5]) << 8 |
                                              uint32(kSignature[6]) << 16 |
                                              uint32(kSignature[7]) << 24;
    // Why a file OpenForReading refuses (its signature wrong or cut short) is not read, for a
    // message.
    static constexpr char kNotNativeText[] =
        "not a native document: it does not begin with the signature";
    // The file name extension of native documents: templates and the documents imported.
    static constexpr char kExtension[] = ".nel";
    // A body is read in steps that start here and double, so memory follows the data that
    // actually arrives rather than the size a record claims.
    static constexpr uint32 kFirstBodyStep = 0x10000;
    // A record of up to this many bytes, header included, is written in one piece.
    static constexpr uint32 kSmallRecordSize = 512;

    CNeltFile();
    CNeltFile(const CNeltFile &) = delete;
    CNeltFile &operator=(const CNeltFile &) = delete;
    ~CNeltFile();

    // Builds and binds the handlers and the tag map; call it before OpenForReading.
    BOOL PrepareHandlers();
    BOOL OpenForReading(VkFile *file);
    BOOL OpenForWriting(VkFile *file);
    // Forgets the file, for an owner about to delete it; later reads and writes then fail as
    // they do before an open.
    void DetachFile() { AttachFile(nullptr); }
    BOOL HasFile() const { return m_pFile != nullptr; }
    // Hands both to the own default handler, when it exists.
    void SetRecordCallback(void *context, RecordCallback callback);
    // Records the caller takes unchanged from the reader's buffer (RecordCallback.h); a copy
    // without both functions copies nothing.
    void SetRecordCopy(const RecordCopy &copy) { m_copy = copy; }
    // Reads one record and has it handled; false when the data ends inside the record, the
    // record cannot be held or its handler rejects it (LastFailure tells which). With a record
    // copy the records before it that the copy takes go first.
    BOOL ReadNextRecord();
    BOOL IsEndOfFile() const { return m_bEndOfFile; }
    // The record's sequence number when it was written, 0 when not.
    int32 WriteRecord(CNeltFileRecord *record);
    // Writes count records already framed (headers and bodies, size bytes in all, as another
    // document holds them) and counts them; the sequence number of the last, 0 when the
    // writing failed.
    int32 WriteFramedRecords(const void *records, uint32 size, uint32 count);
    // The file's write position, for progress.
    int32 Position();
    BOOL SetCompression(BOOL on) override;
    BOOL Close();
    void ReleaseHandlers();
    void ReleaseHandlerList();

    // Null selects the own default handler (or subtree stripper).
    void SetDefaultHandler(CNeltFileRecordHandler *handler);
    CNeltFileRecordHandler *DefaultHandler() const { return m_pDefaultHandler; }
    void SetSubtreeStripper(StripSubTreeRecordHandler *stripper);
    StripSubTreeRecordHandler *SubtreeStripper() const { return m_pSubtreeStripper; }

    CNeltFileRecordHandler *FindHandler(uint32 tag);
    void BuildTagMap();
    CNeltFileRecordHandler *LookupTagMap(uint32 tag) const;
    CNeltFileRecordHandler *FindHandlerInList(uint32 tag) const;
    // Take ownership of the item, creating the list first if needed; an item whose tag is
    // listed already is deleted. False (the item deleted) when the list cannot be created or
    // item is null.
    BOOL AddAtomicTag(AtomicTagListItem *item) override;
    BOOL AddEssentialTag(EssentialTagListItem *item) override;
    const AtomicTagList *AtomicTags() const { return m_pAtomicTags.get(); }
    const EssentialTagList *EssentialTags() const { return m_pEssentialTags.get(); }
    // Set by the general handler at the end-of-file record; never cleared.
    void SetEndOfFile() override { m_bEndOfFile = TRUE; }

    BOOL ReadRecordHeader();
    BOOL ReadBytes(void *buffer, uint32 count) override;
    BOOL ReadByte(uint8 *destination) override;
    BOOL ReadUInt32(uint32 *value);
    BOOL WriteBytes(const void *buffer, uint32 count);
    BOOL WriteUInt32(uint32 value);

    // Records counted so far and the header of the record being read: where reading stopped.
    int32 SequenceCount() const { return m_nSequenceCount; }
    uint32 CurrentTag() const { return m_nCurrentTag; }
    uint32 CurrentSize() const { return m_nCurrentSize; }
    // The 4-byte body of the last compression start record.
    uint32 CompressionStartWord() const { return m_nCompressionStartWord; }
    void SetObserver(CNeltFileObserver *observer) { m_pObserver = observer; }
    // Refuses to read a record body of more than bytes (0: no limit): the read of such a
    // record fails before anything of it is allocated or read. Records whose handlers read
    // their bodies themselves take what they take, whatever their size fields say.
    void SetRecordLimit(uint64 bytes) { m_nRecordLimit = bytes; }
    // The last failed read stopped at the record limit.
    BOOL RecordLimitReached() const { return m_bRecordLimitReached; }
    RecordReadFailure LastFailure() const { return m_eLastFailure; }

private:
    // A copy run ends before it reaches this many bytes, so that the writer's stream buffer
    // takes it as it takes records written one by one (larger writes may bypass it).
    static constexpr uint32 kCopyRunLimit = 0x4000;
    // The handler of the list that claims tag (found in the tag map when there is one), or
    // null: FindHandler's answer when the subtree stripper claims nothing and it is not the
    // default handler.
    CNeltFileRecordHandler *ListedHandler(uint32 tag) const;
    // Hands the records at the front of the buffer that the record copy takes to it as one
    // run (none when the first is not buffered whole or not taken).
    void CopyBufferedRecords();
    // The current record's body in a record buffer (the spare one renewed, else a new one), or
    // null when it cannot be read.
    MorvaneFileRecord *ReadRecordBody();
    BOOL SkipBody(uint32 size);
    // Notes where the read failed; always false.
    BOOL Failed(RecordReadFailure failure);
    // False, noting the stop, when a body of size bytes is past the record limit.
    BOOL WithinRecordLimit(uint32 size) {
        m_bRecordLimitReached = m_nRecordLimit != 0 && size > m_nRecordLimit;
        return !m_bRecordLimitReached;
    }
    void AttachFile(VkFile *file);

    VkFile *m_pFile; // not owned
    // m_pFile when it is a plain stream file, whose reads and writes are then called directly.
    VkStreamFile *m_pStreamFile;
    int32 m_nSequenceCount;
    uint32 m_nCurrentTag;
    uint32 m_nCurrentSize;
    std::unique_ptr<List> m_pHandlers;
    CNeltFileRecordHandler *m_pDefaultHandler; // in force; not owned
    std::unique_ptr<StandardDefaultRecordHandler> m_pOwnDefaultHandler;
    StripSubTreeRecordHandler *m_pSubtreeStripper; // in force; not owned
    std::unique_ptr<StripSubTreeRecordHandler> m_pOwnSubtreeStripper;
    BOOL m_bEndOfFile;
    std::unique_ptr<CNeltFileMapTagToHandler> m_pTagMap;
    std::unique_ptr<AtomicTagList> m_pAtomicTags;
    std::unique_ptr<EssentialTagList> m_pEssentialTags;
    // The tags in each list, so that a repeated tag is found without walking the list.
    std::unordered_set<uint32> m_atomicTagsListed;
    std::unordered_set<uint32> m_essentialTagsListed;
    uint32 m_nCompressionStartWord;
    CNeltFileObserver *m_pObserver; // not owned
    uint64 m_nRecordLimit = 0;
    BOOL m_bRecordLimitReached = FALSE;
    RecordReadFailure m_eLastFailure = RecordReadFailure::kNone;
    RecordCopy m_copy;
    // The record of the last ReadNextRecord, renewed for the next one: handlers keep no record
    // past their return, and reading needs no allocation per record.
    std::unique_ptr<MorvaneFileRecord> m_pSpareRecord;
};
