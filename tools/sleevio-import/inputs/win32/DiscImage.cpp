// The Windows build has no libcdio: discs and disc images are not read there.
#include "inputs/DiscImage.h"

namespace host {

bool ReadDiscContents(const std::string &, DiscContents *contents, std::string *reason) {
    *contents = DiscContents();
    *reason = "discs and disc images are read with libcdio, which the Windows build of "
              "sleevio-import does not have: use the Linux one, or the disc's cue sheet";
    return false;
}

} // namespace host
