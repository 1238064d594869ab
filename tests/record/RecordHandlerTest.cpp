// Tests of the record handlers on their own: what each claims, how each answers, and the
// internal errors of impossible calls.
#include "EngineTestSupport.h"

#include "record/CompressionRecordHandler.h"
#include "record/GeneralRecordHandler.h"
#include "record/NeltFileRecord.h"
#include "record/StandardDefaultRecordHandler.h"
#include "record/StripSubTreeRecordHandler.h"
#include "support/ErrorState.h"
#include "support/ErrorStateTesting.h"

#include <gtest/gtest.h>

#include <memory>

using namespace enginetest;

namespace {

// Answers null instead of a tag list, so the inherited ClaimsTag has no array to search. The first
// case of the internal error table needs just that; HandleRecord is there because the base class
// asks for it.
class HandlerWithoutTags : public MorvaneRecordHandler {
public:
    const uint32 *HandledTags() override { return nullptr; }
    BOOL HandleRecord(CNeltFileRecord *) override { return TRUE; }
};

// Gives a prepared record with an empty body, enough for handlers that decide by the tag alone.
// The caller owns it: in a call such as HandleRecord(RecordWithTag(4000).get()) the temporary
// lives until the full expression ends, so the raw pointer stays valid for the whole call.
std::unique_ptr<CNeltFileRecord> RecordWithTag(uint32 tag) {
    std::unique_ptr<CNeltFileRecord> record(new CNeltFileRecord(tag, 0));
    record->Prepare(FALSE);
    return record;
}

TEST(RecordHandlers, ClaimTheTagsTheyList) {
    GeneralRecordHandler general;
    CompressionRecordHandler compression;
    StandardDefaultRecordHandler standard;
    StripSubTreeRecordHandler stripper;
    // Tags 0 to 39 take in both claimed groups and the gaps around them, so a handler that claims
    // a neighbour such as 4 or 29 fails too.
    for (uint32 tag = 0; tag < 40; ++tag) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(general.ClaimsTag(tag) != FALSE, tag == 2 || tag == 3 || tag == 10 || tag == 11);
        EXPECT_EQ(compression.ClaimsTag(tag) != FALSE, tag == 30 || tag == 31);
        EXPECT_FALSE(standard.ClaimsTag(tag));
        // The stripper claims nothing here because StartStripping has not been called.
        EXPECT_FALSE(stripper.ClaimsTag(tag));
        // Streaming is a property of the handler and not of the tag: the answer is the same for
        // tags the handler does not claim.
        EXPECT_TRUE(compression.IsStreamed(tag));
        EXPECT_FALSE(general.IsStreamed(tag));
    }
}

// Returns the number its context points to, so a test picks the callback's answer by setting a
// variable.
int32 ResultOfContext(void *context, CNeltFileRecord *) {
    return *static_cast<int32 *>(context);
}

TEST(RecordHandlers, DefaultHandlerAcceptsWhatTheCallbackDoesNotRefuse) {
    std::unique_ptr<CNeltFileRecord> record = RecordWithTag(4000);
    StandardDefaultRecordHandler handler;
    // With no callback set the record is accepted.
    EXPECT_TRUE(handler.HandleRecord(record.get()));
    // The sign decides: 0 and 5 accept the record, while -1 and the negative E_FAIL refuse it.
    const struct {
        int32 result;
        bool accepted;
    } cases[] = {{0, true}, {5, true}, {-1, false}, {int32(E_FAIL), false}};
    for (const auto &c : cases) {
        // The context is a pointer to non-const, so the const case is copied. The copy has to
        // outlive the HandleRecord call below, which reads it through the callback.
        int32 result = c.result;
        handler.SetCallback(&result, &ResultOfContext);
        EXPECT_EQ(handler.HandleRecord(record.get()) != FALSE, c.accepted) << c.result;
    }
}

TEST(RecordHandlers, GeneralHandlerRefusesTagsItDoesNotKnow) {
    // The error state is shared by the tests of the process; text left by an earlier one would
    // fail the check for an empty text below.
    ResetErrorStateForTesting();
    GeneralRecordHandler handler;
    EXPECT_FALSE(handler.HandleRecord(RecordWithTag(4000).get()));
    // An unknown tag is an ordinary refusal, answered with FALSE and without an internal error.
    EXPECT_STREQ(TheErrorState().m_szErrorText, "");
}

