// The read limits a host hands the filter through the process settings: what the filter takes
// from each text, and the host's side that writes them.
#include "filter/HostLimits.h"

#include "platform/settings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Puts both settings back as they were when the test is over.
class SavedLimits {
public:
    // The flags keep a setting that was absent apart from one that was there with an empty text.
    SavedLimits() {
        m_bRecord = platform::ReadSetting(kRecordLimitSetting, &m_sRecord);
        m_bRatio = platform::ReadSetting(kRatioLimitSetting, &m_sRatio);
    }
    ~SavedLimits() {
        Restore(kRecordLimitSetting, m_bRecord, m_sRecord);
        Restore(kRatioLimitSetting, m_bRatio, m_sRatio);
    }
    // A copy would restore the settings a second time when it is destroyed, perhaps in the middle
    // of a test.
    SavedLimits(const SavedLimits &) = delete;
    SavedLimits &operator=(const SavedLimits &) = delete;

private:
    // Removes a setting that was absent before, since writing an empty text would leave it
    // present.
    static void Restore(const char *name, bool was, const std::string &value) {
        if (was)
            platform::WriteSetting(name, value);
        else
            platform::RemoveSetting(name);
    }
    bool m_bRecord;
    bool m_bRatio;
    std::string m_sRecord;
    std::string m_sRatio;
};

TEST(HostLimits, AreTakenOnlyFromWholeDecimalNumbers) {
    SavedLimits saved;
    const struct {
        const char *text; // null: the setting is not there
        // 18446744073709551615 is the largest uint64 and is taken as it is. One more gives 0,
        // which means no limit, and does not wrap or stop at the maximum.
        uint64 limit;
    } kCases[] = {
        {nullptr, 0},
        {"", 0},
        {"1024", 1024},
        {"18446744073709551615", 18446744073709551615u},
        {"18446744073709551616", 0},
        {"99999999999999999999999", 0},
        {"1K", 0},
        {"-5", 0},
        {" 7", 0},
    };
    for (const auto &c : kCases) {
        // A null pointer cannot be streamed as text, hence the replacement for the missing
        // setting.
        SCOPED_TRACE(c.text == nullptr ? "not set" : c.text);
        if (c.text == nullptr) {
            // The setting may already be absent here, so the test counts on removal succeeding in
            // that case too.
            ASSERT_TRUE(platform::RemoveSetting(kRecordLimitSetting));
            ASSERT_TRUE(platform::RemoveSetting(kRatioLimitSetting));
        } else {
            ASSERT_TRUE(platform::WriteSetting(kRecordLimitSetting, c.text));
            ASSERT_TRUE(platform::WriteSetting(kRatioLimitSetting, c.text));
        }
        const RecordReadLimits limits = HostReadLimits();
        EXPECT_EQ(limits.record, c.limit);
        EXPECT_EQ(limits.ratio, c.limit);
    }
}

TEST(HostLimits, AHostSetsThemAndAZeroLimitRemovesItsSetting) {
    // Declared before the first ASSERT, so its destructor restores the settings even when a failed
    // check returns early.
    SavedLimits saved;
    RecordReadLimits limits;
    limits.record = 268435456;
    limits.ratio = 200;
    ASSERT_TRUE(SetHostReadLimits(limits));
    EXPECT_EQ(HostReadLimits().record, limits.record);
    EXPECT_EQ(HostReadLimits().ratio, limits.ratio);
    // Only the ratio goes to zero: its setting must disappear while the record limit written with
    // it stays readable.
    limits.ratio = 0;
    ASSERT_TRUE(SetHostReadLimits(limits));
    std::string text;
    EXPECT_FALSE(platform::ReadSetting(kRatioLimitSetting, &text));
    EXPECT_EQ(HostReadLimits().record, limits.record);
}

} // namespace
