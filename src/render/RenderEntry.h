// The renderer as the tools load it. Cairo, Pango, fontconfig and the forty shared libraries
// under them cost every process that links them about 10 ms at start, so the renderer is a
// module of its own, loaded only by a run that renders. The module and the tools come from one
// build, so the entry point takes the renderer's own C++ types.
#pragma once

#include "render/Renderer.h"

namespace render {

// The module's file name; it sits beside the tools, in the build tree as when installed.
constexpr char kModuleName[] = "SleevioRender.so";
// Its one export, with C linkage so that it is found by this name; it is RenderDocument.
constexpr char kEntryName[] = "SleevioRenderDocument";
typedef bool (*RenderEntry)(const std::string &path, const RenderOptions &options, OutputSink *sink,
                            RenderReport *report, std::string *error);

} // namespace render
