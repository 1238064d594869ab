// The renderer writes through the tools' output file: a temporary file moved to its destination
// only when the whole rendering is written, or a device, a FIFO or standard output directly. The
// renderer is a module loaded on the first rendering (render/RenderEntry.h) and kept until the
// process ends.
#include "RenderedFile.h"

#include "OutputFile.h"
#include "ProgramDirectory.h"
#include "render/RenderEntry.h"

#include <dlfcn.h>

#include <string>

namespace tools {

namespace {

// Cairo writes its output in many small pieces: the output file's stream gathers them. The
// first failure is kept for the message.
class FileSink : public render::OutputSink {
public:
    explicit FileSink(OutputFile *file) : m_pFile(file) {}
    bool Write(const unsigned char *data, size_t size) override {
        return m_sError.empty() && m_pFile->Write(data, size, &m_sError);
    }
    const std::string &Error() const { return m_sError; }

private:
    OutputFile *m_pFile;
    std::string m_sError;
};

// The renderer's entry point, or null with the loader's reason.
render::RenderEntry LoadRenderer(std::string *reason) {
    static render::RenderEntry entry = nullptr;
    if (entry != nullptr)
        return entry;
    // The module sits beside the tools or in their installed module folder; elsewhere (a test
    // program) the loader's own search finds it.
    const std::string found = FindModuleFile(render::kModuleName);
    void *module =
        dlopen(found.empty() ? render::kModuleName : found.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module != nullptr)
        entry = reinterpret_cast<render::RenderEntry>(dlsym(module, render::kEntryName));
    if (entry == nullptr) {
        const char *why = dlerror();
        *reason = std::string("the renderer ") + render::kModuleName +
                  " cannot be loaded: " + (why != nullptr ? why : "it has no entry point");
    }
    return entry;
}

} // namespace

RenderOutcome RenderToFile(const std::string &document, const std::string &output,
                           const render::RenderOptions &options, FILE *standardOutput) {
    RenderOutcome outcome;
    const render::RenderEntry renderDocument = LoadRenderer(&outcome.reason);
    if (renderDocument == nullptr)
        return outcome;
    OutputFile file(output, standardOutput, OutputFile::kDirect);
    if (!file.Open({document}, &outcome.reason))
        return outcome;
    FileSink sink(&file);
    render::RenderReport report;
    const bool drawn = renderDocument(document, options, &sink, &report, &outcome.reason);
    outcome.warnings = report.warnings;
    outcome.notes = report.notes;
    if (!sink.Error().empty()) {
        outcome.reason = sink.Error();
        return outcome;
    }
    if (!drawn)
        return outcome;
    outcome.done = file.Commit(&outcome.reason);
    return outcome;
}

} // namespace tools
