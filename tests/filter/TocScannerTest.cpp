// The project file scanner against the C library's own formatted input: the four project line
// formats give the same results, texts and numbers as fscanf gives for the same file after the
// text-mode translation, on hand-picked and on generated inputs, read from the file and from its
// bytes in memory.
#include "filter/TocScanner.h"

#include "ImportHarness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>
#include <string>

namespace {

// What the text mode of the product's run-time gives for raw bytes: CR LF is LF, a lone CR
// stays, 0x1A ends the data.
std::string TextModeTranslation(const std::string &raw) {
    // Example: "a\r\r\nb" becomes "a\r\nb". The first CR is followed by another CR and stays; the
    // second stands before the LF and is dropped.
    std::string text;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\x1A')
            break;
        // Only the CR is skipped; the LF is added in the next round. The bound check keeps a CR
        // that is the last byte.
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')
            continue;
        text += raw[i];
    }
    return text;
}

// A record of one project read: each format's result and what it stored, then whether the
// data was at its end, as the reader sees them.
std::string ReadWithScanner(TocScanner &scanner) {
    std::ostringstream log;
    std::string text;
    // Each target sets one of its two pointers, the text or the number, to suit the conversion at
    // its place in the format.
    const TocScanner::Target textTarget = {&text, nullptr};
    // The order matters, because a format that fails keeps what it has already matched. For an
    // empty title, TITLE and the first quote are used up, the text conversion finds nothing, and
    // the later formats start at the second quote and fail too.
    const char *const headFormats[] = {"TITLE \"%[^\"]\"\n", "NAME \"%[^\"]\"\n",
                                       "COVERBMP %[^\n]\n"};
    for (const char *format : headFormats) {
        text.clear();
        const int32 result = scanner.Scan(format, &textTarget, 1);
        // The result counts stored values, not a full match: a title without its closing quote
        // still gives 1. The text is logged only when one was stored; the result may also be 0 or
        // the negative end-of-data value.
        log << result << "[" << (result > 0 ? text : "") << "] ";
    }
    // The limit of 50 bounds the loop, and the reference reader has the same one. The line break
    // that ends each format skips all white space, so after a last good line the scanner has
    // already met the end and the loop stops.
    for (int line = 0; line < 50 && !scanner.AtEnd(); ++line) {
        // Zeroed for each line so that numbers not reached log as 0 on both sides: "INDEX AT
        // 01:02" gives result 2 and the numbers 1, 2, 0.
        int32 numbers[3] = {0, 0, 0};
        text.clear();
        const TocScanner::Target targets[] = {{nullptr, &numbers[0]},
                                              {nullptr, &numbers[1]},
                                              {nullptr, &numbers[2]},
                                              {&text, nullptr}};
        // The width of two counts the sign: "+05:" is read as "+0", and the 5 then fails against
        // the colon, giving result 1. "100:" likewise stores 10 and fails at the second zero.
        const int32 result = scanner.Scan("INDEX AT %02d:%02d:%02d \"%[^\"]\"\n", targets, 4);
        log << result << "(" << numbers[0] << "," << numbers[1] << "," << numbers[2] << ","
            << (result > 3 ? text : "") << ") ";
        if (result != 4)
            break;
    }
    log << "end=" << scanner.AtEnd();
    return log.str();
}

// The reference side. Its log must match the scanner's character for character, so a change to a
// format, the line limit or the layout has to be made in both functions.
std::string ReadWithFscanf(FILE *file) {
    std::ostringstream log;
    // Larger than any generated input, so the C library's buffers cannot overflow.
    static char text[16384];
    int result;
    text[0] = 0;
    // The buffer is logged as a C string and so ends at the first zero byte; the scanner's text
    // has to end there too.
    result = std::fscanf(file, "TITLE \"%[^\"]\"\n", text);
    log << result << "[" << (result > 0 ? text : "") << "] ";
    text[0] = 0;
    result = std::fscanf(file, "NAME \"%[^\"]\"\n", text);
    log << result << "[" << (result > 0 ? text : "") << "] ";
    text[0] = 0;
    result = std::fscanf(file, "COVERBMP %[^\n]\n", text);
    log << result << "[" << (result > 0 ? text : "") << "] ";
    for (int line = 0; line < 50 && !std::feof(file); ++line) {
        int numbers[3] = {0, 0, 0};
        text[0] = 0;
        result = std::fscanf(file, "INDEX AT %02d:%02d:%02d \"%[^\"]\"\n", &numbers[0], &numbers[1],
                             &numbers[2], text);
        log << result << "(" << numbers[0] << "," << numbers[1] << "," << numbers[2] << ","
            << (result > 3 ? text : "") << ") ";
        if (result != 4)
            break;
    }
    // feof may return any nonzero value; the comparison turns it into the 0 or 1 that the
    // scanner's side logs.
    log << "end=" << (std::feof(file) != 0);
    return log.str();
}

