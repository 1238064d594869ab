// The project as the tool hands it to the filter when it must change what the filter reads: a
// copy of the project text (a byte-order mark dropped, an input converted), a companion file
// and the cover an input holds, in a private temporary folder that is removed on every way out,
// signals included.
#pragma once

#include <string>
#include <vector>

namespace host {

// The companion file that names templatePath (as the system names it), in the one form the
// filter reads.
std::string CompanionText(const std::string &templatePath);

class PrivateProject {
public:
    PrivateProject() = default;
    PrivateProject(const PrivateProject &) = delete;
    PrivateProject &operator=(const PrivateProject &) = delete;
    // Removes the folder and everything in it.
    ~PrivateProject();

    // Creates the folder and writes the project text as fileName (a .toc name) into it.
    bool Create(const std::string &fileName, const std::string &text, std::string *error);
    // Writes the project text again, as the copy's files are known.
    bool WriteProject(const std::string &text, std::string *error);
    // Writes the companion file beside the copy: naming templatePath, or a copy of the bytes
    // of the project's own companion file.
    bool WriteCompanion(const std::string &text, std::string *error);
    // Writes another file the project names (an embedded cover) beside the copy; its path goes
    // to path.
    bool WriteFile(const std::string &fileName, const std::string &bytes, std::string *path,
                   std::string *error);

    const std::string &ProjectPath() const { return m_sProject; }
    const std::string &CompanionPath() const { return m_sCompanion; }

private:
    void Remove();

    std::string m_sFolder;
    std::string m_sProject;
    std::string m_sCompanion;
    std::vector<std::string> m_aOthers; // the files of WriteFile
};

} // namespace host
