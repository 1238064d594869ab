// The import driver and FIFOs: a FIFO named as the project, the template or the cover is
// refused without waiting for a writer. POSIX only (Windows has no FIFOs): the Windows build
// leaves this file out (Tests.cmake).
#include "filter/Filter.h"

#include "ImportHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

using namespace importtest;

// A template whose one placeholder takes the cover picture in.
const char kCoverTemplate[] = "down\n67 wtext \"#JPG_COVER1.JPG\" hex 01\nup\n";

// A FIFO where a file is expected: opening or reading it would wait for a writer for ever.
TEST(ImportDriver, RefusesFifosWithoutWaitingForAWriter) {
    const struct {
        const char *what;
        const char *fifo;
        HRESULT expected;
    } cases[] = {
        // An unreadable project is an empty one: the companion's template is still imported.
        {"the project", "project.toc", S_OK},
        {"the template", "template.nel", E_FAIL},
        {"the cover picture", "cover.jpg", E_FAIL},
    };
    for (const auto &c : cases) {
        ProjectFiles project;
        project.Toc(kFullProject);
        project.Write("cover.jpg", CoverBytes());
        project.Template(kCoverTemplate);
        const std::string path = project.Path() + "/" + c.fifo;
        std::filesystem::remove(path);
        ASSERT_EQ(0, mkfifo(path.c_str(), 0600)) << c.what;
        CFilter filter(nullptr);
        Bytes output;
        EXPECT_EQ(c.expected, Import(&filter, project.TocPath(), &output)) << c.what;
    }
}

} // namespace