// Runs one input through three readers: fscanf on the translated text, the scanner on the raw
// file, and the scanner on the raw bytes in memory. The fscanf log is the expected one for both
// scanner runs.
class ScannerComparison {
public:
    // Both records for raw project bytes.
    void Compare(const std::string &raw, const std::string &what) {
        const std::string rawPath = m_directory.Write("raw.toc", raw);
        // The translation is done for fscanf alone. The scanner gets the raw bytes and has to do
        // it itself.
        const std::string textPath = m_directory.Write("text.toc", TextModeTranslation(raw));
        FILE *rawFile = std::fopen(rawPath.c_str(), "rb");
        // Opened as binary as well, so that no run-time translates the text a second time.
        FILE *textFile = std::fopen(textPath.c_str(), "rb");
        ASSERT_NE(nullptr, rawFile);
        ASSERT_NE(nullptr, textFile);
        const std::string expected = ReadWithFscanf(textFile);
        TocScanner fromFile(rawFile);
        EXPECT_EQ(expected, ReadWithScanner(fromFile)) << what;
        // The length is passed along, so zero bytes inside the data do not end it.
        TocScanner fromBytes(raw.data(), raw.size());
        EXPECT_EQ(expected, ReadWithScanner(fromBytes)) << what << " (from its bytes)";
        // Closed only after the scanner that reads through it has finished.
        std::fclose(rawFile);
        std::fclose(textFile);
    }

private:
    importtest::ScratchDirectory m_directory;
};

// Makes an input readable in a failure message. A backslash is not escaped, so the result is for
// reading and not for turning back into bytes.
std::string Escaped(const std::string &raw) {
    std::string text;
    char hex[8];
    // Unsigned, because a negative char would be widened before printing: 0xE9 would come out as
    // FFFFFFE9 and be cut by the small buffer.
    for (unsigned char c : raw) {
        if (c >= 0x20 && c < 0x7F) {
            text += static_cast<char>(c);
        } else {
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            text += hex;
        }
    }
    return text;
}

// These are zero-terminated, so an input that contains a zero byte cannot stand here; the test
// adds those with an explicit length.
const char *const kHandPicked[] = {
    "TITLE \"Album\"\nNAME \"Disc\"\nCOVERBMP C:\\a b\\c.jpg\n"
    "INDEX AT 00:00:00 \"Intro\"\nINDEX AT 04:31:12 \"Song\"\n",
    "TITLE \"Album\"\r\nNAME \"Disc\"\r\nCOVERBMP c.jpg\r\nINDEX AT 01:02:03 \"A\"\r\n",
    "INDEX AT 01:02:03 \"Only tracks\"\nINDEX AT 02:03:04 \"Two\"",
    "TITLE \"\"\nNAME \"n\"\nCOVERBMP c\nINDEX AT 01:02:03 \"A\"\n",
    " TITLE \"late\"\n",
    "\nTITLE \"late\"\n",
    "TITLE \"t\"\nCOVERBMP \nnext line\nINDEX AT 01:02:03 \"A\"\n",
    "TITLE\"t\"NAME\"n\"COVERBMP x\nINDEXAT1:2:3\"A\"",
    "INDEX AT +5:-0:+1 \"signs\"\n",
    "INDEX AT +05:00:00 \"plus zero five\"\n",
    "INDEX AT 100:00:00 \"three digits\"\n",
    "INDEX AT 01:02:-1 \"negative frames\"\n",
    "INDEX AT 1 : 2:3 \"blank before colon\"\n",
    "INDEX AT  7:\t8:\n9 \"blanks in numbers\"\n",
    "INDEX AT 01:02:03 \"spans\nlines\"\nINDEX AT 02:03:04 \"B\"\n",
    "TITLE \"cut\x1A\"\nNAME \"n\"\n",
    "TITLE \"lone\rcr\"\rNAME \"n\"\r\r\nCOVERBMP a\rb\n",
    "TITLE \"unterminated",
    "TITLE \"t\"\nINDEX AT 01:02:03 \"A\"\nINDEX AT 99:99:99 \"B\"\ngarbage\n",
    "INDEX AT 01:02",
    "INDEX AT 01:02:03",
    "INDEX AT 01:02:03 \"",
    "INDEX AT -",
    "INDEX AT -:",
    "",
    "\x1A"
    "TITLE \"t\"\n",
    "COVERBMP \"quoted path\" with \"quotes\"\n",
    "TITLE \"\xE9t\xE9\"\nCOVERBMP \x93\x5C\x8A\n",
};

