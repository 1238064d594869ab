// The output of a tool on its way to its destination. A regular file (or a new name) is
// written to a temporary file beside it, readable by the user only, and renamed over it only
// when complete, so a failed or interrupted run leaves nothing behind and never damages an
// existing file. A link is followed and its target replaced, unless it leads to nothing or is
// one another user put in a shared sticky folder (FollowOutputLinks). Standard output, a device
// or a FIFO is written to directly: it cannot be renamed over, and replacing it would destroy it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace tools {

// False, with the reason naming destination, when destination ("-" for standardOutput) is the
// same file as one of inputs ("-" left out): OutputFile::Open's first check, for a caller that
// must know before it writes anything (an import, of the renderings it will make).
bool IsApartFromInputs(const std::string &destination, FILE *standardOutput,
                       const std::vector<std::string> &inputs, std::string *error);

class OutputFile {
public:
    enum Staging {
        kDirect, // a destination that is not a regular file takes the bytes as they come
        kStaged, // the output is always a file first (a reader must see it whole before it
                 // goes on); one for a destination that is not a regular file lies in the
                 // temporary folder and is copied there when complete
    };
    // destination is a path, or "-" for standardOutput.
    OutputFile(const std::string &destination, FILE *standardOutput, Staging staging);
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;
    // Removes the temporary file unless Commit moved it.
    ~OutputFile();

    // Refuses a destination that is a folder, the same file as one of inputs (the paths a run
    // reads, "-" left out) or a link not to follow, before anything is written; then makes the
    // temporary file or opens the destination. False with the reason, naming the destination,
    // in error.
    bool Open(const std::vector<std::string> &inputs, std::string *error);
    // The file being written, from the root folder; empty when the bytes go straight to the
    // destination.
    const std::string &TemporaryPath() const { return m_sTemporary; }
    bool Write(const void *data, size_t size, std::string *error);
    // Moves or copies the output to its destination.
    bool Commit(std::string *error);
    void Discard();

private:
    bool Refuse(const std::string &reason, std::string *error) const;
    bool OpenDestination(std::string *error);
    bool CopyToDestination(std::string *error);

    std::string m_sDestination; // as the user gave it, for messages
    std::string m_sTarget;      // the file to replace, from the root folder, links followed
    FILE *m_pStandardOutput;
    Staging m_staging;
    bool m_bToFile = true; // a regular file or a new one, replaced by a rename
    int m_nMode = -1;      // its permission bits; -1 for those of a new file
    FILE *m_pFile = nullptr;
    std::string m_sTemporary;
};

} // namespace tools
