// The document of one import on its way to its destination: written to a new temporary file
// in the destination's folder and renamed over the destination only when the import worked,
// so a failed import leaves nothing behind and never damages an existing file.
#pragma once

#include "platform/com.h"

#include <cstdio>
#include <string>

namespace host {

class OutputFile {
public:
    // destination is a path, or "-" for standard output (the document is then written to a
    // temporary file first and copied to toStandardOutput when complete).
    OutputFile(const std::string &destination, FILE *toStandardOutput);
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;
    // Removes the temporary file unless Commit moved it.
    ~OutputFile();

    // Creates the temporary file and a stream over it (the caller releases the stream).
    bool Open(IStream **stream, std::string *error);
    // The file the document is being written to.
    const std::string &TemporaryPath() const { return m_sTemporary; }
    // Moves the document to its destination.
    bool Commit(std::string *error);
    void Discard();

private:
    std::string m_sDestination;
    FILE *m_pStandardOutput;
    std::string m_sTemporary;
};

} // namespace host
