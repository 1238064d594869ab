// Tests of the tag map: 65 chained buckets, later additions replacing earlier ones.
#include "record/TagMap.h"

#include "record/RecordHandler.h"

#include <gtest/gtest.h>

namespace {

// The map tests compare handler addresses and call no method of the handlers, so the answers here
// do not matter.
class StubHandler : public MorvaneRecordHandler {
public:
    const uint32 *HandledTags() override { return nullptr; }
    BOOL HandleRecord(CNeltFileRecord *) override { return TRUE; }
};

TEST(TagMap, FindsNothingBeforeTheFirstAddition) {
    CNeltFileMapTagToHandler map;
    EXPECT_EQ(map.Lookup(0), nullptr);
    // A null handler can be added, but Lookup then answers as it does for a tag that was never
    // added.
    EXPECT_TRUE(map.Add(5, nullptr));
    EXPECT_EQ(map.Lookup(5), nullptr);
}

TEST(TagMap, KeepsTagsOfOneBucketApart) {
    // 5, 70, 135 and 0xFFFFFFFF - 60 all fall into bucket 5.
    const uint32 tags[] = {5, 70, 135, 0xFFFFFFFFu - 60};
    StubHandler handlers[4];
    CNeltFileMapTagToHandler map;
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(map.Add(tags[i], &handlers[i]));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(map.Lookup(tags[i]), &handlers[i]);
    // 200 is 3 * 65 + 5, so it shares the bucket of 5, 70 and 135 without having been added.
    // Lookup must compare the tags in the chain, not just find the bucket filled.
    EXPECT_EQ(map.Lookup(200), nullptr);
}

TEST(TagMap, ALaterAdditionForATagReplacesTheEarlierOne) {
    StubHandler first;
    StubHandler second;
    CNeltFileMapTagToHandler map;
    ASSERT_TRUE(map.Add(5, &first));
    ASSERT_TRUE(map.Add(5, &second));
    EXPECT_EQ(map.Lookup(5), &second);
}

TEST(TagMap, HoldsMoreEntriesThanOneBlock) {
    StubHandler handlers[25];
    CNeltFileMapTagToHandler map;
    // Steps of 65 keep the remainder at 25 (1000 is 15 * 65 + 25), so all 25 entries, up to tag
    // 2560, hang in one chain.
    for (uint32 i = 0; i < 25; ++i)
        ASSERT_TRUE(map.Add(1000 + i * 65, &handlers[i]));
    for (uint32 i = 0; i < 25; ++i)
        EXPECT_EQ(map.Lookup(1000 + i * 65), &handlers[i]);
}

} // namespace
