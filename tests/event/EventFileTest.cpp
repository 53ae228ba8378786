/*
 * Checks the binary event file from three sides: the bounds-checked view over its bytes, loading
 * into the village and quest players, and the text assembler that produces it. Tests usually build
 * an evdtool::Source, turn it into bytes with evdtool::Write and then damage chosen fields with
 * StoreLe32 or a resize, so the hand-written offsets must follow the record layout. The load tests
 * store such bytes under a group number with WriteEvd before calling Load, and both players share
 * the cache in g_eventFileManager. A view keeps reading the image it was given, so the vector must
 * outlive it.
 */
#include "EventTestSupport.h"
#include "foundation/util/LittleEndian.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using eventtest::EventTest;
using eventtest::SetFlagStep;
using eventtest::TestFlagCondition;

// Gives three records numbered 4, 9 and 4: the repeated number shows which one a lookup returns,
// and event 9 has no steps. Step 1 of the first event is the only step with conditions. Other
// tests patch these records by byte offset, so reordering events or steps here moves what those
// writes hit.
evdtool::Source TwoEvents()
{
    evdtool::Source source;
    evdtool::Event first{4, {SetFlagStep(1, 0), SetFlagStep(1, 1)}};
    first.steps[1].conditions = {TestFlagCondition(1, 2), TestFlagCondition(1, 3, 0, true)};
    first.steps[1].logic = 2;
    first.steps[1].wait = true;
    source.events = {first, {9, {}}, {4, {SetFlagStep(1, 5)}}};
    return source;
}

TEST(EventFileView, RecordsResolveThroughTheirAreas)
{
    const std::vector<uint8_t> image = evdtool::Write(TwoEvents());
    const CEventFileView view(image.data(), uint32_t(image.size()));
    ASSERT_EQ(CheckEventFile(image.data(), uint32_t(image.size()), 300), EvdCheck::kOk);
    EXPECT_EQ(view.GetEventCount(), 3u);
    const EvdEventRecord* first = view.GetEvent(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Number(), 4);
    // Index 3 equals the event count, the first index out of range.
    EXPECT_EQ(view.GetEvent(3), nullptr);
    const EvdStepRecord* step = view.GetStep(first, 1);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->ActionGroup(), 2u);
    EXPECT_EQ(step->LogicKind(), 2);
    EXPECT_TRUE(step->Waits());
    EXPECT_EQ(view.GetStep(first, 2), nullptr);
    const EvdConditionRecord* negated = view.GetCondition(step, 1);
    ASSERT_NE(negated, nullptr);
    EXPECT_TRUE(negated->Negated());
    // The argument block holds the 16-bit scope at byte 0 and the flag number at byte 2, so U16(2)
    // gives the 3 passed to TestFlagCondition.
    EXPECT_EQ(view.GetArguments(negated).U16(2), 3);
    EXPECT_EQ(view.GetCondition(step, 2), nullptr);
    // Step 0 has no conditions, so even index 0 lies outside its count.
    EXPECT_EQ(view.GetCondition(view.GetStep(first, 0), 0), nullptr);
    // An event without steps has its step offset none.
    const EvdEventRecord* empty = view.GetEvent(1);
    EXPECT_EQ(empty->StepOffset(), kEvdNone);
    EXPECT_EQ(view.GetStep(empty, 0), nullptr);
    // GetArguments is overloaded for step and condition records; the cast picks one, since a bare
    // nullptr would be ambiguous.
    EXPECT_EQ(view.GetArguments(static_cast<const EvdStepRecord*>(nullptr)).data, nullptr);
}

