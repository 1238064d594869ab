// Disk files: opening by path name, reading and writing, the size of the named file and the
// description of its name.
#include "file/DiskFile.h"

#include "FileTestSupport.h"

namespace {

using DiskFileTest = FileTest;

PathName PathOf(const std::string &text) {
    return PathName(String_256(text.c_str()));
}

TEST_F(DiskFileTest, OpeningAMissingFileForReadingFailsWithTheOpenError) {
    ScratchFile scratch;
    // Built from the path of this test's own scratch file, so that it does not meet an existing
    // file by chance.
    const std::string missing = scratch.Path() + ".missing";
    VkDiskFile file(1024, FALSE, TRUE);
    EXPECT_FALSE(file.OpenPath(PathOf(missing), kOpenReadBinary, 0));
    EXPECT_EQ(kErrorOpenFailed, LastError());
    EXPECT_FALSE(file.IsUsable());
    EXPECT_TRUE(file.IsBroken());
    EXPECT_EQ(0u, file.DataSize());
}

TEST_F(DiskFileTest, WrittenBytesAreReadBackFromTheNamedFile) {
    ScratchFile scratch;
    {
        VkDiskFile writer(1024, FALSE, FALSE);
        ASSERT_TRUE(writer.OpenPath(PathOf(scratch.Path()), kOpenWriteBinary, 0));
        EXPECT_TRUE(writer.IsUsable());
        EXPECT_TRUE(writer.IsExternalFile());
        writer.WriteBytes("NELT\xA3\xA3\r\n", 8);
        EXPECT_EQ(8, writer.WritePosition());
        // Closing comes before the file is read by other means, since written bytes may still be
        // buffered. The state is checked afterwards, so it covers the closing too.
        writer.CloseFile();
        EXPECT_TRUE(writer.IsHealthy());
    }
    EXPECT_EQ(std::string("NELT\xA3\xA3\r\n"), scratch.Read());
    VkDiskFile reader(1024, FALSE, TRUE);
    ASSERT_TRUE(reader.OpenPath(PathOf(scratch.Path()), kOpenReadBinary, 0));
    EXPECT_EQ(kOpenReadBinary, reader.OpenMode());
    EXPECT_EQ(8u, reader.DataSize());
    char buffer[8];
    reader.ReadBytes(buffer, 8);
    EXPECT_EQ(std::string("NELT\xA3\xA3\r\n"), std::string(buffer, 8));
    EXPECT_TRUE(reader.IsHealthy());
    EXPECT_EQ(1, reader.NativeHandle());
    EXPECT_STREQ(scratch.Path().c_str(), reader.FilePath().ComposePath(FALSE).Text());
}

TEST_F(DiskFileTest, ALongNameIsDescribedByTheEndOfItsLeafName) {
    VkDiskFile file(1024, FALSE, FALSE);
    const std::string leaf = "a-rather-long-leaf-name-for-a-template";
    // The result is ignored: the description needs the name given to OpenPath, not an open file.
    file.OpenPath(PathOf("/some/directory/" + leaf + ".nel"), kOpenReadBinary, 0);
    StringBase out;
    // The room decides the form of the description. The leaf name has 42 characters, so 3 dots and
    // its last 17 fill the 20: "...or-a-template.nel".
    ASSERT_TRUE(out.Reserve(20));
    EXPECT_TRUE(file.DescribeName(&out));
    const std::string whole = leaf + ".nel";
    EXPECT_EQ("..." + whole.substr(whole.size() - 17), out.Text());
}

TEST_F(DiskFileTest, AShortPathIsDescribedWhole) {
    VkDiskFile file(1024, FALSE, FALSE);
    file.OpenPath(PathOf("/tmp/a.nel"), kOpenReadBinary, 0);
    // Room for far more than the 10 characters of the path, so the directory stays and no dots are
    // added.
    String_256 out;
    EXPECT_TRUE(file.DescribeName(&out));
    EXPECT_STREQ("/tmp/a.nel", out.Text());
}

} // namespace
