/*
 * Checks the commands a logic program can use, from bare helper functions up to whole updates of a
 * runner. The library tests call the helpers directly on a faked character. The fixture turns one
 * action or condition into program text, assembles it, packs it into a file, loads it through the
 * binder and runs it; Code reports the action code that results and Passes whether the condition
 * let an action run. Characters, context and perception outlast each loaded program, so a variable
 * set before Load is still there when the program runs.
 */
#include "ai/AiCandidateCache.h"
#include "ai/AiLogic.h"
#include "ai/AiLogicBinder.h"
#include "ai/AiLogicCommands.h"
#include "ai/AiLogicLibrary.h"
#include "ai/AiMailbox.h"
#include "ai/AiTestSupport.h"
#include "binder/BinderWriter.h"
#include "resource/FileDataManager.h"
#include "resource/ParamTestSupport.h"
#include "stm/LogicAssembler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using aitest::FakeCharacters;
using aitest::FakeQuestField;

constexpr float kPi = std::numbers::pi_v<float>;

TEST(AiLogicLibraryTest, HeadingsTablesBandsStatusCodesAndClasses)
{
    FakeCharacters chars;
    CActor* own = chars.Add(0, 1);
    // At 0 and at pi the character faces neither side along x, so no turn may be reported. The
    // negative twins are tried too, because a plain test of the sign would tell them apart.
    for (const float heading : {0.0f, -0.0f, kPi, -kPi}) {
        chars.Of(own).heading = heading;
        int32_t code = 5;
        EXPECT_FALSE(ailogic::TurnCodeIfFacingMinusX(&code, own, 1)) << heading;
        EXPECT_FALSE(ailogic::TurnCodeIfFacingPlusX(&code, own, 1)) << heading;
        EXPECT_EQ(code, 5);
        for (const int32_t mode : {2, 3, 4, 0}) {
            // An action code is group * 16 + variant, so masking with 15 leaves the variant. Group
            // 3 with the turn variant 8 is 56, and 56 & 15 is 8.
            EXPECT_NE(ailogic::FacingCode(1, mode, own, nullptr) & 15, ailogic::kTurnVariant) << heading;
            EXPECT_NE(ailogic::FacingCodeMirrored(1, mode, own, nullptr) & 15, ailogic::kTurnVariant) << heading;
        }
    }
    chars.Of(own).heading = 0.5f;
    EXPECT_EQ(ailogic::FacingCode(3, 2, own, nullptr), 3 * 16 + 8);  // wants -x, faces +x
    EXPECT_EQ(ailogic::FacingCode(3, 0, own, nullptr), 3 * 16 + 1);

    CActor* cat = chars.Add(kAiStatusFriendly, 2);
    // Codes 0 and 1 are relative and swap for a friendly character, 2 and 3 are the same for both,
    // and 4 is past the valid codes and gives -1.
    const int32_t expectedOwn[] = {0, 1, 0, 1, -1};
    const int32_t expectedCat[] = {1, 0, 0, 1, -1};
    for (int32_t code = 0; code < 5; ++code) {
        EXPECT_EQ(ailogic::SelectDirection(code, own), expectedOwn[code]) << code;
        EXPECT_EQ(ailogic::SelectDirection(code, cat), expectedCat[code]) << code;
    }

    // The ranks sit on both sides of each border: band 1 is 100 to 299, band 2 is 300 to 699 and
    // band 3 is 700 to 9999. A negative rank or one of 10000 falls back to band 0 and not to the
    // nearest band.
    const struct
    {
        int32_t rank;
        int32_t band;
    } bands[] = {{99, 0}, {100, 1}, {299, 1}, {300, 2}, {699, 2}, {700, 3}, {9999, 3}, {10000, 0}, {-1, 0}};
    for (const auto& b : bands)
        EXPECT_EQ(ailogic::RankBand(b.rank), b.band) << b.rank;

    EXPECT_TRUE(ailogic::StatusCodeMatchesBit(2, 20));
    EXPECT_TRUE(ailogic::StatusCodeMatchesBit(17, 20));
    EXPECT_FALSE(ailogic::StatusCodeMatchesBit(3, 20));
    // 25 must not be rounded down to 20, whose bits are 2 and 17, so bits 0 to 23 are all tried
    // and none may match.
    for (int32_t bit = 0; bit < 24; ++bit)
        EXPECT_FALSE(ailogic::StatusCodeMatchesBit(bit, 25)) << bit;
    // The codes do not follow from the bit by a formula: 10 is bit 1 and 30 is bit 3, yet 61 is
    // bit 7 and 140 is bit 18.
    const struct
    {
        int32_t code;
        int32_t bit;
    } codes[] = {{0, 0}, {10, 1}, {30, 3}, {61, 7}, {63, 9}, {70, 10}, {130, 16}, {140, 18}};
    for (const auto& c : codes)
        EXPECT_TRUE(ailogic::StatusCodeMatchesBit(c.bit, c.code)) << c.code;
    chars.Of(own).statusBits = 1u << 17;
    EXPECT_TRUE(ailogic::TestStatusCode(own, 20));
    EXPECT_FALSE(ailogic::TestStatusCode(own, 21));

    // The first number is the state and the second a class, which may be the state itself or a
    // wider set: 6 takes in 100 and 104 but not 105.
    EXPECT_TRUE(ailogic::ActionStateInClass(104, 104));
    EXPECT_TRUE(ailogic::ActionStateInClass(104, 6));
    EXPECT_TRUE(ailogic::ActionStateInClass(100, 6));
    EXPECT_TRUE(ailogic::ActionStateInClass(100, 199));
    EXPECT_FALSE(ailogic::ActionStateInClass(105, 6));
    EXPECT_TRUE(ailogic::ActionStateInClass(600, 620));
    EXPECT_FALSE(ailogic::ActionStateInClass(600, 621));

    // An index of -1 still yields a usable group, and a move index of 9 ends on the same 13 as -1.
    EXPECT_EQ(ailogic::MoveGroup(-1), 13);
    EXPECT_EQ(ailogic::RankGroup(-1), 27);
    EXPECT_EQ(ailogic::IdleGroup(-1), 140);
    EXPECT_EQ(ailogic::MoveGroup(9), 13);
}

