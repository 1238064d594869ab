// uchardet (Debian: libuchardet-dev), the detector of Mozilla's universal charset detection.
#include "CharsetDetector.h"

#include <uchardet/uchardet.h>

namespace host {

std::string DetectCharset(const std::string &bytes) {
    uchardet_t detector = uchardet_new();
    if (detector == nullptr)
        return std::string();
    std::string charset;
    if (uchardet_handle_data(detector, bytes.data(), bytes.size()) == 0) {
        uchardet_data_end(detector);
        const char *name = uchardet_get_charset(detector);
        if (name != nullptr)
            charset = name;
    }
    uchardet_delete(detector);
    return charset;
}

} // namespace host
