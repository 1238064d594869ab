// Helpers of the nel tests.
#include "NelTestSupport.h"

#include "NelMain.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace neltest {

// Joins the parser, builder, dumper and command line of nel into single calls for the tests. The
// plain forms return false with a message, and the OrFail forms turn that into a test failure.
// Parsing gets the fixtures folder, where file fields look up their names, and "test" as the name
// that opens its messages.
bool Build(const std::string &text, Bytes *bytes, std::string *error) {
    nel::Document document;
    return nel::ParseText(text, "test", NEL_FIXTURES_DIR, &document, error) &&
           nel::BuildDocument(document, bytes, error);
}

Bytes BuildOrFail(const std::string &text) {
    Bytes bytes;
    std::string error;
    // ASSERT_TRUE works only in functions returning void, so the failure is recorded and the
    // caller still gets whatever bytes there are.
    EXPECT_TRUE(Build(text, &bytes, &error)) << error;
    return bytes;
}

bool Dump(const Bytes &bytes, bool json, std::string *out, std::string *error) {
    ScratchFile file(bytes);
    nel::DumpOptions options;
    options.json = json;
    nel::StringSink sink;
    const bool dumped = nel::DumpFile(file.Path(), options, &sink, error);
    *out = sink.Text();
    return dumped;
}

std::string DumpOrFail(const Bytes &bytes, bool json) {
    std::string out;
    std::string error;
    EXPECT_TRUE(Dump(bytes, json, &out, &error)) << error;
    return out;
}

namespace {

std::string Contents(FILE *file) {
    std::string text;
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += char(c);
    return text;
}

} // namespace

NelRun::NelRun(const std::vector<std::string> &arguments, const std::string &input) {
    FILE *in = std::tmpfile();
    FILE *out = std::tmpfile();
    FILE *err = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::rewind(in);
    status = nel::NelMain(arguments, in, out, err);
    // Contents rewinds but does not close, so the streams are closed below.
    output = Contents(out);
    errors = Contents(err);
    std::fclose(in);
    std::fclose(out);
    std::fclose(err);
}

std::string FixturePath(const std::string &name) {
    return std::string(NEL_FIXTURES_DIR) + "/" + name;
}

std::string ReadText(const std::string &path) {
    std::string text;
    FILE *file = std::fopen(path.c_str(), "rb");
    EXPECT_NE(file, nullptr) << path;
    // The null check keeps a file that did not open from being read: the caller gets an empty
    // text.
    for (int c; file != nullptr && (c = std::fgetc(file)) != EOF;)
        text += char(c);
    if (file != nullptr)
        std::fclose(file);
    return text;
}

} // namespace neltest