TEST(AiLogicLibraryTest, EveryHandledIdHasALayoutAndTheSetsAreThePartsOwn)
{
    // The runner bounds a block by its command's layout, so a handler
    // without one could read past its program.
    int32_t actions = 0;
    int32_t conditions = 0;
    // The equalities alone would let a handler vanish together with its layout, so the handlers
    // are counted as well: 43 actions and 79 conditions. Adding or removing a command means
    // changing the sums below. The range starts at -1 to cover a negative id.
    for (int32_t id = -1; id < 1100; ++id) {
        EXPECT_EQ(AiCommandHandlerA(id) != nullptr, AiActionLayout(id) >= 0) << "action " << id;
        EXPECT_EQ(AiCommandHandlerB(id) != nullptr, AiConditionLayout(id) >= 0) << "condition " << id;
        actions += AiCommandHandlerA(id) != nullptr ? 1 : 0;
        conditions += AiCommandHandlerB(id) != nullptr ? 1 : 0;
    }
    // 601-614, 620-624, 630-634, 650-661, 794-799, 999; and 601-616,
    // 618-640, 649-656, 660-684, 686-689, 799, 998, 999.
    EXPECT_EQ(actions, 14 + 5 + 5 + 12 + 6 + 1);
    EXPECT_EQ(conditions, 16 + 23 + 8 + 25 + 4 + 3);
}

