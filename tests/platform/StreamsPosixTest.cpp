// The POSIX file stream when the system refuses bytes (a file size limit stands in for a full
// disk): the first refusal fails the Write that meets it, every Write after it and Commit, also
// when it comes only with the last block, at the Commit that puts it on the file.
#include "platform/streams.h"

#include "common/ScratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>

namespace {

// Files may not grow past the limit while it is in force.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_previous = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limited = m_saved;
        limited.rlim_cur = limit;
        m_bSet = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_previous);
    }
    bool IsSet() const { return m_bSet; }

private:
    struct rlimit m_saved;
    void (*m_previous)(int);
    bool m_bSet = false;
};

struct RefusalCase {
    const char *name;
    rlim_t limit;
    ULONG piece;
    ULONG pieces;
    // Whether one of the Writes fails, or only the Commit.
    bool aWriteFails;
};

const RefusalCase kRefusals[] = {
    {"small writes held until the commit", 4096, 100, 100, false},
    {"the last byte held until the commit", 9999, 100, 100, false},
    {"small writes beyond a block", 300 * 1024, 1000, 600, true},
    {"one write larger than a block", 4096, 1024 * 1024, 1, true},
};

TEST(FileStreamRefusal, TheFirstRefusedWriteFailsEveryLaterWriteAndTheCommit) {
    for (const RefusalCase &refusal : kRefusals) {
        SCOPED_TRACE(refusal.name);
        const testsupport::ScratchFile file;
        ASSERT_FALSE(file.Path().empty());
        IStream *stream = nullptr;
        ASSERT_EQ(S_OK, platform::OpenFileStream(file.Path().c_str(), platform::kFileStreamCreate,
                                                 &stream));
        const std::string bytes(refusal.piece, 'n');
        HRESULT commit = S_OK;
        bool aWriteFailed = false;
        bool laterWritesFailed = true;
        {
            FileSizeLimit limit(refusal.limit);
            ASSERT_TRUE(limit.IsSet());
            for (ULONG i = 0; i < refusal.pieces; ++i) {
                const bool failed = FAILED(stream->Write(bytes.data(), refusal.piece, nullptr));
                if (aWriteFailed && !failed)
                    laterWritesFailed = false;
                aWriteFailed = aWriteFailed || failed;
            }
            commit = stream->Commit(STGC_DEFAULT);
        }
        EXPECT_EQ(refusal.aWriteFails, aWriteFailed);
        EXPECT_TRUE(laterWritesFailed);
        EXPECT_EQ(STG_E_MEDIUMFULL, commit);
        // The refusal stays: nothing more is taken.
        EXPECT_EQ(STG_E_MEDIUMFULL, stream->Write("x", 1, nullptr));
        EXPECT_EQ(STG_E_MEDIUMFULL, stream->Commit(STGC_DEFAULT));
        stream->Release();
    }
}

} // namespace
