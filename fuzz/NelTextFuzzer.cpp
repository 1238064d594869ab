// Fuzz target: the nel text form. Any text must parse or fail with a message naming the text
// and the line; a text that builds into a document the reader takes must dump into a text that
// builds into a document with the same dump, and, when the document has no compressed section
// (whose DEFLATE bytes the build makes anew), into the same bytes.
#include "FuzzSupport.h"

#include "NelBuild.h"
#include "NelDump.h"
#include "NelText.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint8> Bytes;

const char kName[] = "fuzz";

bool ParseAndBuild(const std::string &text, nel::Document *document, Bytes *bytes) {
    std::string error;
    if (!nel::ParseText(text, kName, std::string(), document, &error)) {
        // A refusal names the text and the line: "fuzz:LINE: what is wrong".
        if (error.compare(0, sizeof kName, std::string(kName) + ":") != 0 ||
            error.find(": ", sizeof kName) == std::string::npos)
            std::abort();
        return false;
    }
    if (!nel::BuildDocument(*document, bytes, &error)) {
        if (error.empty())
            std::abort();
        return false;
    }
    return true;
}

bool DumpBytes(const fuzz::ScratchFile &file, const Bytes &bytes, bool json, std::string *text) {
    if (!file.Write(bytes.data(), bytes.size()))
        return false;
    nel::DumpOptions options;
    options.json = json;
    nel::StringSink sink;
    std::string error;
    const bool dumped = nel::DumpFile(file.Path(), options, &sink, &error);
    if (!dumped && error.empty())
        std::abort(); // a string sink takes every text: a failure has its reason
    *text = sink.Text();
    return dumped;
}

bool OpensBlock(const nel::Document &document) {
    for (const nel::Item &item : document.items) {
        if (item.opensBlock)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8 *data, size_t size) {
    static const fuzz::ScratchFile document(".nel");
    if (document.Path().empty())
        return 0;
    const std::string text(reinterpret_cast<const char *>(data), size);
    // A file field copies a file of the machine into the document: not the form under test.
    if (text.find("file") != std::string::npos)
        return 0;
    nel::Document parsed;
    Bytes bytes;
    if (!ParseAndBuild(text, &parsed, &bytes))
        return 0;
    std::string json;
    DumpBytes(document, bytes, true, &json);
    std::string dumped;
    if (!DumpBytes(document, bytes, false, &dumped))
        return 0;

    nel::Document reparsed;
    Bytes rebuilt;
    if (!ParseAndBuild(dumped, &reparsed, &rebuilt))
        std::abort(); // the dump of a document the reader takes builds back
    if (!OpensBlock(reparsed) && rebuilt != bytes)
        std::abort();
    std::string again;
    if (!DumpBytes(document, rebuilt, false, &again) || again != dumped)
        std::abort();
    return 0;
}
