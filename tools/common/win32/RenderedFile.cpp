// Rendering is drawn with Cairo and Pango, which the Windows build does not carry.
#include "RenderedFile.h"

namespace tools {

RenderOutcome RenderToFile(const std::string &, const std::string &, const render::RenderOptions &,
                           FILE *) {
    RenderOutcome outcome;
    outcome.reason = "rendering is not part of the Windows build: use the Linux tools";
    return outcome;
}

} // namespace tools
