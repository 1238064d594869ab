// The tool's standard output and error go to temporary files that are read back after the run.
#include "ImportTestSupport.h"

#include "ImportMain.h"
#include "NelBuild.h"
#include "NelText.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace importtest {

namespace {

// Closes the stream as well as reading it, so a caller must not touch it afterwards. The rewind is
// needed because writing leaves the position at the end of the text, where the first fread would
// return 0 and the result would be empty.
std::string ReadStream(FILE *file) {
    std::string text;
    std::rewind(file);
    char buffer[4096];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, count);
    std::fclose(file);
    return text;
}

// The caller must know that four bytes exist from at on; ReadRecords ensures this with its loop
// condition. The lowest byte comes first: 99 08 00 00 in hex gives 0x0899, which is tag 2201.
uint32 UInt32At(const std::string &bytes, size_t at) {
    // Each char passes through uint8 before it is widened. Where char is signed, 0x99 would
    // otherwise become 0xFFFFFF99 and overwrite the higher bytes in the OR.
    return uint32(uint8(bytes[at])) | uint32(uint8(bytes[at + 1])) << 8 |
           uint32(uint8(bytes[at + 2])) << 16 | uint32(uint8(bytes[at + 3])) << 24;
}

// Picks the length by range and puts six bits in each following byte. For é, 0xE9 is below 0x800,
// so the bytes are 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
void AppendUtf8(uint32 code, std::string *out) {
    if (code < 0x80) {
        *out += char(code);
    } else if (code < 0x800) {
        *out += char(0xC0 | code >> 6);
        *out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out += char(0xE0 | code >> 12);
        *out += char(0x80 | (code >> 6 & 0x3F));
        *out += char(0x80 | (code & 0x3F));
    } else {
        *out += char(0xF0 | code >> 18);
        *out += char(0x80 | (code >> 12 & 0x3F));
        *out += char(0x80 | (code >> 6 & 0x3F));
        *out += char(0x80 | (code & 0x3F));
    }
}

// Here count is a number of bytes, not of UTF-16 units; an odd last byte is ignored.
std::string Utf8OfUnits(const uint8 *bytes, size_t count) {
    std::string text;
    for (size_t i = 0; i + 1 < count; i += 2) {
        uint32 unit = uint32(bytes[i]) | uint32(bytes[i + 1]) << 8;
        // Characters above U+FFFF take two units. The test on i + 3 keeps the second one inside
        // the buffer. For D83D DE00 the sum is 0x10000 + 0xF400 + 0x200 = 0x1F600.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < count) {
            const uint32 low = uint32(bytes[i + 2]) | uint32(bytes[i + 3]) << 8;
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            // Steps over the second unit of the pair, which would otherwise be written again as a
            // character of its own.
            i += 2;
        }
        AppendUtf8(unit, &text);
    }
    return text;
}

// Holds the module loaded for the whole test program; unloaded before the program ends.
class LoadedModule : public ::testing::Environment {
public:
    void SetUp() override {
        // RTLD_NOW resolves every symbol here, so a module with a missing one fails in SetUp and
        // not in the middle of some test.
        m_pHandle = dlopen(SLEEVIO_FILTER_MODULE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_pHandle, nullptr) << dlerror();
    }
    void TearDown() override {
        // googletest calls TearDown even when SetUp has failed, so the handle may still be null.
        if (m_pHandle != nullptr)
            dlclose(m_pHandle);
    }

private:
    void *m_pHandle = nullptr;
};

::testing::Environment *const g_pLoadedModule =
    ::testing::AddGlobalTestEnvironment(new LoadedModule);

