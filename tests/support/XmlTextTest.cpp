// XmlEscaped: the characters XML gives a meaning become entities; every other byte stays.
#include "support/XmlText.h"

#include <gtest/gtest.h>

namespace {

TEST(XmlText, EscapesTheMarkupCharactersAndKeepsEveryOtherByte) {
    const struct {
        const char *text;
        const char *escaped;
    } kCases[] = {
        {"", ""},
        {"plain", "plain"},
        {"Side <A> & \"B\"", "Side &lt;A&gt; &amp; &quot;B&quot;"},
        {"it's", "it's"},
        {"&amp;", "&amp;amp;"},
        {"H\xc3\xa9l\xc3\xa8ne \xe2\x80\x93 \xe9t\xe9",
         "H\xc3\xa9l\xc3\xa8ne \xe2\x80\x93 \xe9t\xe9"},
    };
    for (const auto &c : kCases)
        EXPECT_EQ(XmlEscaped(c.text), c.escaped) << c.text;
}

} // namespace
