// Helpers of the nel tests: the text form built into bytes, bytes dumped through a file, and
// the fixtures beside the tests.
#pragma once

#include "NelBuild.h"
#include "NelDump.h"
#include "NelText.h"
#include "common/ScratchFolder.h"

#include <string>
#include <vector>

namespace neltest {

typedef std::vector<uint8> Bytes;

// The bytes of a nel text; false with the parser's message in error.
bool Build(const std::string &text, Bytes *bytes, std::string *error);
// Bytes of a text that must build; a failure fails the test.
Bytes BuildOrFail(const std::string &text);
// The dump of a document, through a temporary file as nel dump reads one.
bool Dump(const Bytes &bytes, bool json, std::string *out, std::string *error);
std::string DumpOrFail(const Bytes &bytes, bool json = false);

// Runs nel with the arguments in this process, standard input holding input.
struct NelRun {
    NelRun(const std::vector<std::string> &arguments, const std::string &input = "");
    int status = -1;
    std::string output;
    std::string errors;
};

std::string FixturePath(const std::string &name);
std::string ReadText(const std::string &path);

// Documents and texts on disk, as nel reads them.
using testsupport::ScratchFile;

} // namespace neltest
