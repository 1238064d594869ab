// Which classes of the file layer are plain stream files: those that override none of
// VkStreamFile's reads, writes and state questions.
#include "file/PlainStreamFile.h"

#include "file/DiskFile.h"
#include "file/OleStream.h"

#include <typeinfo>

VkStreamFile *AsPlainStreamFile(VkFile *file) {
    if (file == nullptr)
        return nullptr;
    const std::type_info &type = typeid(*file);
    if (type == typeid(VkDiskFile) || type == typeid(VkOleStream))
        return static_cast<VkStreamFile *>(file);
    return nullptr;
}