// Makes one shell word of any text. Nothing is special between single quotes except the quote
// itself, so each one closes the word, adds an escaped quote and opens it again: d'Été becomes
// 'd'\''Été'.
std::string Quoted(const std::string &text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

const char *const kAlbumTitle = "Hélène Marchetti Quartet – Nuits d'Été";
const char *const kAlbumTracks[12] = {"Ouverture à Montmartre",
                                      "Café de la Gare",
                                      "Señorita Blue",
                                      "Über den Dächern",
                                      "Naïve Melody",
                                      "Smörgåsbord Waltz",
                                      "Crème brûlée",
                                      "Ça ira – Reprise",
                                      "L'Été indien",
                                      "Façade",
                                      "Ærø Harbour",
                                      "Bonsoir, Hélène"};
const char *const kAlbumTimes[12] = {"00:00", "04:12", "08:47", "13:02", "17:40", "21:15",
                                     "25:58", "30:31", "34:09", "39:44", "43:20", "48:06"};

ToolRun RunProgram(const std::vector<std::string> &arguments) {
    std::vector<std::string> command = {SLEEVIO_IMPORT_PROGRAM};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunCommand(command);
}

ToolRun RunCommand(const std::vector<std::string> &words) {
    // Must live until both files have been read into run, since the folder goes away with this
    // object.
    const Scratch output;
    std::string command;
    for (const std::string &word : words)
        command += (command.empty() ? "" : " ") + Quoted(word);
    // The redirections are added after the quoted words, so the shell acts on them. Input from
    // /dev/null gives a program that reads its input an end of file, where it might otherwise wait
    // at a terminal.
    command += " >" + Quoted(output / "out") + " 2>" + Quoted(output / "err") + " </dev/null";
    const int status = std::system(command.c_str());
    ToolRun run;
    // WEXITSTATUS has a meaning only after a normal exit; anything else is reported as -1. A
    // program the shell cannot find is a normal exit of the shell, with status 127.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFile(output / "out");
    run.err = ReadFile(output / "err");
    return run;
}

ToolRun RunTool(const std::vector<std::string> &arguments, bool progress, bool outTerminal) {
    ToolRun run;
    FILE *out = std::tmpfile();
    FILE *err = std::tmpfile();
    // The failure is recorded and the run returned with its initial status of -1, so a caller that
    // expects 0 or 1 fails too.
    if (out == nullptr || err == nullptr) {
        ADD_FAILURE() << "no temporary files for the tool's output";
        return run;
    }
    run.status = host::ImportMain(arguments, host::Console{out, err, progress, outTerminal});
    run.out = ReadStream(out);
    run.err = ReadStream(err);
    return run;
}

std::string ModulePath() {
    return SLEEVIO_FILTER_MODULE;
}

std::string AlbumProject() {
    return std::string(SLEEVIO_EXAMPLES_SOURCE) + "/album/album.toc";
}

std::string SummerPartyProject() {
    return std::string(SLEEVIO_EXAMPLES_BUILT) + "/summer-party/summer-party.toc";
}

std::string ReadFile(const std::string &path) {
    // A file that cannot be opened reads as an empty string, without an error. ReadRecords rejects
    // that as too short, but a test that expects empty contents must also ask Exists.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const std::string &path, const std::string &bytes) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::ofstream(path, std::ios::binary) << bytes;
}

bool Exists(const std::string &path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

void BuildDocument(const std::string &text, const std::string &path) {
    nel::Document document;
    std::vector<uint8> bytes;
    std::string error;
    // ASSERT_TRUE returns from this function only, which is why it returns void; the calling test
    // goes on without the file. The && keeps a document that failed to parse from being built.
    ASSERT_TRUE(nel::ParseText(text, "fixture", ".", &document, &error) &&
                nel::BuildDocument(document, &bytes, &error))
        << error;
    WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

bool ReadRecords(const std::string &bytes, std::vector<Record> *records) {
    records->clear();
    // The first record starts at byte 8, and of the eight bytes before it only the first four are
    // compared.
    if (bytes.size() < 8 || bytes.compare(0, 4, "NELT") != 0)
        return false;
    size_t at = 8;
    while (at + 8 <= bytes.size()) {
        const uint32 tag = UInt32At(bytes, at);
        const uint32 size = UInt32At(bytes, at + 4);
        // Compares with the bytes left instead of adding size to at, which could wrap where size_t
        // has 32 bits. The loop condition keeps the subtraction from going below zero. With 30
        // bytes and at = 8, a size of 14 fits and 15 is refused.
        if (size > bytes.size() - at - 8)
            return false;
        const uint8 *body = reinterpret_cast<const uint8 *>(bytes.data()) + at + 8;
        records->push_back({tag, Bytes(body, body + size)});
        at += 8 + size_t(size);
    }
    // One to seven bytes left over end the loop with at short of the size, and so make the result
    // false. The last record must have tag 3. After a false result the records read so far remain
    // in the list.
    return at == bytes.size() && !records->empty() && records->back().tag == 3;
}

std::string TextOf(const Record &record) {
    return Utf8OfUnits(record.body.data(), record.body.size());
}

bool SplitPicture(const Record &record, std::string *name, std::string *picture) {
    // Moves by whole units, because two zero bytes in a row may belong to different units: 41 00
    // 00 01 is "A" followed by U+0100, not the end of the name.
    for (size_t i = 0; i + 1 < record.body.size(); i += 2) {
        if (record.body[i] == 0 && record.body[i + 1] == 0) {
            *name = Utf8OfUnits(record.body.data(), i);
            // The name ends at byte i and its zero unit takes two more. For "a.jpg", i is 10 and
            // the picture starts at byte 12.
            picture->assign(record.body.begin() + long(i) + 2, record.body.end());
            return true;
        }
    }
    return false;
}

std::vector<std::string> DocumentTexts(const std::string &path) {
    std::vector<Record> records;
    EXPECT_TRUE(ReadRecords(ReadFile(path), &records)) << path;
    std::vector<std::string> texts;
    for (const Record &record : records) {
        if (record.tag == 2201)
            texts.push_back(TextOf(record));
    }
    return texts;
}

bool Holds(const std::vector<std::string> &texts, const std::string &text) {
    for (const std::string &held : texts) {
        // Looks for a part, not for equality, so a track title is also found inside a longer line.
        if (held.find(text) != std::string::npos)
            return true;
    }
    return false;
}

std::vector<std::string> DocumentPictures(const std::string &path) {
    std::vector<Record> records;
    EXPECT_TRUE(ReadRecords(ReadFile(path), &records)) << path;
    std::vector<std::string> pictures;
    for (const Record &record : records) {
        std::string name;
        std::string picture;
        if (record.tag == 67 && SplitPicture(record, &name, &picture))
            pictures.push_back(picture);
    }
    return pictures;
}

bool OnPath(const std::string &program) {
    const char *path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        std::error_code failure;
        if (!folder.empty() && std::filesystem::is_regular_file(folder + "/" + program, failure))
            return true;
    }
    return false;
}

std::string ProjectText(const std::string &title, const std::string &cover,
                        const std::vector<std::string> &tracks) {
    std::string text = "TITLE \"" + title + "\"\r\nNAME \"TEST\"\r\n";
    if (!cover.empty())
        text += "COVERBMP " + cover + "\r\n";
    int minute = 0;
    for (const std::string &track : tracks) {
        char line[64];
        // Only the fixed part goes through the buffer; the track is appended to the string, so a
        // long title is not cut. Tracks start four minutes apart: the third is at 08:00:00, the
        // twelfth at 44:00:00.
        std::snprintf(line, sizeof line, "INDEX AT %02d:00:00 \"", minute);
        text += line + track + "\"\r\n";
        minute += 4;
    }
    return text;
}

std::string ModuleWithoutTemplates() {
    // Removed when the test program ends; the module stays loaded from its deleted file.
    static const Scratch folder;
    const std::string copy = folder / "SleevioFilter.so";
    // The folder is static, so the first call copies the module and later calls in the same test
    // program find it there.
    if (!Exists(copy)) {
        std::error_code failure;
        std::filesystem::copy_file(ModulePath(), copy, failure);
        EXPECT_FALSE(failure) << failure.message();
    }
    return copy;
}

} // namespace importtest
