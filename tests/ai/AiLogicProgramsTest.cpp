/*
 * Checks the program text format from source to behaviour. Sample sources are parsed, assembled
 * and loaded back, and each record is compared with the parsed command it came from; broken
 * sources must be refused with a fitting message. The later fixture packs one enemy program and
 * three party programs into a binder and steps runners over faked characters, comparing action
 * codes and states frame by frame. Since the samples are read from the data directory, an edit to
 * them can change what these tests expect.
 */
#include "ai/AiCandidateCache.h"
#include "ai/AiLogic.h"
#include "ai/AiLogicBinder.h"
#include "ai/AiLogicCommands.h"
#include "ai/AiTestSupport.h"
#include "binder/BinderWriter.h"
#include "foundation/util/LittleEndian.h"
#include "resource/FileDataManager.h"
#include "resource/KeyedDataResource.h"
#include "resource/ParamTestSupport.h"
#include "stm/LogicAssembler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <sstream>

namespace {

using aitest::FakeCharacters;

const std::filesystem::path kSources = std::filesystem::path(LUMITARA_TEST_DATA_DIR) / "../data/disc/AI";

std::string ReadText(const std::filesystem::path& path)
{
    // A file that cannot be opened gives an empty string and no error of its own.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The condition records of a table, compared with their sources.
void ExpectConditions(const CStmDataResource& stm, const uint8_t* table, uint32_t count,
                      const std::vector<logicasm::Command>& conditions, const std::string& where)
{
    // A failed ASSERT leaves this helper but not the calling test, which goes on to its next
    // record. The count is checked first because it bounds the index into conditions.
    ASSERT_EQ(count, conditions.size()) << where;
    for (uint32_t c = 0; c < count; ++c) {
        // Records are 16 bytes apart. The id is at byte 0, and bytes 8 and 12 lead to two further
        // blocks: the options, with the negate flag at their byte 12, and the arguments.
        const uint8_t* record = table + 16 * c;
        EXPECT_EQ(static_cast<int32_t>(LoadLe32(record)), conditions[c].id) << where;
        const uint8_t* option = stm.Resolve(record, 8);
        ASSERT_NE(option, nullptr) << where;
        EXPECT_EQ(LoadLe32(option + 12) != 0, conditions[c].negate) << where;
        const uint8_t* args = stm.Resolve(record, 12);
        EXPECT_TRUE(std::equal(conditions[c].args.begin(), conditions[c].args.end(), args)) << where;
    }
}

TEST(AiLogicProgramsTest, EverySampleProgramAssembledAndReadBackGivesItsRecords)
{
    // Counted so that a directory without any .txt file fails at the end and does not pass with
    // nothing compared.
    int programs = 0;
    for (const auto& file : std::filesystem::directory_iterator(kSources)) {
        if (file.path().extension() != ".txt")
            continue;
        ++programs;
        const std::string name = file.path().filename().string();
        logicasm::Program program;
        std::string error;
        ASSERT_TRUE(logicasm::Parse(ReadText(file.path()), &program, &error)) << name << ": " << error;
        const std::vector<uint8_t> image = logicasm::Assemble(program, &error);
        CStmDataResource stm;
        ASSERT_TRUE(stm.Load(image.data(), static_cast<uint32_t>(image.size()), nullptr, false)) << name;
        // No argument block may be shorter than its command reads, since the runner relies on that
        // length.
        EXPECT_EQ(AiCountShortBlocks(stm), 0) << name;
        ASSERT_EQ(stm.GetStateCount(), static_cast<int32_t>(program.states.size())) << name;
        for (int32_t s = 0; s < stm.GetStateCount(); ++s) {
            const logicasm::State& state = program.states[static_cast<size_t>(s)];
            const std::string where = name + " state " + state.name;
            EXPECT_EQ(LoadLe32(stm.Resolve(stm.GetState(s), 4) + 4) != 0, state.interrupt) << where;
            ASSERT_EQ(stm.GetACount(s), static_cast<int32_t>(state.actions.size())) << where;
            ASSERT_EQ(stm.GetBCount(s), static_cast<int32_t>(state.transitions.size())) << where;
            for (int32_t a = 0; a < stm.GetACount(s); ++a) {
                const logicasm::Action& action = state.actions[static_cast<size_t>(a)];
                // An action record has its id at byte 0, its number of conditions in the single
                // byte 6, and offsets to its arguments at 12 and its conditions at 16.
                const uint8_t* record = stm.GetA(s, a);
                EXPECT_EQ(static_cast<int32_t>(LoadLe32(record)), action.command.id) << where;
                EXPECT_NE(AiCommandHandlerA(action.command.id), nullptr) << where;
                const uint8_t* args = stm.Resolve(record, 12);
                EXPECT_TRUE(std::equal(action.command.args.begin(), action.command.args.end(), args)) << where;
                ExpectConditions(stm, stm.Resolve(record, 16), record[6], action.conditions, where);
            }
            for (int32_t b = 0; b < stm.GetBCount(s); ++b) {
                const logicasm::Transition& transition = state.transitions[static_cast<size_t>(b)];
                // A transition record differs from an action's: a 16-bit target state comes first,
                // the condition count is in byte 2, the options with the chain flag are reached
                // through byte 4 and the conditions through byte 8.
                const uint8_t* record = stm.GetB(s, b);
                EXPECT_EQ(LoadLe16(record), transition.target) << where;
                EXPECT_EQ(LoadLe32(stm.Resolve(record, 4) + 12) != 0, transition.chain) << where;
                ExpectConditions(stm, stm.Resolve(record, 8), record[2], transition.conditions, where);
            }
        }
    }
    EXPECT_GE(programs, 2);
}

TEST(AiLogicProgramsTest, TheAssemblerRefusesWhatTheRunnerCannotUse)
{
    // One more than fits: a record keeps its condition count in one byte, where 256 would become 0
    // and the conditions would be lost without a sign.
    std::string many = "state a\naction stop\n";
    for (int i = 0; i < 256; ++i)
        many += "if always\n";
    const struct
    {
        const char* name;
        std::string source;
        const char* error;
    } cases[] = {
        {"action without a handler", "state a\naction 615\n", "action 615 has no handler"},
        {"condition without a handler", "state a\ngo a\nif 617\n", "condition 617 has no handler"},
        {"target past the states", "state a\ngo 1\n", "transition to state 1 of 1"},
        {"unknown state", "state a\ngo b\n", "no state 'b'"},
        {"block shorter than the command reads", "state a\naction set_var size=8\n", "shorter than command 651"},
        {"256 conditions", many, "more than 255 conditions"},
        {"field beyond its type", "state a\naction idle s8@0=200\n", "bad value"},
        {"unknown name", "state a\naction sprint\n", "unknown action 'sprint'"},
        {"condition without a record", "state a\nif always\n", "'if' without"},
    };
    // Just a fragment of each message is looked for, so the rest of its wording may change.
    for (const auto& c : cases) {
        logicasm::Program program;
        std::string error;
        EXPECT_FALSE(logicasm::Parse(c.source, &program, &error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }

    // Built by hand, the same refusals hold.
    logicasm::Program program;
    // Command 651 reads 12 bytes and gets 4 here. Parse would refuse such a block before it got
    // this far, so the program is put together by hand to reach the check in Assemble, which
    // answers with an empty image.
    program.states.push_back({"a", false, {{{651, false, {0, 0, 0, 0}}, {}}}, {}});
    std::string error;
    EXPECT_TRUE(logicasm::Assemble(program, &error).empty());
    EXPECT_NE(error.find("it reads 12"), std::string::npos) << error;

    // Fields land at their offsets; the block is as long as the command reads.
    ASSERT_TRUE(logicasm::Parse("state a interrupt\naction set_var s32@0=-2 u8@4=1 f32@8=1.5\ngo a chain\n"
                                "if var_at_least not s32@0=7\n",
                                &program, &error))
        << error;
    // The program still held the hand-built state when Parse was called; finding the parsed
    // command in state 0 shows that Parse replaces what was there.
    const logicasm::Command& set = program.states[0].actions[0].command;
    ASSERT_EQ(set.args.size(), 12u);
    EXPECT_EQ(static_cast<int32_t>(LoadLe32(set.args.data())), -2);
    EXPECT_EQ(set.args[4], 1);
    // 0x3FC00000 is 1.5 as a 32-bit float, so the value is stored by its bits and not converted to
    // an integer.
    EXPECT_EQ(LoadLe32(set.args.data() + 8), 0x3FC00000u);
    // The source gives just the four bytes of s32@0, and the block is still filled up to the 8
    // that the command reads.
    EXPECT_EQ(program.states[0].transitions[0].conditions[0].args.size(), 8u);
}

// The disc's enemy program over a cat and an enemy, frame by frame.
class AiEnemyProgramTest : public paramtest::ParamTest
{
protected:
    void SetUp() override
    {
        paramtest::ParamTest::SetUp();
        CFileDataManager::Create();
        ASSERT_TRUE(g_fileDataManager->AllocateBuckets());
        ASSERT_TRUE(CAiCandidateCache::Create());
        binder = std::make_unique<CAiLogicBinder>();
        logicasm::Program program;
        std::string error;
        ASSERT_TRUE(logicasm::Parse(ReadText(kSources / "enemy_approach.txt"), &program, &error)) << error;
        CBinderWriter writer;
        // The name sets the logic index, so the enemy program is selected with SwitchProgram(2).
        writer.AddEntry(0, "com0002.stm", logicasm::Assemble(program, &error));
        // The party's programs by the logic indexes the sample gives them.
        const std::pair<const char*, const char*> party[] = {{"com0010.stm", "mewlin_walk.txt"},
                                                             {"com0011.stm", "party_gather.txt"},
                                                             {"com0031.stm", "mewlin_follow.txt"}};
        for (uint32_t i = 0; i < std::size(party); ++i) {
            logicasm::Program cat;
            ASSERT_TRUE(logicasm::Parse(ReadText(kSources / party[i].second), &cat, &error)) << error;
            // Entry 0 is taken by the enemy program, so the party's entries run from 1 to 3, which
            // makes the 4 that Load must return below.
            writer.AddEntry(i + 1, party[i].first, logicasm::Assemble(cat, &error));
        }
        WriteFile("host/AI/enemy_logic.bnd", writer.Build());
        ASSERT_TRUE(binder->AllocateBuckets());
        ASSERT_EQ(binder->Load(area, "game:/AI/enemy_logic.bnd", ::GetHeap(kHeapGameResource)), 4);
    }
    void TearDown() override
    {
        // The runner may still be bound to the binder, so it goes before the programs are released
        // and the binder is dropped.
        runner.reset();
        for (CStmDataResource* program : area)
            binder->Release(program);
        binder.reset();
        CAiCandidateCache::Destroy();
        CFileDataManager::Destroy();
        paramtest::ParamTest::TearDown();
    }

    FakeCharacters chars;
    aitest::FakeQuestField field;
    std::unique_ptr<CAiLogicBinder> binder;
    CStmDataResource* area[4] = {};
    CAiLogicContext context;
    CAiPerception perception;
    std::unique_ptr<CAiLogicRunner> runner = std::make_unique<CAiLogicRunner>();
};

TEST_F(AiEnemyProgramTest, IdlesApproachesTurnsAndSwings)
{
    CActor* cat = chars.Add(kAiStatusFriendly, 1);
    chars.Of(cat).viewFlags = kAiViewListed;
    CActor* enemy = chars.Add(0, 2);
    FakeCharacters::Character& e = chars.Of(enemy);
    // The cat stays where Add put it, at x 0, so the enemy's x is also the distance between them.
    e.position[0] = 10.0f;
    e.heading = -std::numbers::pi_v<float> / 2;  // facing the cat
    context.SetHandle(e.handle);
    perception.Attach(&context, e.handle);
    runner->Bind(&perception, &context, binder.get(), 1);
    runner->SwitchProgram(2);
    ASSERT_EQ(runner->ResetToFirstState(), 1);

    // Codes are group * 16 + variant: 17 is move group 1 going forward, 24 the same group turning,
    // and 320 is group 20 with variant 0. The position and heading are set by hand for each frame,
    // as nothing here moves the character. The swing frames depend on the step of 0.4 passed to
    // Update, so changing it shifts the row in which the enemy approaches again.
    const struct
    {
        float x;
        float heading;
        int32_t code;
        int32_t state;
    } frames[] = {
        {10.0f, -1.5708f, 0, 1},   // settled in; 10 units away: idle
        {4.5f, -1.5708f, 17, 2},   // within 5: walks toward -x, facing it
        {4.0f, 1.5708f, 24, 2},    // facing away: the turn of move group 1
        {1.5f, -1.5708f, 320, 3},  // within reach: the swing at the cat
        {1.5f, -1.5708f, 320, 3},  // and for a second more
        {1.5f, -1.5708f, 320, 3}, {1.5f, -1.5708f, 320, 3}, {1.5f, -1.5708f, 17, 2},  // then approaches again
        {8.0f, -1.5708f, 0, 1},                                                       // the cat left the 5 units: idle
    };
    int frame = 0;
    for (const auto& f : frames) {
        e.position[0] = f.x;
        e.heading = f.heading;
        CAiCandidateCache::Get()->MarkStale();
        runner->Update(0.4f);
        EXPECT_EQ(runner->GetActionCode(), f.code) << "frame " << frame;
        EXPECT_EQ(runner->GetStateNumber(), f.state) << "frame " << frame;
        // Frame 3 is the first frame of the swing, where the target has just been stored; it has
        // to be read now, because later state changes clear it.
        if (frame == 3) {
            EXPECT_EQ(e.aiTarget, chars.Of(cat).handle);
        }
        ++frame;
    }
    EXPECT_EQ(e.aiTarget, -1);  // cleared at each state entry
}

// Every program that swings does so facing its target: with the target in
// reach behind, the update's code is the turn of move group 1, and the
// swing's once the character faces it.
TEST_F(AiEnemyProgramTest, ASwingAtATargetBehindTurnsFirst)
{
    constexpr float kPlusX = std::numbers::pi_v<float> / 2;
    // The flags put the two characters on opposite sides: the enemy program, 2, gets a friendly
    // target, and the party's programs get one without the flag.
    const struct
    {
        int32_t logic;
        uint16_t ownFlags, targetFlags;
    } programs[] = {
        {2, 0, kAiStatusFriendly}, {10, kAiStatusFriendly, 0}, {11, kAiStatusFriendly, 0}, {31, kAiStatusFriendly, 0}};
    for (const auto& p : programs) {
        // Characters, context, perception and runner are made anew for each program, so no timer,
        // target or heading carries over; the binder with the loaded programs is shared.
        FakeCharacters characters;
        CActor* own = characters.Add(p.ownFlags, 1);
        CActor* target = characters.Add(p.targetFlags, 2);
        characters.Of(own).viewFlags = characters.Of(target).viewFlags = kAiViewListed | kAiViewSensed;
        FakeCharacters::Character& o = characters.Of(own);
        // At 5.0 facing +x, with the target at 4.5, the character has it half a unit behind its
        // back.
        o.position[0] = 5.0f;
        o.heading = kPlusX;
        characters.Of(target).position[0] = 4.5f;
        CAiLogicContext ctx;
        CAiPerception sees;
        CAiLogicRunner run;
        ctx.SetHandle(o.handle);
        sees.Attach(&ctx, o.handle);
        run.Bind(&sees, &ctx, binder.get(), 1);
        run.SwitchProgram(p.logic);
        ASSERT_EQ(run.ResetToFirstState(), 1) << p.logic;
        std::vector<int32_t> codes;
        // Programs differ in how many updates they need before acting, so other codes are skipped
        // and the first three of interest are kept. Twenty updates of 0.5 bound the wait. Negating
        // the heading turns pi / 2 into -pi / 2, toward the target; without that the turn would be
        // asked for again and no swing would follow.
        for (int32_t i = 0; i < 20 && codes.size() < 3; ++i) {
            CAiCandidateCache::Get()->MarkStale();
            run.Update(0.5f);
            if (run.GetActionCode() == 24 || run.GetActionCode() == 320) {
                codes.push_back(run.GetActionCode());
                // The character code turns it round.
                if (run.GetActionCode() == 24)
                    o.heading = -o.heading;
            }
        }
        EXPECT_EQ(codes, (std::vector<int32_t>{24, 320, 320})) << "logic " << p.logic;
    }
}

}  // namespace
