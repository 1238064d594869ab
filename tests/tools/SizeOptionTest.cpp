// Tests of the value of a limit option: bytes, with K, M or G, and nothing that overflows.
#include "SizeOption.h"

#include <gtest/gtest.h>

namespace {

TEST(SizeOption, ReadsBytesWithAUnitAndRefusesAnythingElse) {
    const struct {
        const char *text;
        bool valid;
        uint64 bytes;
    } cases[] = {
        {"0", true, 0},
        {"4096", true, 4096},
        {"1K", true, 1024},
        {"16m", true, uint64(16) << 20},
        {"2G", true, uint64(2) << 30},
        {"18446744073709551615", true, ~uint64(0)},
        {"18446744073709551616", false, 0},
        {"17179869184G", false, 0},
        {"", false, 0},
        {"K", false, 0},
        {"-1", false, 0},
        {"1.5M", false, 0},
        {"1KB", false, 0},
        {"1T", false, 0},
        {" 1", false, 0},
    };
    for (const auto &c : cases) {
        uint64 bytes = 7;
        EXPECT_EQ(tools::ParseSize(c.text, &bytes), c.valid) << c.text;
        EXPECT_EQ(bytes, c.valid ? c.bytes : 7u) << c.text;
    }
}

} // namespace
