// The POSIX conversions of the single-byte code pages, which go by a table of their bytes made
// through iconv, against iconv itself: every byte alone and in texts of many bytes.
#include "platform/text.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <string>

namespace {

// iconv's UTF-16 of one byte of the code page named, or -1 when iconv refuses it.
int32 IconvUnit(const char *name, uint8 byte) {
    const iconv_t cd = iconv_open("UTF-16LE", name);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return -2;
    char in[1] = {static_cast<char>(byte)};
    char out[8];
    char *inPointer = in;
    char *outPointer = out;
    size_t inLeft = 1;
    size_t outLeft = sizeof out;
    const bool done = iconv(cd, &inPointer, &inLeft, &outPointer, &outLeft) != size_t(-1) &&
                      sizeof out - outLeft == 2;
    iconv_close(cd);
    return done ? static_cast<uint8>(out[0]) | static_cast<uint8>(out[1]) << 8 : -1;
}

// Windows' 1252 gives its five undefined bytes the C1 control of the same value.
bool IsWesternC1(uint32 codePage, uint8 byte) {
    return codePage == 1252 &&
           (byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D);
}

TEST(SingleByteCodePages, ConvertEveryByteAloneAndInTextsAsIconvDoes) {
    const struct {
        uint32 codePage;
        const char *name;
    } cases[] = {{1250, "CP1250"},      {1251, "CP1251"},      {1252, "CP1252"},
                 {1253, "CP1253"},      {1254, "CP1254"},      {1256, "CP1256"},
                 {1257, "CP1257"},      {28591, "ISO-8859-1"}, {28592, "ISO-8859-2"},
                 {28595, "ISO-8859-5"}, {28597, "ISO-8859-7"}, {20127, "ANSI_X3.4-1968"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string all;
        std::u16string expected;
        for (uint32 value = 0; value < 256; ++value) {
            const uint8 byte = static_cast<uint8>(value);
            const int32 unit = IsWesternC1(c.codePage, byte) ? value : IconvUnit(c.name, byte);
            ASSERT_NE(unit, -2);
            std::u16string wide;
            const char text[1] = {static_cast<char>(byte)};
            EXPECT_EQ(platform::CodePageToWide(c.codePage, text, 1, &wide), unit >= 0) << value;
            if (unit < 0)
                continue;
            EXPECT_EQ(wide, std::u16string(1, static_cast<char16_t>(unit))) << value;
            all += static_cast<char>(byte);
            expected += static_cast<char16_t>(unit);
        }
        std::u16string wide;
        ASSERT_TRUE(platform::CodePageToWide(c.codePage, all.data(), all.size(), &wide));
        EXPECT_EQ(wide, expected);
        // One byte the code page leaves undefined fails the whole text, as iconv fails it.
        for (uint32 value = 0x80; value < 256; ++value) {
            if (IsWesternC1(c.codePage, uint8(value)) || IconvUnit(c.name, uint8(value)) >= 0)
                continue;
            const std::string text = all + static_cast<char>(value) + "tail";
            EXPECT_FALSE(platform::CodePageToWide(c.codePage, text.data(), text.size(), &wide));
            EXPECT_TRUE(wide.empty());
            break;
        }
    }
}

} // namespace
