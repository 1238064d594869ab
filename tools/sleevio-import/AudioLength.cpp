// Only the few header bytes are read; the kind comes from the signature, the type only
// tells raw audio. A length is rounded down to whole CD frames.
#include "AudioLength.h"

#include "HostSystem.h"
#include "InputFile.h"
#include "OutputSystem.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace host {

namespace {

const CueFrames kBytesPerCdFrame = 2352;

uint32_t Little32(const unsigned char *bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

class InputFile {
public:
    // A FIFO or device could block the read for ever: only a regular file is opened. Null with
    // the reason when it is not one or cannot be opened.
    InputFile(const std::string &path, std::string *reason) : m_pFile(nullptr) {
        if (!tools::CheckInputFile(path, reason))
            return;
        m_pFile = std::fopen(path.c_str(), "rb");
        if (m_pFile == nullptr)
            *reason = tools::SystemReason(errno);
    }
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;
    ~InputFile() {
        if (m_pFile != nullptr)
            std::fclose(m_pFile);
    }
    bool IsOpen() const { return m_pFile != nullptr; }
    bool Read(unsigned char *bytes, size_t count) {
        errno = 0;
        const bool whole = std::fread(bytes, 1, count, m_pFile) == count;
        if (!whole && std::ferror(m_pFile) != 0 && m_nError == 0)
            m_nError = errno != 0 ? errno : EIO;
        return whole;
    }
    bool Skip(uint32_t count) { return std::fseek(m_pFile, long(count), SEEK_CUR) == 0; }
    bool Rewind() { return std::fseek(m_pFile, 0, SEEK_SET) == 0; }
    // The error number of the first read the system refused; 0 when none did.
    int Error() const { return m_nError; }

private:
    FILE *m_pFile;
    int m_nError = 0;
};

bool WaveLength(InputFile *file, CueFrames *length) {
    unsigned char header[12];
    if (!file->Read(header, 12) || std::string(reinterpret_cast<char *>(header), 4) != "RIFF" ||
        std::string(reinterpret_cast<char *>(header + 8), 4) != "WAVE")
        return false;
    uint32_t byteRate = 0;
    for (int chunks = 0; chunks < 64; ++chunks) {
        unsigned char chunk[8];
        if (!file->Read(chunk, 8))
            return false;
        const std::string id(reinterpret_cast<char *>(chunk), 4);
        const uint32_t size = Little32(chunk + 4);
        if (id == "fmt " && size >= 16) {
            unsigned char format[16];
            if (!file->Read(format, 16) || !file->Skip(size - 16 + (size & 1)))
                return false;
            byteRate = Little32(format + 8);
        } else if (id == "data") {
            if (byteRate == 0)
                return false;
            *length = CueFrames(size) * kFramesPerSecond / byteRate;
            return true;
        } else if (!file->Skip(size + (size & 1))) {
            return false;
        }
    }
    return false;
}

bool FlacLength(InputFile *file, CueFrames *length) {
    // "fLaC", the header of the first metadata block (STREAMINFO, 34 bytes), then its body.
    unsigned char bytes[4 + 4 + 34];
    if (!file->Read(bytes, sizeof bytes) ||
        std::string(reinterpret_cast<char *>(bytes), 4) != "fLaC" || (bytes[4] & 0x7F) != 0)
        return false;
    const unsigned char *info = bytes + 8;
    const uint32_t rate = uint32_t(info[10]) << 12 | uint32_t(info[11]) << 4 | info[12] >> 4;
    const uint64_t samples = uint64_t(info[13] & 0x0F) << 32 | uint64_t(info[14]) << 24 |
                             uint64_t(info[15]) << 16 | uint64_t(info[16]) << 8 | info[17];
    if (rate == 0 || samples == 0)
        return false;
    *length = CueFrames(samples * uint64_t(kFramesPerSecond) / rate);
    return true;
}

} // namespace

bool AudioFileLength(const std::string &path, const std::string &type, CueFrames *length,
                     std::string *reason) {
    std::string why;
    InputFile file(path, &why);
    if (!file.IsOpen()) {
        *reason = "the file " + path + " cannot be read: " + why;
        return false;
    }
    // The file's own signature tells its kind: rippers keep the sheet's type when they
    // convert the audio.
    if (WaveLength(&file, length) || (file.Rewind() && FlacLength(&file, length)))
        return true;
    if (file.Error() != 0) {
        *reason = "the file " + path + " cannot be read: " + tools::SystemReason(file.Error());
        return false;
    }
    if (type == "BINARY" || type == "MOTOROLA") {
        std::error_code failure;
        const uintmax_t size = std::filesystem::file_size(FilePath(path), failure);
        if (!failure) {
            *length = CueFrames(size / kBytesPerCdFrame);
            return true;
        }
        *reason = "the size of " + path + " cannot be read";
        return false;
    }
    *reason = "the length of " + path + " (type " + (type.empty() ? std::string("none") : type) +
              ") cannot be read; only WAVE, FLAC and BINARY files have a length the tool reads";
    return false;
}

std::string FindSheetFile(const std::string &sheetFolder, const std::string &name) {
    // A name is there whatever it names (a FIFO, a device, a link that goes round): its reading
    // says what is wrong with it.
    const auto there = [](const std::filesystem::path &path) {
        std::error_code failure;
        return std::filesystem::status(path, failure).type() !=
               std::filesystem::file_type::not_found;
    };
    std::filesystem::path named = FilePath(name);
    if (named.is_relative())
        named = FilePath(sheetFolder) / named;
    if (there(named))
        return FileName(named);
    for (const char *extension : {".flac", ".wav"}) {
        std::filesystem::path other = named;
        other.replace_extension(extension);
        if (there(other))
            return FileName(other);
    }
    return std::string();
}

} // namespace host
