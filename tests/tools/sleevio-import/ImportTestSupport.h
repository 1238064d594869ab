// Helpers of the sleevio-import tests: a scratch folder per test, the tool run in this process
// with its output captured, templates built from the nel text form, and the records of a
// document read flat (documents the filter writes are never compressed).
#pragma once

#include "common/ScratchFolder.h"
#include "platform/ScopedEnvironment.h"
#include "platform/types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace importtest {

typedef std::vector<uint8> Bytes;

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// sleevio-import with these arguments, in this process; progress as when standard error is a
// terminal, outTerminal as when standard output is one. The test program keeps the module
// loaded from start to end, so the tool's loading and unloading only count references.
ToolRun RunTool(const std::vector<std::string> &arguments, bool progress = false,
                bool outTerminal = false);
// The sleevio-import program with these arguments, in a process of its own.
ToolRun RunProgram(const std::vector<std::string> &arguments);
// Any program (found on PATH) with its arguments, in a process of its own.
ToolRun RunCommand(const std::vector<std::string> &command);

// What the example album holds: its title, and its twelve tracks' titles and times as the
// filter writes them.
extern const char *const kAlbumTitle;
extern const char *const kAlbumTracks[12];
extern const char *const kAlbumTimes[12];

std::string ModulePath();
// The example album of the source tree and the built copy of the summer party project.
std::string AlbumProject();
std::string SummerPartyProject();

std::string ReadFile(const std::string &path);
void WriteFile(const std::string &path, const std::string &bytes);
bool Exists(const std::string &path);

// The document of a nel text, written to path; a text that does not build fails the test.
void BuildDocument(const std::string &text, const std::string &path);

struct Record {
    uint32 tag;
    Bytes body;
};
// The records after the signature; false when the bytes are not a whole document.
bool ReadRecords(const std::string &bytes, std::vector<Record> *records);
// The UTF-8 form of a 2201 record's UTF-16 text.
std::string TextOf(const Record &record);
// A 67 record's name and picture bytes.
bool SplitPicture(const Record &record, std::string *name, std::string *picture);
// The UTF-8 texts of a document's 2201 records, in their order.
std::vector<std::string> DocumentTexts(const std::string &path);
// True when one of the texts holds text.
bool Holds(const std::vector<std::string> &texts, const std::string &text);
// The picture bytes of a document's 67 records, in their order.
std::vector<std::string> DocumentPictures(const std::string &path);

// True when the program is on PATH, for the tests that make their inputs with it.
bool OnPath(const std::string &program);

// A folder of its own for one test, removed with everything in it afterwards.
typedef testsupport::ScratchFolder Scratch;

// A project file in the form Sleevio writes: CR LF line ends.
std::string ProjectText(const std::string &title, const std::string &cover,
                        const std::vector<std::string> &tracks);

// A copy of the module in a folder of its own, without templates beside it, for RunProgram:
// the leak checker's scan of thread-local storage is not reliable in a process that has loaded
// and unloaded several modules that have some, so the test program loads only the one.
std::string ModuleWithoutTemplates();

// Sets the code page the example projects are written in, for one test.
class ExampleCodePage {
public:
    ExampleCodePage() { m_environment.Set("SLEEVIO_CODEPAGE", "1252"); }

private:
    ScopedEnvironment m_environment;
};

} // namespace importtest