// One program per case, run for one update over a field with the driven
// character and, when a case wants one, a target.
class AiLogicCommandSetsTest : public paramtest::ParamTest
{
protected:
    void SetUp() override
    {
        paramtest::ParamTest::SetUp();
        CFileDataManager::Create();
        ASSERT_TRUE(g_fileDataManager->AllocateBuckets());
        ASSERT_TRUE(CAiCandidateCache::Create());
        own = chars.Add(0, 1);
        chars.Of(own).viewFlags = kAiViewListed | kAiViewSensed;
        // While own has no flags, target kind 2 in the cases below finds this character and kind 3
        // finds nobody.
        target = chars.Add(kAiStatusFriendly, 2);
        chars.Of(target).viewFlags = kAiViewListed | kAiViewSensed;
    }
    void TearDown() override
    {
        Reset();
        CAiCandidateCache::Destroy();
        CFileDataManager::Destroy();
        paramtest::ParamTest::TearDown();
    }
    void Reset()
    {
        // The runner was bound to the raw binder pointer, so it goes first; the programs are then
        // released before the binder that loaded them is unloaded. With no binder yet, as on the
        // first Load, the middle part is skipped, and a second call in a row does nothing more.
        runner.reset();
        if (binder != nullptr) {
            for (int32_t i = 0; i < count; ++i)
                binder->Release(area[i]);
            binder->Unload();
        }
        binder.reset();
        count = 0;
    }
    // Programs 1 and 2 of the sources; the runner starts on program 1.
    void Load(const std::string& source, const std::string& second = "")
    {
        Reset();
        CBinderWriter writer;
        int entry = 0;
        for (const std::string* text : {&source, &second}) {
            // An empty second source adds no entry, so the count the binder returns below is 1 or
            // 2.
            if (text->empty())
                continue;
            logicasm::Program program;
            std::string error;
            ASSERT_TRUE(logicasm::Parse(*text, &program, &error)) << error << "\n" << *text;
            // The name carries the logic index, one above the entry number: entry 0 becomes
            // com0001.stm, the program that SwitchProgram(1) selects.
            const std::string name = "com000" + std::to_string(entry + 1) + ".stm";
            images[entry] = logicasm::Assemble(program, &error);
            writer.AddEntry(static_cast<uint16_t>(entry), name.c_str(), images[entry]);
            ++entry;
        }
        // The file written under host/AI is the one the binder opens as game:/AI.
        WriteFile("host/AI/case_logic.bnd", writer.Build());
        binder = std::make_unique<CAiLogicBinder>();
        ASSERT_TRUE(binder->AllocateBuckets());
        count = binder->Load(area, "game:/AI/case_logic.bnd", ::GetHeap(kHeapGameResource));
        ASSERT_EQ(count, entry);
        runner = std::make_unique<CAiLogicRunner>();
        // Nothing here clears the context, so variables and a mailbox that a test put there before
        // calling Code or Passes reach the new program.
        context.SetHandle(chars.Of(own).handle);
        perception.Attach(&context, chars.Of(own).handle);
        runner->Bind(&perception, &context, binder.get(), 1);
        runner->SwitchProgram(1);
        ASSERT_EQ(runner->ResetToFirstState(), 1);
    }
    int32_t Update()
    {
        // Positions, flags and the gone mark change between updates, so the cached candidates must
        // be gathered again or a case could see those of the case before.
        CAiCandidateCache::Get()->MarkStale();
        runner->Update(0.25f);
        return runner->GetActionCode();
    }
    // The code one action writes over a code 4800 written before it.
    int32_t Code(const std::string& action)
    {
        // 4800 is 300 * 16. A result of 4800 therefore means that the action under test left the
        // code alone, which differs from an action that wrote 0.
        Load("state a\naction fixed_300\naction " + action + "\n");
        return Update();
    }
    // Whether the condition lets an action run.
    bool Passes(const std::string& condition)
    {
        // The program has a single action, so a 1 from Update means that the condition let it run
        // and a 0 that it did not.
        Load("state a\naction stop\nif " + condition + "\n");
        CAiCandidateCache::Get()->MarkStale();
        return runner->Update(0.25f) == 1;
    }
    void Place(float ownX, float targetX, float heading)
    {
        // Just the x positions and own's heading are set; the other coordinates stay as they were,
        // so distances in the cases lie along x.
        chars.Of(own).position[0] = ownX;
        chars.Of(target).position[0] = targetX;
        chars.Of(own).heading = heading;
    }

