// The paths the project reader works with: the project file and its companion, named by the
// host, and the default template of the filter's own installation.
#pragma once

#include "platform/bstr.h"
#include "platform/com.h"

#include <string>

// The extensions of a project's name and of its companion file, which is named as the project
// otherwise; fixed by the application that writes both. The registration script's file pattern
// (SleevioFilter.rgs) names the project's.
constexpr char kProjectExtension[] = ".toc";
constexpr char kCompanionExtension[] = ".xml";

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

// True when name names a project: it ends in kProjectExtension, exactly so (the extension is
// the last component's text from its last dot). False for any other name, and for a project
// path longer than the reader's room, which is refused rather than cut into another path.
bool ParseProjectName(BSTR name, ProjectPaths *paths);

// <module dir>/Templates/ENG/CD Jewelbox Cover+Inlay+Label (A4).nel, with the separator of
// the platform; the folder and file names come from the module's string table. False when the
// module's path or the result does not fit a path.
bool DefaultTemplatePath(std::string *path);
// The same for the module at modulePath: what the filter loaded from there composes, for a
// host that explains an import.
bool DefaultTemplatePathOf(const std::string &modulePath, std::string *path);

// The template path the companion file at xmlPath names when it has the companion's shape
// (whether or not that template exists); false, with templatePath empty, when the file is
// missing, unreadable or of another shape.
bool ReadCompanionShape(const char *xmlPath, platform::BstrHolder *templatePath);
// True when a template path named by a companion file is taken: it converts to the ANSI code
// page within the room for a named path and the file exists, relative to the current directory
// as the import opens it.
bool CompanionTemplateUsable(BSTR templatePath);