TEST(TocScanner, HandPickedProjectsReadAsTheCLibraryReadsThem) {
    ScannerComparison comparison;
    for (const char *text : kHandPicked)
        comparison.Compare(text, Escaped(text));
    // The length, 26, is given because a string built from the literal alone would stop at the
    // zero byte after "has".
    comparison.Compare(std::string("TITLE \"has\0zero\"\nNAME \"n\"\n", 26), "zero byte in title");
    comparison.Compare(std::string("TITLE \"\0\"\nINDEX AT 01:02:03 \"A\"\n", 33), "zero title");
}

TEST(TocScanner, GeneratedProjectsReadAsTheCLibraryReadsThem) {
    const std::string kPieces[] = {
        "TITLE", "NAME", "COVERBMP", "INDEX", "AT",   "INDEX AT ", " ",
        "  ",    "\t",   "\n",       "\r\n",  "\r",   "\"",        "\"",
        "\"",    ":",    ":",        "0",     "1",    "05",        "12",
        "100",   "+",    "-",        "x",     "ab c", "\x1A",      std::string(1, '\0'),
        "\xE9",  "\v",   "\f"};
    const size_t kPieceCount = sizeof kPieces / sizeof kPieces[0];
    // A fixed seed, and the standard fixes the generator's sequence, so each run tests the same
    // inputs and a failure can be repeated.
    std::mt19937 random(20240501);
    ScannerComparison comparison;
    for (int round = 0; round < 3000; ++round) {
        // Mostly well-formed projects with a few pieces inserted or bytes removed, so that every
        // format is reached and fails in every place; every fourth round pieces alone.
        std::string raw;
        int changes = static_cast<int>(random() % 5);
        if (round % 4 == 0) {
            // 4 to 23 changes, starting from an empty input.
            changes = 4 + static_cast<int>(random() % 20);
        } else {
            const char *const kHeadLines[] = {"TITLE \"t\"\n", "NAME \"n\"\n", "COVERBMP c\n"};
            for (const char *line : kHeadLines)
                if (random() % 4 != 0)
                    raw += line;
            for (int track = static_cast<int>(random() % 4); track > 0; --track)
                raw += "INDEX AT 01:02:03 \"a\"\r\n";
        }
        for (int i = 0; i < changes; ++i) {
            // The position may equal the size, which appends when inserting.
            const size_t at = raw.empty() ? 0 : random() % (raw.size() + 1);
            const size_t piece = random() % kPieceCount;
            if (random() % 4 == 0 && !raw.empty())
                raw.erase(at < raw.size() ? at : raw.size() - 1, 1);
            else
                raw.insert(at, kPieces[piece]);
        }
        comparison.Compare(raw, Escaped(raw));
        // One differing input is enough; its escaped bytes are already in the message.
        if (HasFailure())
            break;
    }
}

TEST(TocScanner, TextLongerThanAnyFixedBufferIsKeptWhole) {
    importtest::ScratchDirectory directory;
    const std::string title(5000, 'T');
    const std::string path = directory.Write("long.toc", "TITLE \"" + title + "\"\n");
    FILE *file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(nullptr, file);
    TocScanner scanner(file);
    std::string text;
    const TocScanner::Target target = {&text, nullptr};
    EXPECT_EQ(1, scanner.Scan("TITLE \"%[^\"]\"\n", &target, 1));
    EXPECT_EQ(title, text);
    // The line break at the end of the format reads on past white space and so meets the end of
    // the data within the same call.
    EXPECT_TRUE(scanner.AtEnd());
    std::fclose(file);
}

} // namespace