    FakeCharacters chars;
    FakeQuestField field;
    CActor* own = nullptr;
    CActor* target = nullptr;
    std::unique_ptr<CAiLogicBinder> binder;
    CStmDataResource* area[4] = {};
    std::vector<uint8_t> images[2];
    int32_t count = 0;
    CAiLogicContext context;
    CAiPerception perception;
    std::unique_ptr<CAiLogicRunner> runner;
};

TEST_F(AiLogicCommandSetsTest, MovementActionsFollowTheirRules)
{
    // A heading of pi / 2 faces +x and -pi / 2 faces -x.
    const float plusX = kPi / 2;
    const float minusX = -kPi / 2;
    // Expected codes read as group * 16 + variant: 1 goes forward, 2 backs away and 8 turns round.
    // Move index 2 stands for group 3, so going toward +x while facing it gives 3 * 16 + 1 = 49,
    // and facing away gives 56. A friendly character's rank replaces the index: rank 150 is band
    // 1, hence group 2 and code 33, although the action says 3.
    const struct
    {
        const char* name;
        uint16_t ownFlags;
        int32_t rank;
        float ownX, targetX, heading;
        const char* action;
        int32_t code;
    } cases[] = {
        {"601 toward +x", 0, 0, 0, 9, plusX, "move s16@0=2 s16@2=3 s16@4=3", 3 * 16 + 1},
        {"601 facing away turns", 0, 0, 0, 9, minusX, "move s16@0=2 s16@2=3 s16@4=0", 3 * 16 + 8},
        {"601 direction code 7", 0, 0, 0, 9, plusX, "move s16@0=2 s16@2=7", 0},
        {"601 a cat's move index is its band", kAiStatusFriendly, 150, 0, 9, plusX, "move s16@0=3 s16@2=3", 2 * 16 + 1},
        {"601 at the screen edge", kAiStatusLocalPlayer, 0, 106.0f, 9, plusX, "move s16@0=0 s16@2=3", 0},
        {"601 at the screen edge, ignored", kAiStatusLocalPlayer, 0, 106.0f, 9, plusX, "move s16@0=0 s16@2=3 s16@8=1",
         17},
        {"605 plus x", 0, 0, 0, 9, plusX, "rank s16@0=3 s16@2=1", 23 * 16 + 1},
        {"605 plus x facing -x", 0, 0, 0, 9, minusX, "rank s16@0=3 s16@2=1", 8},
        {"605 minus x facing +x", 0, 0, 0, 9, plusX, "rank s16@0=3 s16@2=0", 4 * 16 + 8},
        {"605 a cat ignores its rank index", kAiStatusFriendly, 350, 0, 9, plusX, "rank s16@0=7 s16@2=0", 22 * 16 + 1},
        {"605 at the screen edge has no stop", kAiStatusLocalPlayer, 0, 106.0f, 9, plusX, "rank s16@0=0 s16@2=1", 321},
        {"608 approaches", 0, 0, 0, 3, plusX, "move_toward s16@0=0 s16@2=0 s16@4=3 s16@6=2", 17},
        {"608 arrived within 1", 0, 0, 0, 0.9f, plusX, "move_toward s16@0=0 s16@2=0 s16@4=3 s16@6=2", 4800},
        {"608 code -1 never arrives", 0, 0, 0, 0.05f, plusX, "move_toward s16@0=0 s16@2=-1 s16@4=3 s16@6=2", 17},
        {"608 code 2 stops within 0.1", 0, 0, 0, 0.09f, plusX, "move_toward s16@0=0 s16@2=2 s16@4=3 s16@6=2", 4800},
        {"608 code 2 beyond 0.1", 0, 0, 0, 0.2f, plusX, "move_toward s16@0=0 s16@2=2 s16@4=3 s16@6=2", 17},
        {"608 without a target", 0, 0, 0, 3, plusX, "move_toward s16@0=0 s16@2=0 s16@4=3 s16@6=3", 4800},
        {"609 keeps away", 0, 0, 0, 3, plusX, "move_away s16@0=0 s16@2=1 s16@4=3 s16@6=2", 18},
        {"609 far enough", 0, 0, 0, 6, plusX, "move_away s16@0=0 s16@2=1 s16@4=2 s16@6=2", 4800},
        {"603 idle index 2", 0, 0, 0, 9, plusX, "idle s16@0=2", 120 * 16},
        {"610 choice 1", 0, 0, 0, 9, plusX, "choice s16@0=1", 5936},
        {"613 a turn to -x", 0, 0, 0, 9, plusX, "turn s16@0=2 s16@4=1", 2 * 16 + 8},
        {"613 already facing", 0, 0, 0, 9, minusX, "turn s16@0=2 s16@4=1", 4800},
        {"614 the target's side", 0, 0, 0, -9, plusX, "turn_group s16@0=4 s16@2=2 s16@4=20", 20 * 16 + 8},
        {"620 a group at the target", 0, 0, 0, 9, plusX, "target_group s32@0=20 s16@6=2", 320},
        {"620 an unknown group", 0, 0, 0, 9, plusX, "target_group s32@0=5 s16@6=2", 0},
        {"620 a negative group", 0, 0, 0, 9, plusX, "target_group s32@0=-1 s16@6=2", 4800},
        {"623 approach by group", 0, 0, 0, -9, minusX, "group_toward s32@0=20 s16@6=-1 s16@8=2 s16@10=2", 20 * 16 + 1},
        {"611 group 10", 0, 0, 0, 9, plusX, "group_10 s16@2=1 s16@4=0", 161},
    };
    for (const auto& c : cases) {
        chars.Of(own).flags = c.ownFlags;
        chars.Of(own).rank = c.rank;
        Place(c.ownX, c.targetX, c.heading);
        // An action can store a target on the character, so it is wiped before each case to keep
        // one case from steering the next.
        chars.Of(own).aiTarget = -1;
        EXPECT_EQ(Code(c.action), c.code) << c.name;
    }
    chars.Of(own).flags = 0;
    Place(0, 9, plusX);
    // The returned code was checked in the table; this run is for its side effect, the target's
    // handle stored on the acting character.
    Code("target_group s32@0=20 s16@6=2");
    EXPECT_EQ(chars.Of(own).aiTarget, chars.Of(target).handle);
}

