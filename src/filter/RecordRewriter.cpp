// The record rewriter: every content record of the template passes through here on its way to
// the output, where placeholder texts, track lists and pictures take the project's data and
// filler records stand in for the records the engine consumed, so that numbering stays in step.
#include "filter/AnsiText.h"
#include "filter/Filter.h"
#include "filter/PictureFile.h"
#include "filter/Placeholders.h"
#include "record/DesignTags.h"
#include "record/NeltFileRecord.h"
#include "record/RecordTags.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

// What separates one line of an expanded track list from the next: the current line ends, its
// level closes, a new text line opens beside it and its level opens.
const uint32 kLineBreak[] = {kTagLineEnd, kTagUp, kTagTextLine, kTagDown};

// Texts and picture names are compared on at most this many units.
const int32 kTextLimit = 200;
// The HRESULT form of ERROR_FILE_NOT_FOUND.
const int32 kPictureNotFound = static_cast<int32>(0x80070002u);

const char16_t kBlank[] = u" ";

// The marks are ASCII, and a text in the ANSI code page contains an ASCII mark exactly when
// its UTF-16 form does: ASCII characters keep their bytes in every ANSI code page, a mark's
// first byte '#' is never the trail byte of a double-byte character, and the conversions make
// no best-fit replacements that could turn another character into ASCII. So the test is made
// on the units, which also holds for texts the code page cannot fully represent.
bool Contains(const platform::SharedBstr &text, const char16_t *mark) {
    const BSTR units = text.Get();
    const uint32 length = text.Length();
    const std::u16string_view marks(mark);
    return length >= marks.size() &&
           std::u16string_view(platform::Units(units), length).find(marks) !=
               std::u16string_view::npos;
}

// The record becomes a text record holding exactly these units (of a BSTR or a literal, whose
// unit types may differ). Failures are not checked: the record is written with whatever a
// failed step left in it.
template <typename Unit> void PutText(CNeltFileRecord *record, const Unit *units, uint32 count) {
    record->Reset(kTagText, 2 * count);
    // The record takes uint16 units, copied over a piece at a time.
    uint16 piece[64];
    for (uint32 done = 0; done < count;) {
        const uint32 size = count - done < 64 ? count - done : 64;
        for (uint32 i = 0; i < size; ++i)
            piece[i] = static_cast<uint16>(units[done + i]);
        if (!record->PutWideChars(piece, size))
            return;
        done += size;
    }
}

void PutText(CNeltFileRecord *record, BSTR text) {
    PutText(record, text, SysStringLen(text));
}

} // namespace

Placeholder PlaceholderOf(CNeltFileRecord *record, platform::SharedBstr *text) {
    if (record->Tag() == kTagText) {
        // Both marks begin with '#': a text none of whose bytes is one is none, unread.
        if (!record->BufferHolds(static_cast<uint8>(kTrackMark[0])))
            return Placeholder::kNone;
        record->FetchWideBstr(*text, kTextLimit);
        if (Contains(*text, kTextMark))
            return Placeholder::kText;
        return Contains(*text, kTrackMark) ? Placeholder::kTrack : Placeholder::kNone;
    }
    if (record->Tag() == kTagPicture) {
        record->FetchWideBstr(*text, kTextLimit);
        return Contains(*text, kPictureMark) ? Placeholder::kPicture : Placeholder::kNone;
    }
    return Placeholder::kNone;
}

int32 CFilter::OnTemplateRecord(void *context, CNeltFileRecord *record) {
    if (context == nullptr)
        return E_FAIL;
    return static_cast<CFilter *>(context)->RewriteRecord(record);
}

BOOL CFilter::OnTemplateCopy(void *context, uint32 tag, const uint8 *body, uint32 size,
                             int32 sequenceNumber) {
    CFilter *filter = static_cast<CFilter *>(context);
    // Every mark begins with '#', whose unit holds the byte 0x23: a text or picture record
    // without that byte holds no placeholder. Fillers due go before the record, which only
    // RewriteRecord writes.
    if (filter == nullptr || !filter->m_pExporter || filter->m_nNextRecord < sequenceNumber ||
        ((tag == kTagText || tag == kTagPicture) &&
         std::memchr(body, static_cast<uint8>(kTrackMark[0]), size) != nullptr))
        return FALSE;
    ++filter->m_nNextRecord;
    return TRUE;
}

void CFilter::OnTemplateRun(void *context, const uint8 *records, uint32 size, uint32 count) {
    CFilter *filter = static_cast<CFilter *>(context);
    if (filter != nullptr && filter->m_pExporter)
        filter->m_pExporter->WriteFramedRecords(records, size, count, nullptr);
}

int32 CFilter::RewriteRecord(CNeltFileRecord *record) {
    if (record == nullptr || !m_pExporter)
        return E_FAIL;
    while (m_nNextRecord < record->SequenceNumber()) {
        CNeltFileRecord filler(kTagFiller, CNeltFileRecord::kOpenEnded);
        if (filler.Prepare(FALSE) && filler.PutUInt32(0))
            m_pExporter->WriteRecord(&filler, nullptr);
        ++m_nNextRecord;
    }
    platform::SharedBstr text;
    const Placeholder placeholder = PlaceholderOf(record, &text);
    if (placeholder == Placeholder::kText) {
        // Element is null for an index without a value, the key's not found included.
        const BSTR value = m_aTextValues.Element(m_aTextKeys.Find(text.Get()));
        if (value != nullptr)
            PutText(record, value);
        else
            PutText(record, kBlank, 1);
    } else if (placeholder == Placeholder::kTrack) {
        const StringList *lines = m_mapTracks.Lookup(text.Get());
        if (lines == nullptr) {
            PutText(record, kBlank, 1);
        } else if (lines->Count() > 0) {
            // One text record a line; the counter moves on by one for the whole list.
            for (int32 i = 0; i < lines->Count(); ++i) {
                if (i > 0) {
                    for (const uint32 tag : kLineBreak)
                        m_pExporter->WriteTagOnlyRecord(tag, nullptr);
                }
                PutText(record, lines->Element(i));
                m_pExporter->WriteRecord(record, nullptr);
            }
            ++m_nNextRecord;
            return 0;
        }
    } else if (placeholder == Placeholder::kPicture) {
        const platform::SharedBstr &name = text;
        const BSTR path = m_aPicturePaths.Element(m_aPictureKeys.Find(name.Get()));
        if (path != nullptr) {
            // The body holds the name, its zero unit and the file; it must stay below the
            // largest fixed record size.
            const uint32 nameSize = 2 * name.Length() + 2;
            const uint64 room = uint64(CNeltFileRecord::kFixedSizeLimit) - 1 - nameSize;
            std::string ansiPath;
            const PictureBytes *picture = nullptr;
            if (!BstrToAnsiPath(path, static_cast<size_t>(-1), &ansiPath) ||
                (picture = m_pictures.Read(ansiPath, room)) == nullptr)
                return kPictureNotFound;
            // A picture that cannot be stored whole fails as one that cannot be read.
            if (!record->Reset(kTagPicture, nameSize + picture->size) ||
                !record->PutWideBstr(name) ||
                (picture->size > 0 && !record->PutBytes(picture->data.get(), picture->size)))
                return kPictureNotFound;
        }
    }
    m_pExporter->WriteRecord(record, nullptr);
    ++m_nNextRecord;
    return 0;
}
