// Scratch files of the fuzz targets, in the platform's temporary directory: one unique base
// name for a file, or a family of files sharing it (a project, its companion and its template).
#include "FuzzSupport.h"

#include "platform/files.h"

#include <cstdio>

namespace fuzz {

bool WriteFile(const std::string &path, const void *data, size_t size) {
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

ScratchFile::ScratchFile(const char *suffix) {
    if (platform::CreateTempFile(platform::TempDirectory(), "FUZ", &m_sBase))
        m_sPath = m_sBase + suffix;
}

ScratchFile::ScratchFile(const ScratchFile &sibling, const char *suffix) {
    if (!sibling.m_sBase.empty())
        m_sPath = sibling.m_sBase + suffix;
}

ScratchFile::~ScratchFile() {
    if (!m_sPath.empty() && m_sPath != m_sBase)
        std::remove(m_sPath.c_str());
    if (!m_sBase.empty())
        std::remove(m_sBase.c_str());
}

} // namespace fuzz
