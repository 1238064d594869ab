// A picture is taken for one by its signature (record/PictureKinds.h), the kinds the renderer
// draws.
#include "CoverPicture.h"

#include "HostSystem.h"
#include "InputFile.h"
#include "OutputSystem.h"
#include "record/NeltFileRecord.h"
#include "record/PictureKinds.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace host {

namespace {

// The first bytes of the file, as many as the longest signature; false with the system's
// reason when they cannot be read. The file is closed.
bool ReadStart(FILE *file, std::string *start, std::string *reason) {
    char bytes[kPictureSignatureLength];
    errno = 0;
    const size_t count = std::fread(bytes, 1, sizeof bytes, file);
    const int error = std::ferror(file) != 0 ? (errno != 0 ? errno : EIO) : 0;
    std::fclose(file);
    if (error != 0) {
        *reason = tools::SystemReason(error);
        return false;
    }
    start->assign(bytes, count);
    return true;
}

} // namespace

bool CheckCoverPicture(const std::string &path, const std::string &shown, bool anyData,
                       std::string *reason) {
    std::string why;
    FILE *file = tools::OpenInputFile(path, &why);
    if (file == nullptr) {
        *reason = "the cover picture " + shown + " cannot be read: " + why;
        return false;
    }
    std::error_code failure;
    const uintmax_t size = std::filesystem::file_size(FilePath(path), failure);
    // The record holds the picture's name in UTF-16 and its zero unit before the bytes.
    const uintmax_t room = CNeltFileRecord::kFixedSizeLimit - 1 - 2 * (shown.size() + 1);
    if (!failure && size > room) {
        std::fclose(file);
        *reason = "the cover picture " + shown + " has " + std::to_string(size) +
                  " bytes, more than the " + std::to_string(room) + " a picture record holds";
        return false;
    }
    std::string start;
    if (!ReadStart(file, &start, &why)) {
        *reason = "the cover picture " + shown + " cannot be read: " + why;
        return false;
    }
    if (!anyData && PictureKindOf(reinterpret_cast<const unsigned char *>(start.data()),
                                  start.size()) == PictureKind::kNone) {
        *reason = "the cover picture " + shown +
                  " is not a JPEG, PNG, BMP or GIF picture (--any-cover takes any file)";
        return false;
    }
    return true;
}

} // namespace host
