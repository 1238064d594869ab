// Fuzz target: a native document drawn by the renderer, its records interpreted as design
// records. The first byte chooses the output (PNG at a low resolution, SVG or PDF), its page
// and its layout for print (paper, bleed, crop marks); the rest is the document. A rendering that
// succeeds must have produced output; its warnings are bounded in number. The budgets are small, so
// that the most a legal document of the fuzzer's length can make the renderer do stays far inside
// the time-out: a time-out is a fault.
#include "FuzzSupport.h"

#include "render/Renderer.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Counts the bytes instead of keeping them.
class CountingSink : public render::OutputSink {
public:
    bool Write(const unsigned char *, size_t size) override {
        m_nBytes += size;
        return true;
    }
    size_t Bytes() const { return m_nBytes; }

private:
    size_t m_nBytes = 0;
};

const render::Format kFormats[] = {render::Format::kPng, render::Format::kSvg,
                                   render::Format::kPdf};
const render::Paper kPapers[] = {render::Paper::kDocument, render::Paper::kA4,
                                 render::Paper::kLetter, render::Paper::kDocument};

// A page's budgets: a picture of 2^22 pixels (2048 x 2048) decodes in milliseconds, and 32
// pages of these in well under a second under the sanitizers.
render::PageBudget FuzzBudget() {
    render::PageBudget budget;
    budget.pixels = uint64(1) << 22;
    budget.objects = 500;
    budget.textUnits = 20000;
    budget.fonts = 8;
    budget.fillPages = 4;
    return budget;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8 *data, size_t size) {
    static fuzz::ScratchFile document(".nel");
    fuzz::InputCursor cursor(data, size);
    const uint8 control = cursor.Byte();
    if (!document.Write(cursor.Rest(), cursor.RestSize()))
        return 0;
    render::RenderOptions options;
    options.format = kFormats[control % 3];
    options.page = 1 + (control >> 2) % 4;
    options.paper = kPapers[(control >> 4) % 4];
    options.bleed = (control & 0x40) != 0 ? 3 * render::kPointsPerMillimetre : 0;
    options.cropMarks = (control & 0x80) == 0;
    options.dpi = 9;
    options.budget = FuzzBudget();
    options.limits.record = uint64(1) << 20;
    CountingSink sink;
    render::RenderReport report;
    std::string error;
    const bool drawn = render::RenderDocument(document.Path(), options, &sink, &report, &error);
    if (drawn && sink.Bytes() == 0) {
        std::fprintf(stderr, "a rendering succeeded without output\n");
        std::abort();
    }
    if (!drawn && error.empty()) {
        std::fprintf(stderr, "a rendering failed without a reason\n");
        std::abort();
    }
    // The shown warnings, the count of the rest, and no more.
    if (report.warnings.size() > 101) {
        std::fprintf(stderr, "%zu warnings\n", report.warnings.size());
        std::abort();
    }
    return 0;
}
