// Helpers of the fuzz targets: scratch files that take a fuzzer's input, so that the code under
// test reads it the way it reads templates, projects and companion files from disk, and a
// small reader of the control bytes some targets take from the front of their input.
#pragma once

#include "platform/types.h"

#include <cstddef>
#include <string>

namespace fuzz {

// Writes the bytes as the whole content of the file at path; false when it cannot be written.
bool WriteFile(const std::string &path, const void *data, size_t size);
inline bool WriteFile(const std::string &path, const std::string &text) {
    return WriteFile(path, text.data(), text.size());
}

// A file name of the process's own in the temporary directory: a unique base name is created
// once, and the file is that name with suffix. Both are removed with the object.
class ScratchFile {
public:
    explicit ScratchFile(const char *suffix);
    // A file of the same base name as sibling with another suffix: a project's companion file.
    ScratchFile(const ScratchFile &sibling, const char *suffix);
    ~ScratchFile();
    ScratchFile(const ScratchFile &) = delete;
    ScratchFile &operator=(const ScratchFile &) = delete;

    // Empty when no unique name could be made.
    const std::string &Path() const { return m_sPath; }
    // Replaces the file's content with the bytes; false when it cannot be written.
    bool Write(const void *data, size_t size) const {
        return !m_sPath.empty() && WriteFile(m_sPath, data, size);
    }
    bool Write(const std::string &text) const { return Write(text.data(), text.size()); }

private:
    std::string m_sBase;
    std::string m_sPath;
};

// Takes bytes off the front of an input; past the end every byte reads as 0.
class InputCursor {
public:
    InputCursor(const uint8 *data, size_t size) : m_pData(data), m_nSize(size) {}

    uint8 Byte() { return m_nNext < m_nSize ? m_pData[m_nNext++] : 0; }
    // The bytes not taken yet.
    const uint8 *Rest() const { return m_pData + m_nNext; }
    size_t RestSize() const { return m_nSize - m_nNext; }

private:
    const uint8 *m_pData;
    size_t m_nSize;
    size_t m_nNext = 0;
};

} // namespace fuzz
