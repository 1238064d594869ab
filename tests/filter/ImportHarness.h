// Helpers of the import tests, in-process and through the module: projects and templates on
// disk (templates written in the nel text form), an import into a memory stream, and the
// output read back record by record through the engine.
#pragma once

#include "common/ScratchFolder.h"
#include "filter/HostInterfaces.h"
#include "filter/ProjectReader.h"
#include "platform/com.h"
#include "platform/types.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace importtest {

typedef std::vector<uint8> Bytes;

// A record as the output holds it: its tag and its body.
struct Record {
    uint32 tag = 0;
    Bytes body;
};
bool operator==(const Record &a, const Record &b);
// A record in the nel text form, for failure messages.
void PrintTo(const Record &record, std::ostream *out);

typedef std::vector<Record> Records;

Record TextRecord(const std::u16string &text);
Record TagRecord(uint32 tag);
Record FillerRecord();
Record PictureRecord(const std::u16string &name, const Bytes &bytes);
// The file header record every import writes first.
Record OutputHeader();
// An expanded track list: a text record a line, with the line break records between them.
Records Lines(std::initializer_list<std::u16string> lines);
Records Join(std::initializer_list<Records> parts);

// The records of a native document as the engine reads them, the ones its own handlers
// consume included, up to its end-of-file record. False when the document does not read to an
// end-of-file record with which it ends.
bool ReadRecords(const Bytes &document, Records *records);

// The records between the header and the end-of-file record of an import's output; a
// document not framed by those two records fails the test.
Records ContentOf(const Bytes &output);

// A folder of its own for the files of a test, which also takes documents in the nel text form.
class ScratchDirectory : public testsupport::ScratchFolder {
public:
    // Builds the document the nel text describes (`file` fields relative to the directory)
    // into the file at the relative path; its full path.
    std::string WriteNel(const std::string &name, const std::string &nelText) const;
};

// The header record line of a template in the nel text form.
extern const char kTemplateHeader[];

// A project in a scratch directory: project.toc, and a companion project.xml that names a
// template when one is written.
class ProjectFiles : public ScratchDirectory {
public:
    // The project file's text; "%D" stands for the directory's path.
    void Toc(const std::string &text) const;
    // A template of the records the nel text lines give, between a header and an
    // end-of-file record, named by the companion file.
    void Template(const std::string &records) const;
    // A template made of exactly the nel text, named by the companion file.
    void TemplateText(const std::string &nelText) const;
    // The companion file naming path.
    void Companion(const std::string &path) const;

    std::string TocPath() const { return Path() + "/project" + kProjectExtension; }
    std::string TemplatePath() const { return Path() + "/template.nel"; }
};

// The project the rewriter tests use, with a title, a cover picture and three tracks.
extern const char kFullProject[];
// The bytes of the cover picture of kFullProject, for "%D/cover.jpg".
Bytes CoverBytes();

// A stream in memory that takes written bytes until budget of them have been written and
// refuses every write from there on (a refused write writes nothing), like a disk that fills.
// The size of each write offered goes to writes when it is not null.
IStream *CreateFillingStream(uint32 budget, std::vector<ULONG> *writes = nullptr);

// A way for an import to fail, for every cause there is short of memory running out.
struct FailureCase {
    enum Stream {
        kMemoryStream,
        kNoStream,
        // A host stream that takes no byte at all.
        kFullStream,
        // A host stream that fills up after half of the document.
        kFillingStream,
        // A host stream with room for all of the document but its last byte.
        kStreamShortOfTheLastByte,
    };
    const char *what;
    // The template in nel text after its header record (the whole text when it starts with
    // "signature"); null for a template path naming a directory.
    const char *nel;
    // The name given for kFullProject's file, which has no cover picture beside it.
    const char *name;
    Stream stream;
};
const std::vector<FailureCase> &ImportFailureCases();
// Runs the case through filter; the import's result.
HRESULT ImportFailureCase(IKPFilter *filter, const FailureCase &failure);

// Everything the stream holds, read from its start.
Bytes StreamBytes(IStream *stream);

// A new BSTR of an ASCII text; the caller frees it.
BSTR AsciiBstr(const std::string &text);
// DoImport of the named project into a new memory stream; what the stream then holds goes to
// output.
HRESULT Import(IKPFilter *filter, const std::string &name, Bytes *output,
               IKPFCallback *callback = nullptr);
// The same for a name of any characters, as the host's BSTR holds it.
HRESULT ImportUnits(IKPFilter *filter, const std::u16string &name, Bytes *output,
                    IKPFCallback *callback = nullptr);
// DoImport into the given stream.
HRESULT ImportInto(IKPFilter *filter, const std::string &name, IStream *stream);

} // namespace importtest