TEST_F(AiLogicCommandSetsTest, ConditionsAsTheirTables)
{
    // The limits are exclusive: a distance of 1.9 is in reach of 2, while 2.0 is not. A NaN
    // operand fails both ways, so farther cannot be written as the opposite of nearer. Negation is
    // applied to a command's own result, which is why 610 stands out: it stays false even with
    // not.
    const struct
    {
        const char* name;
        float ownX, targetX, heading;
        const char* condition;
        bool expected;
    } cases[] = {
        {"601 1.9 against reach 2", 0, 1.9f, 0, "in_reach s16@0=2", true},
        {"601 2.0", 0, 2.0f, 0, "in_reach s16@0=2", false},
        {"601 2.9", 0, 2.9f, 0, "in_reach s16@0=2", false},
        {"601 without a target", 0, 1.0f, 0, "in_reach s16@0=3", false},
        {"601 beyond the integers", -1e10f, 1e10f, 0, "in_reach s16@0=2", false},
        {"678 a NaN height", 0, 3, 0, "678 f32@0=nan", false},
        {"678 within 1 of the height", 0, 3, 0, "678 f32@0=0.9", true},
        {"602 negated is 601", 0, 1.9f, 0, "out_of_reach not s16@0=2", true},
        {"602 negated, 2.0", 0, 2.0f, 0, "out_of_reach not s16@0=2", false},
        {"603", 0, 1, 0, "has_target s16@0=2", true},
        {"604 kind 1 of an enemy", 0, 1, 0, "no_target s16@0=1", true},
        {"605 within 5", 0, 4.9f, 0, "near s16@0=1 s16@2=2", true},
        {"606 beyond 5", 0, 4.9f, 0, "far s16@0=1 s16@2=2", false},
        {"607", 0, -2.5f, 0, "nearer f32@0=3 s16@4=2", true},
        {"608 NaN", 0, -2.5f, 0, "farther f32@0=nan s16@4=2", false},
        {"616 mode 1", 0, -2.5f, 0, "616 f32@0=-2 s16@4=1 s16@6=2", true},
        {"656 facing the target", 0, 3, 1.0f, "faces_target s16@0=2", true},
        {"656 facing away", 0, 3, -1.0f, "faces_target s16@0=2", false},
        {"676 at least the height", 0, 3, 0, "676 f32@0=0", true},
        {"677 below it", 0, 3, 0, "677 f32@0=0", false},
        {"653 in front of a character facing -x", 5, 2, -1.0f, "653 f32@0=5 f32@4=1", true},
        {"653 behind it", 5, 8, -1.0f, "653 f32@0=5 f32@4=1", false},
        {"654 heading 0", 0, 3, 0, "654", false},
        {"655 heading 0", 0, 3, 0, "655", true},
        {"618 in range with status code 0", 0, 2.9f, 0, "618 s32@0=1 f32@4=2 s32@8=1 s32@12=0", false},
        {"619 in range, the property false", 0, 2.9f, 0, "619 s32@0=1 f32@4=2 s32@8=1 s32@12=0", true},
        {"619 range NaN", 0, 2.9f, 0, "619 s32@0=1 f32@4=nan s32@8=1 s32@12=0", false},
        {"666 hold kind 1 of an unholdable cat", 0, 1, 0, "666 s32@0=1 f32@4=5 s32@8=1", false},
        {"998", 0, 0, 0, "always s32@0=1 not", true},
        {"999 own id", 0, 0, 0, "character s32@0=1", true},
        {"610 is false even negated", 0, 0, 0, "610 not", false},
    };
    for (const auto& c : cases) {
        Place(c.ownX, c.targetX, c.heading);
        EXPECT_EQ(Passes(c.condition), c.expected) << c.name;
    }
    // Without a kind-0 target: false, true when negated.
    chars.Of(target).gone = true;
    EXPECT_FALSE(Passes("676 f32@0=0"));
    EXPECT_TRUE(Passes("676 not f32@0=0"));
    // Ids without a handler fail their list (the runner's own test).
    for (const int32_t id : {617, 641, 644, 648, 657, 658, 659, 685})
        EXPECT_EQ(AiCommandHandlerB(id), nullptr) << id;
}

