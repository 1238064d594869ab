// Folders and files of a test's own in the temporary directory, for the files a test writes and
// those the code under test writes; each is removed, with everything in it, when the test is
// done. Both targets: the names come from the platform layer's unique temporary files. Names
// below a folder are the system's, as std::fopen and std::filesystem take them.
#pragma once

#include "platform/types.h"

#include <string>
#include <vector>

namespace testsupport {

// A folder only this user may open. It is named after a unique temporary file that stays beside
// it for as long as the folder lives, so that no other test is given the same name.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    // Empty when the folder could not be made (the test has then failed).
    const std::string &Path() const { return m_sPath; }
    // The path of name, a path relative to the folder; empty without a folder.
    std::string operator/(const std::string &name) const;
    // Writes bytes as the whole file at name, making the folders on its way; the file's path. A
    // file that cannot be written fails the test.
    std::string Write(const std::string &name, const std::string &bytes) const;
    std::string Write(const std::string &name, const std::vector<uint8> &bytes) const;
    // The names of the folder's own entries, folders among them, sorted.
    std::vector<std::string> Names() const;
    // The paths of the files anywhere below the folder (links to anything but a folder among
    // them, named where they lie), relative to it and sorted.
    std::vector<std::string> Files() const;

private:
    std::string m_sMarker;
    std::string m_sPath;
};

// A file only this user may read or write (on POSIX), holding the bytes it is made with.
class ScratchFile {
public:
    explicit ScratchFile(const std::string &bytes = std::string());
    explicit ScratchFile(const std::vector<uint8> &bytes);
    ~ScratchFile();
    ScratchFile(const ScratchFile &) = delete;
    ScratchFile &operator=(const ScratchFile &) = delete;

    const std::string &Path() const { return m_sPath; }
    // Replaces what the file holds; a file that cannot be written fails the test.
    void Write(const std::string &bytes) const;
    // What the file holds; empty when it cannot be read.
    std::string Read() const;

private:
    std::string m_sPath;
};

} // namespace testsupport
