// The renderer writes through the tools' output files: each a temporary file moved to its
// destination only when the whole rendering is written, or a device, a FIFO or standard output
// written directly. The renderer is a module loaded on the first rendering
// (render/RenderEntry.h) and kept until the process ends.
#include "RenderedFile.h"

#include "OutputFile.h"
#include "ProgramDirectory.h"
#include "TemporaryTable.h"
#include "render/RenderEntry.h"

#include <dlfcn.h>

#include <memory>
#include <new>
#include <string>

namespace tools {

namespace {

// Every page's temporary file is removed should a signal end the process, with those of an
// import beside them.
static_assert(kMaxPageFiles + 8 <= kTemporarySlots, "the temporary files of a drawing");

// The output files of one rendering: the one file, or one a page for a drawing of every page.
// Cairo writes in many small pieces: each output file's stream gathers them. The number of
// pages is known only at the end, and a document of one page is drawn into the output as
// named: so the first page is kept in memory until a second page begins (a page's output is
// the size of its drawing, which the page's budgets bound) or the drawing ends, when its file
// is named. Every file is committed only after the whole drawing was written. The first
// failure is kept for the message.
class FileSink : public render::OutputSink {
public:
    FileSink(const std::string &output, const std::string &document, FILE *standardOutput,
             bool everyPage)
        : m_sOutput(output), m_sDocument(document), m_pStandardOutput(standardOutput),
          m_bEveryPage(everyPage) {}

    // Opens the file of a drawing that is not of every page.
    bool Open() { return m_bEveryPage || OpenFile(m_sOutput); }

    bool BeginPage(int page) override {
        if (!m_sError.empty() || page == 1)
            return m_sError.empty();
        if (m_sOutput == "-") {
            m_sError = "standard output takes one page and the document has more: choose one "
                       "with --page N, or name a file to have each page drawn into a file of its "
                       "own";
            m_bUsage = true;
            return false;
        }
        if (page > kMaxPageFiles) {
            m_sError = "the document has more than " + std::to_string(kMaxPageFiles) +
                       " pages, more than a drawing of every page makes files of: draw it as a "
                       "PDF, or one page at a time with --page N";
            m_bUsage = true;
            return false;
        }
        if (page == 2 && !PutFirstPage(PageFileName(m_sOutput, 1)))
            return false;
        return OpenFile(PageFileName(m_sOutput, page));
    }

    bool Write(const unsigned char *data, size_t size) override {
        if (!m_sError.empty())
            return false;
        if (!m_files.empty())
            return m_files.back()->Write(data, size, &m_sError);
        // An exception must not pass through Cairo's C code on its way out.
        try {
            m_sFirstPage.append(reinterpret_cast<const char *>(data), size);
        } catch (const std::bad_alloc &) {
            m_sError = "out of memory";
        }
        return m_sError.empty();
    }

    // After a drawing that succeeded: the page kept in memory to its file, then every file to
    // its destination, in the order of the pages; the names written go to files.
    bool Commit(std::vector<std::string> *files) {
        if (m_files.empty() && !PutFirstPage(m_sOutput))
            return false;
        for (size_t i = 0; i < m_files.size(); ++i) {
            if (!m_files[i]->Commit(&m_sError))
                return false;
            files->push_back(m_names[i]);
        }
        return true;
    }

    const std::string &Error() const { return m_sError; }
    bool Usage() const { return m_bUsage; }

private:
    bool OpenFile(const std::string &name) {
        m_files.push_back(
            std::make_unique<OutputFile>(name, m_pStandardOutput, OutputFile::kDirect));
        m_names.push_back(name);
        return m_files.back()->Open({m_sDocument}, &m_sError);
    }
    bool PutFirstPage(const std::string &name) {
        const bool put = OpenFile(name) &&
                         m_files.back()->Write(m_sFirstPage.data(), m_sFirstPage.size(), &m_sError);
        std::string().swap(m_sFirstPage);
        return put;
    }

    std::string m_sOutput;
    std::string m_sDocument; // never written over
    FILE *m_pStandardOutput;
    bool m_bEveryPage;
    std::vector<std::unique_ptr<OutputFile>> m_files;
    std::vector<std::string> m_names;
    std::string m_sFirstPage;
    std::string m_sError;
    bool m_bUsage = false;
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
    FileSink sink(output, document, standardOutput, DrawsEveryPage(options));
    if (!sink.Open()) {
        outcome.reason = sink.Error();
        return outcome;
    }
    render::RenderReport report;
    const bool drawn = renderDocument(document, options, &sink, &report, &outcome.reason);
    outcome.warnings = report.warnings;
    outcome.notes = report.notes;
    if (!sink.Error().empty()) {
        outcome.reason = sink.Error();
        outcome.usage = sink.Usage();
        return outcome;
    }
    if (!drawn)
        return outcome;
    outcome.done = sink.Commit(&outcome.files);
    if (!outcome.done)
        outcome.reason = sink.Error();
    return outcome;
}

} // namespace tools
