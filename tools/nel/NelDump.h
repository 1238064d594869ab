// The dump: reads a native document through the engine (the record reader, its handlers and
// a callback) and writes the nel text form, or one JSON object a line.
#pragma once

#include "platform/types.h"
#include "record/ReadLimits.h"

#include <string>

namespace nel {

struct DumpOptions {
    bool json = false;
    // The reading of the document (--max-record, --max-ratio), as an import reads a template.
    RecordReadLimits limits = {kDefaultRecordLimit, kDefaultRatioLimit};
    // The most bytes of the file (--max-input); 0 for no limit.
    uint64 maxInput = 0;
};

// Why an input larger than the input limit is refused, and the option that raises it.
std::string InputLimitReason(uint64 limit);

// Receives the text of a dump a piece at a time, so that a dump of any length needs only a
// little memory. Write answers false when the text cannot be taken; the dump then stops.
class DumpSink {
public:
    virtual bool Write(const std::string &text) = 0;

protected:
    ~DumpSink() = default;
};

// The sink of a dump kept in memory.
class StringSink : public DumpSink {
public:
    bool Write(const std::string &text) override {
        m_sText += text;
        return true;
    }
    const std::string &Text() const { return m_sText; }

private:
    std::string m_sText;
};

// Records deeper than this are indented as this level and show their depth in a comment, so
// that the text grows with the records, not with the square of their depth.
const int kDeepestIndent = 32;

// Dumps the document in the file at path into out, holding no more of it than the record
// being shown. On failure out has received every record read before reading stopped and error
// says where and why (a limit passed: which, and the option that raises it); when out refused
// the text, error is empty and the sink knows why.
bool DumpFile(const std::string &path, const DumpOptions &options, DumpSink *out,
              std::string *error);

} // namespace nel
