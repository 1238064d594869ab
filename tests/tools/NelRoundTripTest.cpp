// The round trip of the text form over the fixture set: build, dump and build again give the
// same bytes, and dumping again gives the same text.
#include "NelTestSupport.h"

#include <gtest/gtest.h>

using namespace neltest;

namespace {

// Passes fixture texts through BuildOrFail and DumpOrFail, handing the result of one stage to the
// next, and looks for exact lines in the dump of one fixture.
TEST(NelRoundTrip, BuildDumpBuildGivesTheSameBytesForEveryFixture) {
    for (const char *name :
         {"engine-tags.nel.txt", "compressed.nel.txt", "plain.nel.txt", "texts.nel.txt"}) {
        SCOPED_TRACE(name);
        const Bytes built = BuildOrFail(ReadText(FixturePath(name)));
        const std::string dumped = DumpOrFail(built);
        const Bytes rebuilt = BuildOrFail(dumped);
        EXPECT_EQ(rebuilt, built);
        EXPECT_EQ(DumpOrFail(rebuilt), dumped);
        // The true asks for the JSON dump, which is only compared and never built back into bytes.
        EXPECT_EQ(DumpOrFail(rebuilt, true), DumpOrFail(built, true));
    }
}

TEST(NelRoundTrip, DecodesTextsInTheDumpAndEscapesOnlyWhatNeedsIt) {
    const std::string dumped = DumpOrFail(BuildOrFail(ReadText(FixturePath("texts.nel.txt"))));
    // Size 32 is 15 characters and a closing zero, two bytes each; 41004200 has no closing zero
    // and stays hex. One literal is split because the letter e would otherwise extend the \x9F
    // escape.
    for (const char *line : {
             "text \"Producer \\\"quoted\\\" \\\\ \\xFF\\x80\" \"1.0\\t\" \"\"",
             "wchars \"caf\xC3\xA9 \\\"q\\\" back\\\\slash\"",
             "wchars \"line\\nbreak\\ttab\\0zero\\x01\"",
             "wchars \"Gr\xC3\xBC\xC3\x9F"
             "e, \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E, \xF0\x9F\x98\x80\"",
             "wchars \"lone \\uD800 and \\uDC00 and \\uFFFF\"",
             "2201 size 3 hex 410042",
             "67 size 32 wtext \"#JPG_COVER1.JPG\"",
             "67 size 4 hex 41004200",
         }) {
        EXPECT_NE(dumped.find(line), std::string::npos) << line << "\nin\n" << dumped;
    }
}

} // namespace
