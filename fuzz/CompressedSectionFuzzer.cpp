// Fuzz target: the compressed section reader of the file layer, driven through a stream file
// by a script of file operations taken from the front of the input; the rest of the input is
// the stream. Sections begin and end wherever the script says, in the middle of any data.
//   input: COUNT (mod 33), COUNT operation bytes, then the stream's bytes.
#include "FuzzSupport.h"

#include "file/CompressedSection.h"
#include "file/OpenMode.h"
#include "file/StreamFile.h"
#include "support/StringBase.h"

#include <memory>
#include <new>
#include <sstream>
#include <string>

namespace {

// The longest read a script asks for: larger than the decoder's input buffer many times over.
const uint32 kLargestRead = 64u << 15;

// A stream file over a string stream, opened for binary reading as documents are.
class StringStreamFile : public VkStreamFile {
public:
    explicit StringStreamFile(const std::string &bytes)
        : VkStreamFile(new (std::nothrow) std::stringstream(
                           bytes, std::ios_base::in | std::ios_base::out | std::ios_base::binary),
                       1024, FALSE, FALSE) {
        m_nOpenMode = kOpenReadBinary;
    }
    BOOL IsExternalFile() override { return FALSE; }
};

// One operation: the low four bits choose it, the high four give its argument.
void Run(VkStreamFile &file, uint8 operation, uint8 *buffer) {
    const uint32 argument = operation >> 4;
    char ch = 0;
    switch (operation & 0x0F) {
    case 0:
        file.SetCompressed(TRUE);
        break;
    case 1:
        file.SetCompressed(FALSE);
        break;
    case 2:
        file.ReadBytes(buffer, argument + 1);
        break;
    case 3:
        file.ReadBytes(buffer, 64u << argument);
        break;
    case 4:
        file.ReadChar(ch);
        break;
    case 5:
        file.FetchChar(ch);
        break;
    case 6: {
        String_256 line;
        file.ReadLine(&line);
        break;
    }
    case 7:
        for (uint32 i = 0; i <= argument; ++i)
            file.ReadBytes(buffer, 4);
        break;
    case 8:
        file.ReadPosition();
        file.ConsumedCount();
        file.DataSize();
        file.AtEnd();
        file.IsHealthy();
        file.IsBroken();
        file.HasFailed();
        break;
    case 9:
        file.SeekRead(static_cast<int32>(argument * 4));
        break;
    case 10:
        file.ClearState();
        break;
    case 11:
        file.OpenDecoder(static_cast<int32>(argument));
        break;
    case 12:
        file.WriteBytes(buffer, argument + 1);
        break;
    case 13:
        file.SeekReadFrom(static_cast<int32>(argument) - 8, static_cast<int32>(argument % 3));
        break;
    case 14:
        file.FlushOutput();
        break;
    default:
        // Reads that end just before, at and just after the decoder's input boundary.
        file.ReadBytes(buffer, kSectionInputSize - 8 + argument);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8 *data, size_t size) {
    static std::unique_ptr<uint8[]> buffer(new (std::nothrow) uint8[kLargestRead]);
    if (!buffer)
        return 0;
    fuzz::InputCursor input(data, size);
    const uint32 count = input.Byte() % 33;
    uint8 script[32];
    for (uint32 i = 0; i < count; ++i)
        script[i] = input.Byte();
    StringStreamFile file(
        std::string(reinterpret_cast<const char *>(input.Rest()), input.RestSize()));
    for (uint32 i = 0; i < count; ++i)
        Run(file, script[i], buffer.get());
    file.SetCompressed(FALSE);
    return 0;
}
