// The paths the project reader works with: the project file and its companion, named by the
// host, and the default template of the filter's own installation.
#pragma once

#include "platform/com.h"

#include <string>

// Room for paths, in bytes of the ANSI code page and without the terminator: a project path
// and a template path named by a companion file; a composed path.
const size_t kMaxNamedPath = 255;
const size_t kMaxComposedPath = 259;

struct ProjectPaths {
    // The project file and the companion file beside it; both empty when the name cannot be
    // expressed in the ANSI code page, and so names no existing file.
    std::string project;
    std::string companion;
};

// True when name names a project: it ends in ".toc", exactly so (the extension is the last
// component's text from its last dot). False for any other name, and for a project path
// longer than the reader's room, which is refused rather than cut into another path.
bool ParseProjectName(BSTR name, ProjectPaths *paths);

// <module dir>/Templates/ENG/CD Jewelbox Cover+Inlay+Label (A4).nel, with the separator of
// the platform; the folder and file names come from the module's string table. False when the
// module's path or the result does not fit a path.
bool DefaultTemplatePath(std::string *path);
