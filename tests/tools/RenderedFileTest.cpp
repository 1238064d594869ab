// Tests of the file names of a drawing of every page: the name of each page's file, and the
// names that are, or are not, a page's file of a drawing.
#include "RenderedFile.h"

#include <gtest/gtest.h>

namespace {

TEST(RenderedFile, NamesEachPageBeforeTheExtensionAndKnowsThoseNamesBack) {
    const struct {
        const char *output;
        int page;
        const char *file;
    } kPages[] = {
        {"album.png", 1, "album-1.png"},
        {"out/Inlay.SVG", 12, "out/Inlay-12.SVG"},
        {"a.b-2.png", 3, "a.b-2-3.png"},
    };
    for (const auto &page : kPages) {
        EXPECT_EQ(tools::PageFileName(page.output, page.page), page.file);
        EXPECT_EQ(tools::PageOfFileName(page.output, page.file), page.page) << page.file;
    }
    const char *const kOthers[] = {
        "album.png",   "album-.png",  "album-0.png",   "album-01.png", "album-1.PNG",
        "album-1.svg", "album-x.png", "album-1-2.png", "albums-1.png", "album-1.png.png",
    };
    for (const char *other : kOthers)
        EXPECT_EQ(tools::PageOfFileName("album.png", other), 0) << other;
}

} // namespace
