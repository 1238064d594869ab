// The kind is looked at before the file is opened: opening a FIFO for reading blocks until a
// writer comes.
#include "InputFile.h"

#include "OutputSystem.h"

#include <cerrno>
#include <cstdio>

namespace tools {

std::FILE *OpenInputFile(const std::string &path, std::string *reason) {
    int mode = 0;
    std::string error;
    switch (KindOfPath(path, &mode, &error)) {
    case PathKind::kMissing:
        *reason = error.empty() ? SystemReason(ENOENT) : error;
        return nullptr;
    case PathKind::kFolder:
        *reason = SystemReason(EISDIR);
        return nullptr;
    case PathKind::kOther:
        *reason = "not a regular file (a device, FIFO or socket)";
        return nullptr;
    case PathKind::kRegular:
        break;
    }
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        *reason = SystemReason(errno);
    return file;
}

bool CheckInputFile(const std::string &path, std::string *reason) {
    std::FILE *file = OpenInputFile(path, reason);
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

} // namespace tools