TEST(RecordHandlers, StripperEndsAtOnceWhenNoDownRecordFollows) {
    StripSubTreeRecordHandler stripper;
    stripper.StartStripping();
    // Asking about a tag is what ends the stripping: after StartStripping only tag 1 may come
    // next, and 4000 is not it. ClaimsTag therefore changes state and cannot be called just to
    // look.
    EXPECT_FALSE(stripper.ClaimsTag(4000));
    EXPECT_FALSE(stripper.IsStripping());
    stripper.StartStripping();
    // Tag 1 opens the subtree. From then on 4000 is claimed as well, until tag 0 closes the one
    // open level and the stripping ends.
    ASSERT_TRUE(stripper.ClaimsTag(1));
    EXPECT_TRUE(stripper.HandleRecord(RecordWithTag(1).get()));
    EXPECT_TRUE(stripper.ClaimsTag(4000));
    EXPECT_TRUE(stripper.HandleRecord(RecordWithTag(0).get()));
    EXPECT_FALSE(stripper.IsStripping());
    EXPECT_TRUE(stripper.PrepareToRead());
    EXPECT_FALSE(stripper.ClaimsTag(1));
}

TEST(RecordHandlers, SpareHooksKeepTheirFixedAnswers) {
    GeneralRecordHandler handler;
    EXPECT_TRUE(handler.SpareHookA());
    EXPECT_FALSE(handler.SpareHookB(1));
    EXPECT_FALSE(handler.SpareHookC(1));
    EXPECT_TRUE(handler.SpareHookD());
    EXPECT_TRUE(handler.PrepareToRead());
}

TEST(RecordHandlers, RecordInternalErrorsForImpossibleCalls) {
    // Each call builds its own handler, so no state passes from one case to the next. The lambdas
    // capture nothing, which lets them convert to plain function pointers.
    const struct {
        const char *name;
        BOOL (*call)();
        const char *source;
        int32 location;
    } cases[] = {
        {"ClaimsTag without a tag array", [] { return HandlerWithoutTags().ClaimsTag(1); },
         "cnfrech", 83},
        {"HandleStreamedRecord on a handler that does not stream",
         [] { return GeneralRecordHandler().HandleStreamedRecord(nullptr, 2, 0, 1); }, "cnfrech",
         118},
        {"BindReader without a reader", [] { return GeneralRecordHandler().BindReader(nullptr); },
         "cnfrech", 306},
        {"stripper given no record while stripping",
         [] {
             // Stripping is started first, since this case is about a null record that arrives in
             // that state.
             StripSubTreeRecordHandler stripper;
             stripper.StartStripping();
             return stripper.HandleRecord(nullptr);
         },
         "cnfrech", 996},
        {"default handler given no record",
         [] { return StandardDefaultRecordHandler().HandleRecord(nullptr); }, "cnfile", 22},
        {"general handler given no record",
         [] { return GeneralRecordHandler().HandleRecord(nullptr); }, "cnfile", 2279},
        {"atomic tag list: no record",
         [] { return GeneralRecordHandler().ReadAtomicTags(nullptr); }, "cnfile", 2361},
        {"atomic tag list: another tag",
         [] { return GeneralRecordHandler().ReadAtomicTags(RecordWithTag(11).get()); }, "cnfile",
         2362},
        {"essential tag list: no record",
         [] { return GeneralRecordHandler().ReadEssentialTags(nullptr); }, "cnfile", 2400},
        {"essential tag list: another tag",
         [] { return GeneralRecordHandler().ReadEssentialTags(RecordWithTag(10).get()); }, "cnfile",
         2401},
        {"compression handler given no record",
         [] { return CompressionRecordHandler().HandleRecord(nullptr); }, "rechcomp", 53},
        {"compression handler given a record",
         [] { return CompressionRecordHandler().HandleRecord(RecordWithTag(30).get()); },
         "rechcomp", 56},
        {"compression handler given tag 0",
         [] { return CompressionRecordHandler().HandleStreamedRecord(nullptr, 0, 4, 1); },
         "rechcomp", 102},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the text compared below was recorded by this call and not
        // by the one before.
        ResetErrorStateForTesting();
        EXPECT_FALSE(c.call());
        // Source and location together show which check answered: for the atomic tag list 2361 is
        // the null record and 2362 the wrong tag, though both calls return FALSE.
        EXPECT_STREQ(TheErrorState().m_szErrorText,
                     InternalErrorText(c.source, c.location).c_str());
    }
}

TEST(RecordHandlers, TagListsWithoutABoundReaderDiscardTheirTags) {
    // Eight bytes are room for two 32-bit tags, so there is something to discard. BindReader is
    // not called, and the read must still succeed.
    CNeltFileRecord record(10, 8);
    ASSERT_TRUE(record.Prepare(TRUE));
    EXPECT_TRUE(GeneralRecordHandler().ReadAtomicTags(&record));
}

} // namespace