TEST(EventFileView, OffsetsPastTheEndReadAsNone)
{
    std::vector<uint8_t> image = evdtool::Write(TwoEvents());
    // Step records are 32 bytes long, with the condition count at byte 12 and the condition offset
    // at byte 16. Adding 32 to the step base therefore reaches step 1 of the first event.
    const uint32_t stepBase = LoadLe32(image.data() + kEvdStepBaseOffset);
    // A condition count of 3 with the conditions moved past the end.
    StoreLe32(image.data() + stepBase + 32 + 16, 0x7FFFFFF0u);
    // Raising the count from 2 to 3 lets index 2 pass the count check as well, so only the range
    // check on the offset can refuse it.
    StoreLe32(image.data() + stepBase + 32 + 12, 3);
    // The third event's steps moved past the end; a step count beyond the file.
    StoreLe32(image.data() + 32 + 2 * 16 + 8, uint32_t(image.size()));
    // Event records start at byte 32 and are 16 bytes long, with the step count at byte 4 and the
    // step offset at byte 8. This write gives the first event a count that lets almost any index
    // through.
    StoreLe32(image.data() + 32 + 4, 0xFFFFFFFFu);
    const CEventFileView view(image.data(), uint32_t(image.size()));
    const EvdStepRecord* step = view.GetStep(view.GetEvent(0), 1);
    ASSERT_NE(step, nullptr);
    for (uint32_t k = 0; k < 3; ++k)
        EXPECT_EQ(view.GetCondition(step, k), nullptr);
    EXPECT_EQ(view.GetStep(view.GetEvent(2), 0), nullptr);
    EXPECT_NE(view.GetStep(view.GetEvent(0), 1), nullptr);
    // The index is below the patched count, so the byte range must refuse it. In 32 bits
    // 0xFFFFFFFE * 32 wraps to 0xFFFFFFC0, that is -64, which would land 64 bytes before the
    // event's first step.
    EXPECT_EQ(view.GetStep(view.GetEvent(0), 0xFFFFFFFEu), nullptr);
    // A base of none gives none.
    StoreLe32(image.data() + kEvdArgumentBaseOffset, kEvdNone);
    // The view was built before the base was overwritten, so this also needs the base to be read
    // from the image at each call and not kept from construction.
    EXPECT_EQ(view.GetArguments(view.GetStep(view.GetEvent(0), 0)).data, nullptr);
}

struct KindCase
{
    uint32_t fileKind;
    uint32_t playerKind;
    EvdCheck expected;
};

class EventFileKindTable : public ::testing::TestWithParam<KindCase>
{};

TEST_P(EventFileKindTable, LeadingDigitsMustAgree)
{
    evdtool::Source source = TwoEvents();
    source.kind = GetParam().fileKind;
    const std::vector<uint8_t> image = evdtool::Write(source);
    EXPECT_EQ(CheckEventFile(image.data(), uint32_t(image.size()), GetParam().playerKind), GetParam().expected);
}

// The comparison uses the first decimal digit, not the hundreds: 305 and 300 both lead with 3, and
// kind 1 agrees with 130 although 1 / 100 is 0. Kind 0 agrees with neither player.
INSTANTIATE_TEST_SUITE_P(Kinds, EventFileKindTable,
                         ::testing::Values(KindCase{305, 130, EvdCheck::kOtherKind}, KindCase{305, 300, EvdCheck::kOk},
                                           KindCase{0, 130, EvdCheck::kOtherKind},
                                           KindCase{0, 300, EvdCheck::kOtherKind}, KindCase{1, 130, EvdCheck::kOk},
                                           KindCase{130, 130, EvdCheck::kOk}));

TEST(EventFileCheck, ShortFilesAndTablesPastTheEndAreRefused)
{
    std::vector<uint8_t> image = evdtool::Write(TwoEvents());
    // The header takes 32 bytes, so 31 is the longest length that must be refused before any field
    // is read.
    EXPECT_EQ(CheckEventFile(image.data(), 31, 300), EvdCheck::kTooShort);
    EXPECT_EQ(CheckEventFile(nullptr, 0, 300), EvdCheck::kTooShort);
    // With 16-byte records this count needs 0x100000000 bytes, which is 0 in 32 bits; the check
    // has to hold without that wrap.
    StoreLe32(image.data() + kEvdEventCountOffset, 0x10000000u);
    EXPECT_EQ(CheckEventFile(image.data(), uint32_t(image.size()), 300), EvdCheck::kEventTablePastEnd);
    StoreLe32(image.data() + kEvdEventCountOffset, 3);
    // The count is valid again, so the offset alone is at fault. Three records take 0x30 bytes,
    // and 0xFFFFFFF0 + 0x30 wraps to 0x20 in 32 bits, which would look like a table inside the
    // file.
    StoreLe32(image.data() + kEvdEventTableOffset, 0xFFFFFFF0u);
    EXPECT_EQ(CheckEventFile(image.data(), uint32_t(image.size()), 300), EvdCheck::kEventTablePastEnd);
}

