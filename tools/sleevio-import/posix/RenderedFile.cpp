// The renderer writes through a stream over the output's temporary file; the file is moved to
// its destination only when the whole rendering is written.
#include "RenderedFile.h"

#include "OutputFile.h"
#include "render/Renderer.h"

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

} // namespace

RenderOutcome RenderToFile(const std::string &document, const std::string &output,
                           const render::RenderOptions &options, FILE *standardOutput) {
    RenderOutcome outcome;
    OutputFile file(output, standardOutput);
    IStream *stream = nullptr;
    if (!file.Open(&stream, &outcome.reason))
        return outcome;
    StreamSink sink(stream);
    render::RenderReport report;
    const bool drawn = render::RenderDocument(document, options, &sink, &report, &outcome.reason);
    const bool flushed = sink.Flush();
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
