// Helpers shared by the record buffer tests: a body and type log as byte vectors, a record
// filled the way the record file reader fills one, and counting what is left to read.
#pragma once

#include "record/NeltFileRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

namespace recordtest {

typedef std::vector<uint8> Bytes;

const uint32 kTag = 42;
const uint32 kOpen = CNeltFileRecord::kOpenEnded;

inline Bytes BodyOf(const CNeltFileRecord &record) {
    const uint8 *body = record.Body();
    return body ? Bytes(body, body + record.BodySize()) : Bytes();
}

inline Bytes LogOf(const CNeltFileRecord &record) {
    const FTTypeList *log = record.TypeList();
    return log && log->Data() ? Bytes(log->Data(), log->Data() + log->Length()) : Bytes();
}

// A prepared fixed record holding bytes, filled the way the record file reader fills one.
inline std::unique_ptr<CNeltFileRecord> RecordOf(const Bytes &bytes) {
    std::unique_ptr<CNeltFileRecord> record(new CNeltFileRecord(kTag, uint32(bytes.size())));
    EXPECT_TRUE(record->Prepare(FALSE));
    if (!bytes.empty())
        std::memcpy(record->Body(), bytes.data(), bytes.size());
    return record;
}

// Bytes left after the cursor, counted by reading them.
inline uint32 Remaining(CNeltFileRecord &record) {
    uint32 count = 0;
    uint8 byte;
    while (record.FetchByte(&byte))
        ++count;
    return count;
}

inline Bytes Repeat(uint8 value, size_t count) {
    return Bytes(count, value);
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}
} // namespace recordtest