class EventFileLoadTest : public EventTest
{};

TEST_F(EventFileLoadTest, MalformedFilesAreRefusedWithOneLineNamingThem)
{
    CVillageEventPlayer& village = Village();
    CQuestEventPlayer& quest = Quest();
    const std::vector<uint8_t> good = evdtool::Write(TwoEvents());
    // Twenty bytes end inside the 32-byte header, so this file is refused for its length.
    WriteEvd("village", 1, std::vector<uint8_t>(good.begin(), good.begin() + 20));
    std::vector<uint8_t> past = good;
    // 400 records of 16 bytes need 6400 bytes, far more than this small image holds.
    StoreLe32(past.data() + kEvdEventCountOffset, 400);
    WriteEvd("village", 2, past);
    evdtool::Source questSource = TwoEvents();
    questSource.kind = 130;
    WriteEvd("quest", 3, evdtool::Write(questSource));
    WriteEvd("village", 3, good);
    evdtool::Source zero = TwoEvents();
    zero.kind = 0;
    WriteEvd("village", 4, evdtool::Write(zero));
    WriteEvd("quest", 4, evdtool::Write(zero));
    evdtool::Source village305 = TwoEvents();
    village305.kind = 305;
    WriteEvd("quest", 5, evdtool::Write(village305));

    struct Case
    {
        // Both players are passed to each loader so that one table can cover either; the lambdas
        // capture nothing, which lets them convert to plain function pointers.
        bool (*load)(CVillageEventPlayer&, CQuestEventPlayer&);
        const char* path;
    };
    const Case cases[] = {
        {[](CVillageEventPlayer& v, CQuestEventPlayer&) { return v.Load(0, 1); }, "event/village/m0001.evd"},
        {[](CVillageEventPlayer& v, CQuestEventPlayer&) { return v.Load(0, 2); }, "event/village/m0002.evd"},
        {[](CVillageEventPlayer& v, CQuestEventPlayer&) { return v.Load(0, 4); }, "event/village/m0004.evd"},
        {[](CVillageEventPlayer&, CQuestEventPlayer& q) { return q.Load(4); }, "event/quest/m0004.evd"},
        {[](CVillageEventPlayer&, CQuestEventPlayer& q) { return q.Load(5); }, "event/quest/m0005.evd"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(c.load(village, quest)) << c.path;
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(c.path), std::string::npos) << log;
        // Exactly one newline means that a refusal is reported once, not again by each layer the
        // load passes through.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    }
    EXPECT_EQ(village.GetSetCount(0), 0u);
    EXPECT_EQ(quest.GetSetCount(0), 0u);
    // A refused image must not stay in the cache, or a later load of the same name would be handed
    // it.
    EXPECT_EQ(g_eventFileManager->Find("m0001"), nullptr);

    // The quest file of number 3 is cached under "m0003": the village
    // player asking for its own file of that number gets the cached image
    // and refuses it; the quest player keeps its set.
    ASSERT_TRUE(quest.Load(3));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(village.Load(0, 3));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("event/village/m0003.evd"), std::string::npos) << log;
    EXPECT_EQ(village.FindEventSet(0, 3), nullptr);
    ASSERT_NE(quest.FindEventSet(0, 3), nullptr);
    EXPECT_NE(quest.FindEvent(0, 3, 4), nullptr);

    ::testing::internal::CaptureStderr();
    // No file was written for group 77. Unlike a malformed file, an absent one fails without a log
    // line.
    EXPECT_FALSE(village.Load(0, 77));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(EventFileLoadTest, ArgumentsCutShortMakeActionsDoNothingAndTestsFail)
{
    CVillageEventPlayer& village = Village();
    evdtool::Source source;
    evdtool::Event event{1, {SetFlagStep(1, 0), SetFlagStep(1, 1)}};
    // The condition asks for flag 9 to be 0, which it is. With its block intact it would pass and
    // set flag 1, so a clear flag 1 below can only come from the cut block.
    event.steps[1].conditions.push_back(TestFlagCondition(1, 9, 0));
    source.events = {event};
    // The last argument block is the condition's: cut to 4 of its 6 bytes.
    std::vector<uint8_t> image = evdtool::Write(source);
    image.resize(image.size() - 4);
    WriteEvd("village", 8, image);
    ASSERT_TRUE(village.Load(0, 8));
    village.Update(0.0f);
    EXPECT_TRUE(village.GetPlayerFlags().Test(0));
    EXPECT_FALSE(village.GetPlayerFlags().Test(1));
    // The step with the failed test does not wait, so the event passes over it and still finishes.
    EXPECT_TRUE(village.FindEvent(0, 8, 1)->IsDone());

    // A SetFlag whose block is cut: nothing happens.
    evdtool::Source lone;
    lone.events = {{1, {SetFlagStep(1, 3)}}};
    std::vector<uint8_t> cut = evdtool::Write(lone);
    cut.resize(cut.size() - 4);
    WriteEvd("village", 9, cut);
    ASSERT_TRUE(village.Load(0, 9));
    village.Update(0.0f);
    EXPECT_FALSE(village.GetPlayerFlags().Test(3));
}

// Loads one group into lists 0 and 1: each list gets its own CEventSet, while the bytes behind
// both are shared.
TEST_F(EventFileLoadTest, SetsKeepFileOrderAndShareTheCachedImage)
{
    CVillageEventPlayer& village = Village();
    WriteVillage(12, TwoEvents());
    ASSERT_TRUE(village.Load(0, 12));
    ASSERT_TRUE(village.Load(1, 12));
    CEventSet* a = village.FindEventSet(0, 12);
    CEventSet* b = village.FindEventSet(1, 12);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetData(), b->GetData());
    EXPECT_EQ(a->GetInstanceCount(), 3u);
    // Events 0 and 2 both have number 4; the lookup returns the first in file order.
    EXPECT_EQ(a->FindEvent(4), a->GetInstance(0));
    EXPECT_EQ(a->FindEvent(5), nullptr);
    EXPECT_EQ(village.FindEvent(0, 0, 4), nullptr);
    village.ClearLists();
    // Clearing the lists drops the last sets that use the image, and the cache lets it go with
    // them.
    EXPECT_EQ(g_eventFileManager->Find("m0012"), nullptr);

    evdtool::Source none;
    WriteVillage(13, none);
    ASSERT_TRUE(village.Load(0, 13));
    // A file with no events still makes a usable set, with a vector of length 0, and Load counts
    // as a success.
    EXPECT_TRUE(village.FindEventSet(0, 13)->HasVector());
    EXPECT_EQ(village.FindEventSet(0, 13)->GetInstanceCount(), 0u);

    // A count without a table names no events (and makes no room for them).
    std::vector<uint8_t> tableless = evdtool::Write(none);
    StoreLe32(tableless.data() + kEvdEventCountOffset, 0x00100000u);
    WriteEvd("village", 14, tableless);
    // Load accepts this file, unlike one whose table offset is present but runs past the end. The
    // instance count has to come out as 0, not as the 0x00100000 in the header.
    ASSERT_TRUE(village.Load(0, 14));
    EXPECT_EQ(village.FindEventSet(0, 14)->GetInstanceCount(), 0u);
    EXPECT_EQ(village.FindEventSet(0, 14)->FindEvent(0), nullptr);
}

