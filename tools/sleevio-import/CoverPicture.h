// The check of a project's cover picture before the import: the filter copies whatever file
// the project names into the document, so the tool makes sure it is a picture (JPEG, PNG, BMP
// or GIF, by its first bytes) unless the user allows any data, and that a picture record can
// hold it.
#pragma once

#include <string>

namespace host {

// True when the file at path may be the cover: a regular file that can be read, of a size a
// picture record holds and, unless anyData, with the signature of a picture. Else false with
// the reason, naming the picture as shown.
bool CheckCoverPicture(const std::string &path, const std::string &shown, bool anyData,
                       std::string *reason);

} // namespace host
