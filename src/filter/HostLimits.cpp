// The settings are read afresh at each import, so that a host may change them between two.
#include "filter/HostLimits.h"

#include "platform/settings.h"

#include <string>

namespace {

// Turns two text settings into numeric limits and back, with 0 meaning no limit in both
// directions.
uint64 ReadLimit(const char *name) {
    std::string text;
    if (!platform::ReadSetting(name, &text) || text.empty() || text.size() > 20)
        return 0;
    uint64 value = 0;
    for (char c : text) {
        const uint64 digit = uint64(c - '0');
        // Tests for overflow before multiplying: after 1844674407370955161 a digit 5 still fits
        // into 64 bits, while a 6 makes the whole setting count as 0.
        if (c < '0' || c > '9' || value > (~uint64(0) - digit) / 10)
            return 0;
        value = value * 10 + digit;
    }
    return value;
}

bool WriteLimit(const char *name, uint64 value) {
    return value == 0 ? platform::RemoveSetting(name)
                      : platform::WriteSetting(name, std::to_string(value));
}

} // namespace

RecordReadLimits HostReadLimits() {
    RecordReadLimits limits;
    limits.record = ReadLimit(kRecordLimitSetting);
    limits.ratio = ReadLimit(kRatioLimitSetting);
    return limits;
}

bool SetHostReadLimits(const RecordReadLimits &limits) {
    // Both settings are attempted before the results are combined, so a failure of the first does
    // not skip the second.
    const bool record = WriteLimit(kRecordLimitSetting, limits.record);
    const bool ratio = WriteLimit(kRatioLimitSetting, limits.ratio);
    return record && ratio;
}
