// The JSON strings of the tools' listings: what strict parsers take, whatever bytes a name holds.
#include "JsonText.h"

#include <gtest/gtest.h>

namespace {

TEST(JsonText, EscapesWhatJsonForbidsAndWritesOnlyAscii) {
    const struct {
        std::string text;
        std::string json;
    } kCases[] = {
        {"", "\"\""},
        {"plain /path/a b.nel", "\"plain /path/a b.nel\""},
        {"say \"hi\" \\ there", "\"say \\\"hi\\\" \\\\ there\""},
        {"tab\there\nline\x7f", "\"tab\\u0009here\\u000aline\\u007f\""},
        {"Caf\xC3\xA9 \xE6\xA1\x9C", "\"Caf\\u00e9 \\u685c\""},
        {"\xF0\x9F\x8E\xB5", "\"\\ud83c\\udfb5\""},
        // A byte of another code page, a cut sequence, an overlong form, a surrogate.
        {"Caf\xE9!", "\"Caf\\ufffd!\""},
        {"end\xE6\xA1", "\"end\\ufffd\\ufffd\""},
        {"\xC0\xAF", "\"\\ufffd\\ufffd\""},
        {"\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\""},
    };
    for (const auto &c : kCases)
        EXPECT_EQ(tools::JsonString(c.text), c.json) << c.text;
}

} // namespace
