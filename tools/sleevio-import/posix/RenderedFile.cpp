// The renderer writes through a stream over the output's temporary file; the file is moved to
// its destination only when the whole rendering is written. The renderer is a module loaded on
// the first rendering (render/RenderEntry.h) and kept until the process ends.
#include "RenderedFile.h"

#include "HostSystem.h"
#include "OutputFile.h"
#include "render/RenderEntry.h"

#include <dlfcn.h>
#include <unistd.h>

#include <vector>

namespace host {

namespace {

// Cairo writes its output in many small pieces; they reach the stream in large ones.
class StreamSink : public render::OutputSink {
public:
    explicit StreamSink(IStream *stream) : m_pStream(stream) { m_buffer.reserve(kBufferSize); }
    bool Write(const unsigned char *data, size_t size) override {
        if (m_buffer.size() + size > kBufferSize && !Flush())
            return false;
        if (size >= kBufferSize)
            return Put(data, size);
        m_buffer.insert(m_buffer.end(), data, data + size);
        return true;
    }
    bool Flush() {
        const bool put = Put(m_buffer.data(), m_buffer.size());
        m_buffer.clear();
        return put;
    }

private:
    static const size_t kBufferSize = 65536;

    bool Put(const unsigned char *data, size_t size) {
        while (size > 0) {
            const ULONG step = size > 0x40000000 ? 0x40000000 : ULONG(size);
            ULONG written = 0;
            if (FAILED(m_pStream->Write(data, step, &written)) || written != step)
                return false;
            data += step;
            size -= step;
        }
        return true;
    }

    IStream *m_pStream;
    std::vector<unsigned char> m_buffer;
};

// The renderer's entry point, or null with the loader's reason.
render::RenderEntry LoadRenderer(std::string *reason) {
    static render::RenderEntry entry = nullptr;
    if (entry != nullptr)
        return entry;
    // The module sits beside the tools; a test program finds it through its run path.
    const std::string beside = ProgramDirectory() + render::kModuleName;
    void *module = dlopen(access(beside.c_str(), F_OK) == 0 ? beside.c_str() : render::kModuleName,
                          RTLD_NOW | RTLD_LOCAL);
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
    OutputFile file(output, standardOutput);
    IStream *stream = nullptr;
    if (!file.Open(&stream, &outcome.reason))
        return outcome;
    StreamSink sink(stream);
    render::RenderReport report;
    const bool drawn = renderDocument(document, options, &sink, &report, &outcome.reason);
    // The file stream reports a write the disk refused, its last block's included, at Commit.
    const bool flushed = sink.Flush() && stream->Commit(STGC_DEFAULT) == S_OK;
    stream->Release();
    outcome.warnings = report.warnings;
    outcome.notes = report.notes;
    if (!drawn)
        return outcome;
    if (!flushed) {
        outcome.reason = "the rendering cannot be written (is the disk full?)";
        return outcome;
    }
    outcome.done = file.Commit(&outcome.reason);
    return outcome;
}

} // namespace host
