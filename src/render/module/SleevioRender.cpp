// The renderer module's one export (render/RenderEntry.h).
#include "render/RenderEntry.h"

extern "C" __attribute__((visibility("default"))) bool
SleevioRenderDocument(const std::string &path, const render::RenderOptions &options,
                      render::OutputSink *sink, render::RenderReport *report, std::string *error) {
    return render::RenderDocument(path, options, sink, report, error);
}