// Loading the same group again takes another slot each time, so 64 loads of group 20 fill the
// list. The next load fails and leaves the count at 64.
TEST_F(EventFileLoadTest, AFullListKeepsNoSet)
{
    CVillageEventPlayer& village = Village();
    WriteVillage(20, TwoEvents());
    for (uint32_t i = 0; i < CEventPlayer::kListCapacity; ++i)
        ASSERT_TRUE(village.Load(0, 20));
    EXPECT_FALSE(village.Load(0, 20));
    EXPECT_EQ(village.GetSetCount(0), 64u);
}

// Each text breaks one rule, and the reason must appear in the error, so a case cannot succeed by
// failing on some other rule.
TEST(EvdAssembler, RefusesWhatCannotRun)
{
    struct Case
    {
        const char* text;
        const char* reason;
    };
    // The first text has ten conditions, one over the limit. Logic kind 4 needs three conditions
    // to pass, so two are refused. StartEvent is unknown only because kind 130 selects another set
    // of names. A repeated event number is refused here, although evdtool::Write accepts a Source
    // that has one.
    const Case cases[] = {
        {"event 1\nstep SetFlag\ncond TestFlag\ncond TestFlag\ncond TestFlag\ncond TestFlag\ncond TestFlag\n"
         "cond TestFlag\ncond TestFlag\ncond TestFlag\ncond TestFlag\ncond TestFlag\n",
         "nine"},
        {"event 1\nstep SetFlag logic=0\ncond TestFlag\n", "logic kind 0"},
        {"event 1\nstep SetFlag logic=7\ncond TestFlag\n", "logic kind 7"},
        {"event 1\nstep SetFlag logic=21\ncond TestFlag\n", "logic kind 21"},
        {"event 1\nstep SetFlag logic=4\ncond TestFlag\ncond TestFlag\n", "logic kind 4"},
        {"event 1\nstep Teleport\n", "unknown action"},
        {"event 1\nstep SetFlag\ncond IsDaytime\n", "unknown condition"},
        {"kind 130\nevent 1\nstep StartEvent\n", "unknown action"},
        {"event 1\nevent 1\n", "repeated"},
        {"step SetFlag\n", "outside"},
        {"event 1\nstep SetFlag args=0:u8:300\n", "out of range"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> image;
        std::string error;
        EXPECT_FALSE(evdtool::WriteFromText(c.text, &image, &error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::vector<uint8_t> image;
    std::string error;
    // With a third condition logic kind 4 can pass. Numeric forms such as 9.1 and 200.5 are
    // accepted without a known name.
    EXPECT_TRUE(evdtool::WriteFromText("event 1\nstep SetFlag logic=4\ncond TestFlag\ncond TestFlag\ncond 9.1 not\n"
                                       "step 200.5 mode=skip\n",
                                       &image, &error))
        << error;
}

// Returns the whole text; a file that cannot be opened gives an empty string, not an error.
std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parses each sample, writes it and compares every record read through the view with the parsed
// source, so parser, writer and view must agree on order and layout.
TEST(EvdAssembler, SampleSourcesReadBackThroughTheView)
{
    const std::filesystem::path folder =
        std::filesystem::path(LUMITARA_TEST_DATA_DIR) / ".." / "data" / "disc" / "event" / "village";
    for (const char* name : {"m1500.evd.txt", "m3000.evd.txt"}) {
        evdtool::Source source;
        std::string error;
        ASSERT_TRUE(evdtool::Parse(ReadText(folder / name), &source, &error)) << name << ": " << error;
        const std::vector<uint8_t> image = evdtool::Write(source);
        ASSERT_EQ(CheckEventFile(image.data(), uint32_t(image.size()), 300), EvdCheck::kOk);
        const CEventFileView view(image.data(), uint32_t(image.size()));
        // The sizes are asserted before each loop because the loops index the source and the view
        // with the same counter.
        ASSERT_EQ(view.GetEventCount(), source.events.size());
        for (uint32_t e = 0; e < source.events.size(); ++e) {
            const evdtool::Event& event = source.events[e];
            const EvdEventRecord* record = view.GetEvent(e);
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->Number(), event.number);
            ASSERT_EQ(record->StepCount(), event.steps.size());
            for (uint32_t s = 0; s < event.steps.size(); ++s) {
                const evdtool::Step& step = event.steps[s];
                const EvdStepRecord* read = view.GetStep(record, s);
                ASSERT_NE(read, nullptr);
                EXPECT_EQ(read->ActionGroup(), step.group);
                EXPECT_EQ(read->ActionId(), step.id);
                EXPECT_EQ(read->Waits(), step.wait);
                EXPECT_EQ(read->Mode(), step.mode);
                const EvdArgs args = view.GetArguments(read);
                // Covers must hold before std::equal, which reads step.args.size() bytes from
                // args.data with no check of its own.
                ASSERT_TRUE(args.Covers(uint32_t(step.args.size())));
                EXPECT_TRUE(std::equal(step.args.begin(), step.args.end(), args.data));
                ASSERT_EQ(read->ConditionCount(), step.conditions.size());
                for (uint32_t c = 0; c < step.conditions.size(); ++c) {
                    const EvdConditionRecord* condition = view.GetCondition(read, c);
                    ASSERT_NE(condition, nullptr);
                    EXPECT_EQ(condition->Group(), step.conditions[c].group);
                    EXPECT_EQ(condition->Id(), step.conditions[c].id);
                    EXPECT_EQ(condition->Negated(), step.conditions[c].negate);
                }
            }
        }
    }
}

}  // namespace