TEST_F(AiLogicCommandSetsTest, MarksCompanionsTimersAndMessages)
{
    chars.Of(own).marks[0] = 3;
    EXPECT_TRUE(Passes("667 s32@0=3 s32@4=256"));  // index 256 reads byte 0
    EXPECT_TRUE(Passes("669 s32@0=0 s32@4=4"));    // outside 0-3 reads 0
    // Clearing narrows its index as reading does: 256 is 0x100, whose low byte is 0, so the first
    // mark is cleared.
    Code("clear_mark s32@0=256");
    EXPECT_EQ(chars.Of(own).marks[0], 0);

    chars.Of(target).actionState = 104;
    EXPECT_FALSE(Passes("679 s32@0=200"));
    EXPECT_TRUE(Passes("679 s32@0=100"));
    chars.Of(target).gone = true;
    EXPECT_TRUE(Passes("679 s32@0=200"));  // no companion
    // Brought back because Passes and Code go on using this character.
    chars.Of(target).gone = false;

    // The comparison is on whole seconds: 5.7 counts as 5 and passes, while 6.0 does not. The
    // updates use a step of 0, so the time is exactly what AdvanceTimer has set.
    Load("state a\naction stop\nif timer_equals f32@0=5 s32@4=1\n");
    context.StartTimer(1);
    context.AdvanceTimer(1, 5.7f);
    EXPECT_EQ(runner->Update(0.0f), 1);
    context.AdvanceTimer(1, 0.3f);  // 6.0
    EXPECT_EQ(runner->Update(0.0f), 0);

    CAiMailbox mailbox;
    context.SetMailbox(&mailbox);
    CAiMessage message;
    message.kind = 3;
    // The argument is a status bit and the condition names a status code: bit 17 belongs to code
    // 20 and not to 21. The kind is matched first, with 500 accepting kind 3 and 400 refusing it.
    message.argA = 17;
    mailbox.Post(message);
    EXPECT_TRUE(Passes("message s32@0=500 s32@4=20"));
    EXPECT_FALSE(Passes("message s32@0=500 s32@4=21"));
    EXPECT_FALSE(Passes("message s32@0=400 s32@4=20"));
    // The mailbox is local to this test body, while the context lives on through TearDown, so the
    // pointer is taken back before the mailbox goes.
    context.SetMailbox(nullptr);
}

