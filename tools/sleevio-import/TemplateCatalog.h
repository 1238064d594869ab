// The design templates a user can choose by name: those installed in the module's
// Templates/ENG/ folder and those in the user's own template folder, each read through the
// record engine for the placeholders it holds.
#pragma once

#include "CommandLine.h"

#include <string>
#include <vector>

namespace host {

struct TemplateFolder {
    std::string path;
    const char *kind; // "installed" or "user"
};

// The user's template folder first (SLEEVIO_TEMPLATES, else $XDG_DATA_HOME/sleevio/templates,
// else ~/.local/share/sleevio/templates), then the module's Templates/ENG/ folder, which holds
// the default template.
std::vector<TemplateFolder> TemplateFolders(const std::string &modulePath);

// What ResolveTemplate found.
enum class TemplateChoice {
    kFound,
    kUnknown,  // no template has the name, or several begin with it: a usage that cannot work
    kUnusable, // the one named cannot be opened (or read, with read)
};

// The template --template names: a path when it holds a separator or names an existing file,
// else NAME or NAME.nel in the folders, in their order (a regular file before anything else of
// such a name); else the one template whose name is NAME in any case of its letters, else the
// one whose name begins so (in any case). kUnknown with the reason, which names the closest
// names or those that begin so, when there is none or several; kUnusable when it is no regular
// file that can be opened (a folder, a device, a FIFO, a link to nothing or in a loop). With
// read, also when it is not a whole native document within the limits: for a run that imports
// nothing; an import reads the template itself and says why it failed.
TemplateChoice ResolveTemplate(const std::string &name, const std::string &modulePath,
                               const ImportLimits &limits, bool read, std::string *path,
                               std::string *error);

struct TemplateEntry {
    std::string name; // the file name without .nel
    std::string path;
    const char *kind;
    bool isDefault = false;
    bool readable = false;                 // read through to its end-of-file record
    std::vector<std::string> placeholders; // in the order they first occur
    std::string description;               // for one that is not readable, why
};

// The templates (*.nel) of the folders, sorted by name within each folder, each read within
// the limits; also those that cannot be read (no regular file, a read the system fails, a
// limit passed), with the reason as their description.
std::vector<TemplateEntry> ListTemplates(const std::string &modulePath, const ImportLimits &limits);

// The one-line description of a template, made from the placeholders it holds: what the
// filter puts into it (title, captions of CD or DVD parts, cover picture, track columns).
std::string DescribePlaceholders(const std::vector<std::string> &placeholders);

} // namespace host
