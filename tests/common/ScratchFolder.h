// A folder of a test's own in the temporary directory, for the files it writes and the files
// the code under test writes; removed with everything in it when the test is done.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    const std::string &Path() const { return m_sPath; }
    // The path of name in the folder.
    std::string Path(const std::string &name) const;
    // Writes bytes as the whole file name; a file that cannot be written fails the test.
    void Write(const std::string &name, const std::string &bytes) const;
    // The names of the files in the folder, sorted.
    std::vector<std::string> Names() const;

private:
    std::string m_sPath;
};

} // namespace testsupport