TEST_F(AiLogicCommandSetsTest, ReturnValuesReachTheNextUpdate)
{
    // 799 without a call fails its return and still leaves 7.
    Load("state a\naction return s32@0=7\ngo b\nif returned s16@0=1 s16@2=7\nstate b\n");
    // The update that stores the 7 still ends in state 0; the transition that asks for it is taken
    // one update later.
    Update();
    EXPECT_EQ(runner->GetStateNumber(), 0);
    EXPECT_EQ(context.GetReturnValue(), 7);
    Update();
    EXPECT_EQ(runner->GetStateNumber(), 1);

    Load("state a\naction jump s32@0=1 s32@4=0\ngo b\nif returned s16@0=0\nstate b\n");
    // Set after Load and before the first update, so -1 is the value in place when the program
    // starts.
    context.SetReturnValue(-1);
    Update();
    Update();
    EXPECT_EQ(runner->GetStateNumber(), 0);
}

TEST_F(AiLogicCommandSetsTest, VariableFormsNeedEveryKey)
{
    Place(0, 9, kPi / 2);
    context.ClearVariables();
    // Command 630 takes keys where 620 takes numbers: key 1 gives group 20 and key 3 target kind
    // 2, so the result is 20 * 16 = 320, as 620 gives with the numbers written out.
    context.SetInt(1, 20);
    context.SetInt(2, 0);
    context.SetInt(3, 2);
    EXPECT_EQ(Code("630 s32@0=1 s16@4=2 s16@6=3"), 320);
    EXPECT_EQ(Code("630 s32@0=1 s16@4=9 s16@6=3"), 4800);  // key 9 missing
    // Key 9 now exists but holds a float, which 630 must refuse as it refuses a missing key; the
    // same 5.0 then serves 636 as a distance.
    context.SetFloat(9, 5.0f);
    EXPECT_EQ(Code("630 s32@0=1 s16@4=9 s16@6=3"), 4800);  // not an integer
    EXPECT_TRUE(Passes("636 s16@0=9 s16@2=3 not"));        // 9 is not below 5
    EXPECT_TRUE(Passes("636 s16@0=8 s16@2=3 not"));        // missing: false, then negated
}

}  // namespace
