/*
 * Drives the character action system with a villager whose two small motions are written in
 * memory. Most tests put it in a standing state, then call the begin, update, end and condition
 * handlers directly by kind number with a parameter block, while others let the container run an
 * action file. The handlers communicate through shared state: the status, the controller, the work
 * area and the motion controller. Tests therefore reset whatever a previous case left there.
 * Derived fixtures add the stage camera and the party bag.
 */
#include "ani/AniWriter.h"
#include "app/GameCharacterEventServices.h"
#include "binder/BinderWriter.h"
#include "chr/CharacterTestSupport.h"
#include "chr/actor/ActionDispatch.h"
#include "chr/actor/ActionKinds.h"
#include "chr/actor/ActionScriptPlayer.h"
#include "chr/actor/ActionWorkArea.h"
#include "chr/actor/ActorComponents.h"
#include "chr/actor/ActorRef.h"
#include "chr/actor/KindDataHolder.h"
#include "chr/actor/SmallActionParts.h"
#include "chr/items/ItemUsePool.h"
#include "chr/kinds/CharacterController.h"
#include "chr/kinds/CharacterKinds.h"
#include "chr/kinds/CharacterLoader.h"
#include "chr/kinds/CharacterSpawnParams.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "chract/ActionFileWriter.h"
#include "event/QuestGauge.h"
#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "gamedata/records/PartyRecord.h"
#include "graphics/GameModel.h"
#include "graphics/MotionController.h"
#include "multiplayer/NetSession.h"
#include "param/ParamWriter.h"
#include "resource/ChrActionManager.h"
#include "resource/ChrAnimBinder.h"
#include "resource/ChrAnimBinderManager.h"
#include "resource/ChrModelBinder.h"
#include "resource/ChrModelManager.h"
#include "resource/FileDataManager.h"
#include "resource/ParamManager.h"
#include "world/GameCameraControl.h"
#include "world/HitBody.h"
#include "world/Stage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// One step is one motion frame: the 30-frame walk lasts one second.
constexpr float kFrame = 1.0f / 30.0f;

// Copies the bits unchanged, so NaN and huge values reach the handler as they are.
std::vector<uint8_t> FloatBytes(std::initializer_list<float> values)
{
    std::vector<uint8_t> out;
    for (float v : values) {
        uint8_t b[4];
        std::memcpy(b, &v, 4);
        out.insert(out.end(), b, b + 4);
    }
    return out;
}

// Low byte first: 10 becomes 0A 00 00 00, and -1 becomes four bytes of FF.
std::vector<uint8_t> IntBytes(int32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

// The block only points into the vector, so the vector must live until the last handler call that
// uses it. That is why the tests keep their parameters in named variables.
CActionBlock Block(const std::vector<uint8_t>& bytes) { return CActionBlock{bytes.data(), uint32_t(bytes.size())}; }

// One root node moving from z0 to z1 over frames frames.
ani::Motion RootMotion(int32_t frames, float z0, float z1)
{
    ani::Motion motion;
    motion.frameCount = frames;
    ani::Node node;
    node.name = "Master";
    ani::Key a, b;
    // Two keys are enough for a steady walk: 0 to 1.2 over 30 frames is 0.04 a frame, the figure
    // the distance checks below build on.
    a.frame = 0;
    a.value[ani::kTranslation] = {0, 0, z0};
    b.frame = frames;
    b.value[ani::kTranslation] = {0, 0, z1};
    node.keys = {a, b};
    motion.nodes.push_back(node);
    return motion;
}

// A villager of real motions: 0 stands (60 frames), 1 walks 1.2 forward
// over 30 frames. Its action file is the one each test gives.
class ActionKindsTest : public chrtest::CharacterTest
{
protected:
    void SetUp() override
    {
        CharacterTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only. Without this test the
        // setup would go on with a half-made base.
        if (HasFatalFailure())
            return;
        CParamWriter rows;
        rows.AddRow(100, chrtest::VillagerRow(1001));
        // Row 0: the village player, on the same motions.
        CParamRowBuilder player(164);
        player.U8(0, 0).S16(16, -1).S16(44, 100).F32(20, 0.3f).F32(128, 1.0f);
        rows.AddRow(0, player.Bytes());
        AttachTable(2, rows);
        CBinderWriter binder;
        std::string error;
        std::vector<uint8_t> idle, walk;
        ASSERT_TRUE(ani::Write(RootMotion(60, 0, 0), &idle, &error)) << error;
        ASSERT_TRUE(ani::Write(RootMotion(30, 0, 1.2f), &walk, &error)) << error;
        binder.AddEntry(0, "a0000.ani", idle);
        binder.AddEntry(1, "a0001.ani", walk);
        WriteHostFile("model/chr/c0100_00.anibnd", binder.Build());
        Hold(g_chrAnimBinderManager,
             g_chrAnimBinderManager->Acquire("host0:/model/chr/c0100_00.anibnd", "c0100_00", false));
        // The villager's model and the player model every cat's face comes from.
        for (const char* name : {"c0100", "c0000"})
            Cache(g_chrModelManager, NewInHeap<CChrModelBinder>(GetHeap(kHeapGameResource)), name);
        CCharacterManager::Create();
        // The quest gauge a test makes answers the characters as in the game.
        SetCharacterEventServices(&GetGameCharacterEventServices());
        // Selects row 100 added above, which names action file 1001.
        m_params.characterId = 100;
        m_params.rowId = 100;
        m_params.placePart = &m_placement;
    }

    void TearDown() override
    {
        // The villager goes first, while the manager, the event services and the heap it was made
        // in still exist.
        DeleteInHeap(m_villager);
        SetCharacterEventServices(nullptr);
        CCharacterManager::Destroy();
        CharacterTest::TearDown();
    }

    // Makes the villager with file as its action file 1001; its first
    // update enters the start state.
    void MakeVillager(const chract::ActionFile& file)
    {
        ASSERT_NO_FATAL_FAILURE(CacheActionFile(1001, file));
        m_villager = NewInHeap<CVillager>(GetHeap(kHeapGameResource));
        ASSERT_TRUE(m_villager->Create("c0100", GetHeap(kHeapGameResource), m_params));
        ASSERT_NE(Parts()->GetMotionController(), nullptr);
        // Set before the first step, so that updates leave the command and heading as the tests
        // write them.
        Controller()->keep = 1;
        Step();
    }

    // One state of kind with motion, looping, and its parameters.
    static chract::ActionFile OneState(int16_t kind, int16_t motion, std::vector<uint8_t> params = {})
    {
        chract::ActionFile file;
        // Named entry 0 is the start state. It holds an index into states, here that of the one
        // state pushed below.
        file.named[0] = 0;
        chract::State s;
        s.actionKind = kind;
        s.motionId = motion;
        s.attributes = chract::Attributes{};
        s.attributes->loopMode = 2;
        if (!params.empty())
            s.parameters = params;
        file.states.push_back(s);
        return file;
    }

    // One frame of the container (the controller keeps what the test set).
    void Step(float dt = kFrame) { Parts()->Update(Loader(), m_villager->GetKindData(), dt); }

    // These accessors follow m_villager and its pointers unchecked, so they can be used only once
    // a villager has been made. Motion() also needs the motion controller that MakeVillager
    // asserts.
    CActorComponents* Parts() const { return m_villager->GetComponents(); }
    CCharacterLoaderBase* Loader() const { return m_villager->GetLoader(); }
    CCharacterStatus& Status() const { return *Loader()->GetStatus(); }
    CVillagerController* Controller() const
    {
        // Gives null if the holder has another kind of controller, and the callers use the result
        // without a test.
        return dynamic_cast<CVillagerController*>(m_villager->GetKindData()->Get());
    }
    CMotionController& Motion() const { return *Parts()->GetMotionController(); }

    CCharacterPlacement m_placement;
    CCharacterSpawnParams m_params;
    CVillager* m_villager = nullptr;
};

// ---- Small action parts ----

TEST(LevelCounterPart, LevelsFollowTheValueFromThePercentAndAdds)
{
    struct Case
    {
        // The starting value is 1000 less ten times the percent: 30 gives 700 and 95 gives 50. A
        // percent of -2000000000 would give about 20 billion, more than 32 bits hold, and must
        // still end at the cap of 9999 and not wrap.
        int32_t percent;
        int32_t add;
        int32_t value;
        // The value decides the level at once, without a delay: 100 is level 1 and 99 is level 0,
        // while 300 is level 2 and 700 level 3. Values below zero stay at level 0.
        int32_t level;
    } cases[] = {
        {30, 0, 700, 3},    {95, 0, 50, 0},  {100, 0, 0, 0},         {0, 0, 1000, 3},
        {70, 0, 300, 2},    {90, 0, 100, 1}, {0, 9000, 9999, 3},     {0, 8999, 9999, 3},
        {0, 8998, 9998, 3}, {90, -1, 99, 0}, {0, -20000, -19000, 0}, {-2000000000, 0, 9999, 3},
    };
    for (const Case& c : cases) {
        CLevelCounterPart part(nullptr, nullptr);
        part.Init(c.percent);
        part.Add(c.add);
        EXPECT_EQ(part.GetValue(), c.value) << c.percent << " + " << c.add;
        EXPECT_EQ(part.GetLevel(), c.level) << c.percent << " + " << c.add;
    }
    CLevelCounterPart capped(nullptr, nullptr);
    capped.Init(0);
    capped.Add(9000);
    // Shows that the cap is stored and not just applied on reading: 1000 + 9000 is kept as 9999,
    // and 9999 - 20000 is -10001. An uncapped sum would have given -10000. There is no such limit
    // at the bottom.
    capped.Add(-20000);
    EXPECT_EQ(capped.GetValue(), -10001);
    EXPECT_EQ(capped.GetLevel(), 0);
}

TEST(FadePart, FadesAt1024PerSecondAndHoldsOpaque)
{
    CFadePart fade(nullptr);
    fade.SetRequest(true, true);
    // 0.125 s at 1024 a second is 128, and 255 - 128 = 127. The next update is half as long and
    // climbs 64, to 191.
    fade.Update(0.125f);
    EXPECT_FLOAT_EQ(fade.GetAlpha(), 127.0f);  // one request: one step down
    fade.Update(0.0625f);
    EXPECT_FLOAT_EQ(fade.GetAlpha(), 191.0f);  // settled and not asked: back up
    // From 191 a step of 128 leaves 63. The step after it would reach -65, so the alpha is held at
    // 0 and stays there.
    for (float expected : {63.0f, 0.0f, 0.0f}) {
        fade.SetRequest(false, false);  // kept unsettled: fades out to 0
        fade.Update(0.125f);
        EXPECT_FLOAT_EQ(fade.GetAlpha(), expected);
    }
    fade.SetHold(true);
    // No time passes in this update, so the fade rate cannot explain the jump from 0 to 255.
    fade.Update(0.0f);
    EXPECT_FLOAT_EQ(fade.GetAlpha(), 255.0f);  // hold snaps opaque in one update
}

TEST(ActionWorkArea, WithoutItsBlockNothingIsWritten)
{
    // No heap manager here: the block cannot be had.
    CActionWorkArea work;
    // Without a block the size is 0, so writes are dropped and a read gives 0. Callers can use the
    // work area without asking first whether it is present.
    EXPECT_FALSE(work.IsPresent());
    EXPECT_EQ(work.GetSize(), 0);
    work.SetFloat(0, 1.0f);
    work.Clear();
    EXPECT_EQ(work.GetFloat(0), 0.0f);
}

TEST_F(ActionKindsTest, TheContainerFadesTheBodyAndKeepsAWorkBlock)
{
    MakeVillager(OneState(10, 0));
    EXPECT_TRUE(Parts()->HasPart(kSlotFade));
    EXPECT_FALSE(Parts()->HasPart(kSlotLevelCounter));
    EXPECT_FALSE(Parts()->HasPart(kSlotActionWindow));
    m_villager->GetRef()->SetFadeRequest(true, true);
    Step();
    // One frame takes 1024 / 30, about 34.1, off 255. The request counts for a single update, so
    // the next step climbs back by as much and stops at 255.
    EXPECT_NEAR(Parts()->GetFadePart()->GetAlpha(), 255.0f - 1024.0f / 30.0f, 1e-3f);
    Step();
    EXPECT_EQ(Parts()->GetFadePart()->GetAlpha(), 255.0f);

    CActionWorkArea* work = Loader()->GetWorkArea();
    ASSERT_NE(work, nullptr);
    EXPECT_TRUE(work->IsPresent());
    // The size is in bytes: 32 bytes are eight floats, so 7 is the last index that can be written.
    EXPECT_EQ(work->GetSize(), 32);
    work->SetFloat(7, 2.5f);
    work->SetFloat(8, 1.0f);  // past the block: dropped
    EXPECT_EQ(work->GetFloat(7), 2.5f);
    EXPECT_EQ(work->GetFloat(8), 0.0f);
    work->Clear();
    EXPECT_EQ(work->GetFloat(7), 0.0f);
}

// ---- Action kinds ----

TEST(ActionKindSteps, TurningFromMinus31To31GoesTheShortWay)
{
    struct Case
    {
        float from, to;
        // In order: the degrees to go below which the heading snaps to its target, the degrees
        // above which it turns by the fixed step, the fraction of the remainder taken in between,
        // and that fixed step in degrees.
        float params[4];
        // The expected result is not always within -pi to pi. The factor case goes from 3.183 by
        // 0.0208 to about 3.162, just past pi, so wrapping the stored heading is left to the
        // caller.
        float heading;
    } cases[] = {
        // Snap: 0.083 rad to go is below 5 degrees.
        {-3.1f, 3.1f, {5, 90, 0.25f, 12}, 3.1f},
        // Factor: a quarter of the 0.083 left, from -3.1 + 2 pi.
        {-3.1f, 3.1f, {2, 90, 0.25f, 12}, -3.1f + 2 * kPi - 0.25f * (2 * kPi - 6.2f)},
        // Fast: more than 90 degrees to go turns by the 12-degree step.
        {0.0f, 3.0f, {5, 90, 0.25f, 12}, 12 * kPi / 180},
        {0.0f, -3.0f, {5, 90, 0.25f, 12}, -12 * kPi / 180},
    };
    for (const Case& c : cases) {
        float heading = c.from;
        // The return value is the angle left to turn, measured the short way round, which is why
        // it cannot exceed pi.
        const float left = actionkinds::TurnTowardHeading(&heading, c.to, c.params);
        EXPECT_NEAR(heading, c.heading, 1e-5f) << c.from << " -> " << c.to;
        EXPECT_LE(left, kPi);
    }
    // 3.5 lies past pi and comes back as about -2.783. NaN becomes 0, so a bad angle does not
    // spread into the heading.
    EXPECT_NEAR(actionkinds::WrapAngle(3.5f), 3.5f - 2 * kPi, 1e-6f);
    EXPECT_EQ(actionkinds::WrapAngle(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST_F(ActionKindsTest, Kind1WalksOnlyWithRootTranslationAndNotWhileFacingAway)
{
    // Snap below 5 degrees, fixed steps of 12 above 90, and a quarter of the rest in between.
    const std::vector<uint8_t> params = FloatBytes({5, 90, 0.25f, 12});
    struct Case
    {
        // Motion 0 has no root translation, so its case must stay put even though it already faces
        // the target.
        int16_t motion;
        // The target may lie outside -pi to pi: 3.0 + 2 pi has to act just as 3.0 does.
        float heading, target;
        bool advances;
    } cases[] = {
        {1, 0.0f, 0.0f, true},  {1, kPi / 2, kPi / 2, true}, {0, 0.0f, 0.0f, false},
        {1, -3.1f, 3.1f, true}, {1, 0.0f, 3.0f, false},      {1, 0.0f, 3.0f + 2 * kPi, false},
    };
    MakeVillager(OneState(10, 0));
    CKindDataHolder* holder = m_villager->GetKindData();
    for (const Case& c : cases) {
        Status().position[0] = Status().position[1] = Status().position[2] = 0.0f;
        Status().rotation[1] = c.heading;
        Controller()->heading = c.target;
        // The handlers keep values here between calls, and those of the previous case must not
        // carry over.
        Loader()->GetWorkArea()->Clear();
        // Switching to the other motion first means that a case repeating the previous motion
        // still gets a real change of motion.
        ASSERT_TRUE(Parts()->PlayMotion(c.motion == 0 ? 1 : 0, true, 0, 0, 1));
        ASSERT_TRUE(Parts()->PlayMotion(c.motion, true, 0, 0, 1));
        DispatchActionBegin(1, Block(params), Loader(), Parts(), holder);
        for (int frame = 0; frame < 5; ++frame) {
            // The handler is called by hand, so the test also has to step the motion and apply it
            // around the call, in this order.
            Motion().Update(kFrame);
            DispatchActionUpdate(1, Block(params), Loader(), Parts(), holder, kFrame);
            Motion().Apply();
            EXPECT_LE(std::fabs(Status().rotation[1]), kPi);
        }
        DispatchActionEnd(1, Block(params), Loader(), Parts(), holder);
        // Checked for the standing cases as well: once End has run, root motion must be on for
        // whatever action comes next.
        EXPECT_TRUE(Motion().IsRootMotionApplied());
        const float h = Status().rotation[1];
        const float moved = std::hypot(Status().position[0], Status().position[2]);
        if (c.advances) {
            // Five frames at 0.04 make 0.20 at the most. The lower bound allows for frames at the
            // start that do not yet move the character.
            EXPECT_GT(moved, 0.08f) << c.heading << " -> " << c.target;  // 0.04 a frame
            EXPECT_LT(moved, 0.21f) << c.heading << " -> " << c.target;
            // Heading 0 faces +z and pi / 2 faces +x, so the sine gives x and the cosine z.
            EXPECT_NEAR(Status().position[0], moved * std::sin(h), 0.01f);
            EXPECT_NEAR(Status().position[2], moved * std::cos(h), 0.01f);
        } else {
            // A target of 3.0 is about 172 degrees away. Five steps of 12 leave about 112, still
            // above the limit of 90, so none of these frames may walk.
            EXPECT_NEAR(moved, 0.0f, 1e-5f) << c.heading << " -> " << c.target;
        }
    }
    // Turned 5 steps of 12 degrees toward 3.0 without walking.
    EXPECT_NEAR(Status().rotation[1], 60 * kPi / 180, 1e-4f);
}

TEST_F(ActionKindsTest, Kind1WithoutItsFourNumbersWalksWithoutTurning)
{
    MakeVillager(OneState(10, 0));
    Status().rotation[1] = 0.5f;
    Controller()->heading = 0.7f;
    ASSERT_TRUE(Parts()->PlayMotion(1, true, 0, 0, 1));
    // Three floats are 12 bytes, one short of the 16 needed. The numbers that are there must not
    // be used on their own.
    const std::vector<uint8_t> shortBlock = FloatBytes({5, 90, 0.25f});
    for (const CActionBlock& block : {CActionBlock{}, Block(shortBlock)}) {
        DispatchActionBegin(1, block, Loader(), Parts(), m_villager->GetKindData());
        Motion().Update(kFrame);
        DispatchActionUpdate(1, block, Loader(), Parts(), m_villager->GetKindData(), kFrame);
        // Compared exactly: the controller asks for 0.7, and even a small part of that turn would
        // show.
        EXPECT_EQ(Status().rotation[1], 0.5f);
    }
    EXPECT_GT(Status().position[2], 0.0f);
}

TEST_F(ActionKindsTest, Kind6PlaysTheMotionTheGivenNumberOfTimes)
{
    MakeVillager(OneState(10, 0));
    struct Case
    {
        // Counts 0 and 1 both mean a single pass, so looping is switched off at the first update.
        // With 2 it must stay on through the first 60-frame pass, and the second pass then runs
        // out without looping.
        uint8_t count;
        int32_t loopingFrames;  // updates after which the motion still loops
    } cases[] = {{0, 0}, {1, 0}, {2, 58}};
    for (const Case& c : cases) {
        const std::vector<uint8_t> params = {c.count};
        ASSERT_TRUE(Parts()->PlayMotion(0, true, 0, 0, 1));  // 60 frames
        Loader()->GetWorkArea()->Clear();
        DispatchActionBegin(6, Block(params), Loader(), Parts(), m_villager->GetKindData());
        int32_t frames = 0;
        // The limit of 90 keeps a motion that never stops looping from hanging the test. The count
        // then lies outside the accepted range and the check fails.
        for (; frames < 90 && Motion().IsLooping(); ++frames) {
            Motion().Update(kFrame);
            DispatchActionUpdate(6, Block(params), Loader(), Parts(), m_villager->GetKindData(), kFrame);
        }
        // The update that switches looping off is counted too, hence 1 and not 0. For two passes
        // the range is 58 to 62, as the exact frame depends on how the end of the motion is
        // detected.
        if (c.loopingFrames == 0)
            EXPECT_EQ(frames, 1) << int(c.count);
        else
            EXPECT_TRUE(frames >= c.loopingFrames && frames <= c.loopingFrames + 4) << frames;
        DispatchActionEnd(6, Block(params), Loader(), Parts(), m_villager->GetKindData());
    }
}

TEST_F(ActionKindsTest, Kind5TurnsOverTheMotionAndNotWithoutFrames)
{
    MakeVillager(OneState(10, 0));
    Status().spawnHeading = 1.0f;
    Status().rotation[1] = 0.0f;
    ASSERT_TRUE(Parts()->PlayMotion(1, false, 0, 0, 1));  // 30 frames: one second
    // Mode 1 turns toward the spawn heading, here from 0 to 1.0.
    const std::vector<uint8_t> toSpawn = {1};
    DispatchActionBegin(5, Block(toSpawn), Loader(), Parts(), m_villager->GetKindData());
    // The motion is not advanced here, so the turn moves by the time passed to the handler: 30
    // updates of 1/30 s fill the motion's one second, at about 0.033 rad an update.
    for (int frame = 0; frame < 30; ++frame)
        DispatchActionUpdate(5, Block(toSpawn), Loader(), Parts(), m_villager->GetKindData(), kFrame);
    EXPECT_NEAR(Status().rotation[1], 1.0f, 1e-4f);
    // Mode 2 for the local player: no turn is stored.
    Loader()->GetWorkArea()->Clear();
    Status().flags |= kStatusLocalPlayer;
    Controller()->heading = -1.0f;
    const std::vector<uint8_t> toController = {2};
    DispatchActionBegin(5, Block(toController), Loader(), Parts(), m_villager->GetKindData());
    // Begin keeps the turn in float 0. The work area was cleared before, so anything but 0 would
    // be a turn stored for the local player.
    EXPECT_EQ(Loader()->GetWorkArea()->GetFloat(0), 0.0f);
}

TEST_F(ActionKindsTest, Kind105JumpsByTheTableAndStepsWithoutHeight)
{
    MakeVillager(OneState(10, 0));
    CHitBody* body = Parts()->GetHitBody();
    ASSERT_NE(body, nullptr);
    const uint16_t plain = Status().flags;
    // A quest player's jump 0, direction mode 1: height 2.8, distance 0.8.
    Status().flags = uint16_t(plain | kStatusCombatant | kStatusFriendly);
    // The first byte picks the jump and the second the direction mode.
    const std::vector<uint8_t> jump = {0, 1};
    DispatchActionBegin(105, Block(jump), Loader(), Parts(), m_villager->GetKindData());
    // The time to rise 2.8 under a gravity of 9.8, from h = 4.9 t^2: about 0.756 s. The launch
    // speed 2h / t is then about 7.41.
    const float t = std::sqrt(2.8f / 4.9f);
    EXPECT_NEAR(body->verticalSpeed, 2 * 2.8f / t, 1e-4f);
    // The horizontal distance of 0.8 is spread over rise and fall, 2t, which gives 0.4 / t or
    // about 0.529. Begin leaves this speed in float 0 for the updates that follow.
    EXPECT_NEAR(Loader()->GetWorkArea()->GetFloat(0), 0.4f / t, 1e-5f);
    EXPECT_EQ(body->gravityScale, 1.0f);
    DispatchActionEnd(105, Block(jump), Loader(), Parts(), m_villager->GetKindData());
    EXPECT_EQ(body->verticalSpeed, 0.0f);  // the rise is cut
    // Direction mode 4 stores no speed but still jumps.
    Loader()->GetWorkArea()->Clear();
    const std::vector<uint8_t> upOnly = {0, 4};
    DispatchActionBegin(105, Block(upOnly), Loader(), Parts(), m_villager->GetKindData());
    EXPECT_NEAR(body->verticalSpeed, 2 * 2.8f / t, 1e-4f);
    EXPECT_EQ(Loader()->GetWorkArea()->GetFloat(0), 0.0f);
    DispatchActionEnd(105, Block(upOnly), Loader(), Parts(), m_villager->GetKindData());

    // A villager has no jumps: height 0, mode 3 stays put, the body is untouched.
    Status().flags = plain;
    Loader()->GetWorkArea()->Clear();
    // A marker speed: a begin that treated height 0 as a jump would overwrite it.
    body->verticalSpeed = -0.5f;
    const std::vector<uint8_t> step = {0, 3};
    DispatchActionBegin(105, Block(step), Loader(), Parts(), m_villager->GetKindData());
    Status().position[2] = 0.0f;
    DispatchActionUpdate(105, Block(step), Loader(), Parts(), m_villager->GetKindData(), kFrame);
    EXPECT_EQ(body->verticalSpeed, -0.5f);
    EXPECT_EQ(Status().position[2], 0.0f);
}

TEST_F(ActionKindsTest, EmptyAndOutOfRangeKindsDoNothing)
{
    MakeVillager(OneState(10, 0));
    Status().position[2] = 0.0f;
    // The walk motion is playing, so a handler that passed its root translation on would move the
    // character off 0.
    ASSERT_TRUE(Parts()->PlayMotion(1, true, 0, 0, 1));
    // The list mixes kinds inside the table that do nothing with numbers outside it, such as -1
    // and 100000, which must not be used as an index.
    for (int32_t kind : {0, 3, 112, 231, -1, 230, 100000}) {
        DispatchActionBegin(kind, {}, Loader(), Parts(), m_villager->GetKindData());
        Motion().Update(kFrame);
        DispatchActionUpdate(kind, {}, Loader(), Parts(), m_villager->GetKindData(), kFrame);
        DispatchActionEnd(kind, {}, Loader(), Parts(), m_villager->GetKindData());
    }
    EXPECT_EQ(Status().position[2], 0.0f);
    EXPECT_TRUE(Motion().IsRootMotionApplied());
}

// The sample disc's village player file: the move bit walks with the walk
// motion along the controller's heading, no command stands.
TEST_F(ActionKindsTest, TheSamplePlayerFileWalksWhereTheStickPoints)
{
    chract::ActionFile file;
    std::string error;
    std::vector<uint8_t> image;
    const std::string path = std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/ChrAct2/0000000.ca2.txt";
    // Builds the binary action file from its text source. It is then stored under 0001001, the
    // number in the villager's row, so the villager runs the player's script.
    ASSERT_TRUE(chract::BuildFromSourceFile(path, &image, &error)) << error;
    WriteHostFile("ChrAct2/0001001.ca2", image);
    CChrActionResource* action = g_chrActionManager->Acquire("host0:/ChrAct2/0001001.ca2", "0001001", true);
    ASSERT_NE(action, nullptr);
    m_owned.push_back({g_chrActionManager, action});
    // The same steps as MakeVillager, done by hand because the action file is already loaded as an
    // image and not as a chract::ActionFile.
    m_villager = NewInHeap<CVillager>(GetHeap(kHeapGameResource));
    ASSERT_TRUE(m_villager->Create("c0100", GetHeap(kHeapGameResource), m_params));
    Controller()->keep = 1;
    Step();
    CActionScriptPlayer* player = Parts()->GetActionScriptPlayer();
    EXPECT_EQ(player->GetActionNumber(), 1);  // idle
    Status().rotation[1] = kPi / 2;
    Controller()->command = kCommandMove;
    Controller()->heading = kPi / 2 + 0.02f;  // the stick's angle plus the camera yaw
    for (int frame = 0; frame < 30; ++frame)
        Step();
    EXPECT_EQ(player->GetActionNumber(), 2);  // walking
    EXPECT_NEAR(Status().rotation[1], kPi / 2 + 0.02f, 1e-5f);
    // Thirty frames at 0.04 would be 1.2. The bound is lower because the walk has to be entered
    // first.
    EXPECT_GT(Status().position[0], 0.8f);
    // At pi / 2 + 0.02 the x part is the cosine of 0.02 and the z part minus its sine, so z is -x
    // tan 0.02.
    EXPECT_NEAR(Status().position[2], -Status().position[0] * std::tan(0.02f), 0.02f);
    Controller()->command = 0;
    Step();
    EXPECT_EQ(player->GetActionNumber(), 1);
    // Read after the step that returned to idle, so that movement in that step is not held against
    // the ten that follow.
    const float x = Status().position[0];
    for (int frame = 0; frame < 10; ++frame)
        Step();
    EXPECT_EQ(Status().position[0], x);
}

// The reader is a plain function with no argument for a test object, so the pad it copies has to
// live outside the test.
CFieldPadState g_pad;
void ReadTestPad(CFieldPadState* out) { *out = g_pad; }

// The whole chain on the village player: the stick gives the controller its
// heading and move bit, the sample file enters the walk, kind 1 turns and
// walks by the walk motion's root translation.
TEST_F(ActionKindsTest, TheStickTurnsAndWalksTheVillagePlayer)
{
    std::vector<uint8_t> image;
    std::string error;
    const std::string path = std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/ChrAct2/0000000.ca2.txt";
    ASSERT_TRUE(chract::BuildFromSourceFile(path, &image, &error)) << error;
    WriteHostFile("ChrAct2/0000000.ca2", image);
    CChrActionResource* action = g_chrActionManager->Acquire("host0:/ChrAct2/0000000.ca2", "0000000", true);
    ASSERT_NE(action, nullptr);
    m_owned.push_back({g_chrActionManager, action});
    CCharacterSpawnParams params;
    params.characterId = 0;
    params.rowId = 0;
    params.placePart = &m_placement;
    auto* player = NewInHeap<CVillagePlayer>(GetHeap(kHeapGameResource));
    ASSERT_TRUE(player->Create("c0000", GetHeap(kHeapGameResource), params));
    // The player is not the fixture's villager: this test deletes it itself, and the accessors
    // that go through m_villager cannot be used here.
    m_villager = nullptr;
    CCharacterStatus& status = *player->GetLoader()->GetStatus();
    g_pad = CFieldPadState{};
    g_pad.fieldLayerEnabled = true;
    SetFieldPadReader(ReadTestPad);
    // Runs the character's three stages in order, where Step updates the container alone. A failed
    // ASSERT inside leaves the lambda only, not the test.
    auto run = [&](int32_t frames) {
        for (int32_t i = 0; i < frames; ++i) {
            player->UpdateBehaviour(kFrame);
            player->PreUpdate(kFrame);
            player->Update(kFrame);
            ASSERT_LE(std::fabs(status.rotation[1]), kPi);
        }
    };
    run(5);
    EXPECT_EQ(status.position[2], 0.0f);  // standing
    g_pad.analogY = -127;                 // stick forward, no camera: heading 0
    run(60);
    // Sixty frames at 0.04 give 2.4 at most. The bound leaves room for entering the walk.
    EXPECT_GT(status.position[2], 1.5f);
    EXPECT_NEAR(status.position[0], 0.0f, 1e-4f);
    g_pad.analogY = 0;
    g_pad.analogX = 127;  // stick right: heading -pi/2
    const float z = status.position[2];
    run(60);
    EXPECT_NEAR(status.rotation[1], -kPi / 2, 1e-4f);
    EXPECT_LT(status.position[0], -1.0f);
    // Some drift along z is allowed, since the player is still turning away from heading 0 when
    // the stick moves to the right.
    EXPECT_LT(std::fabs(status.position[2] - z), 0.5f);
    g_pad.analogX = 0;
    // Gives the script time to leave the walk before x is read as the resting place.
    run(2);
    const float x = status.position[0];
    run(10);
    EXPECT_EQ(status.position[0], x);  // let go: stands again
    // The reader is global and would otherwise stay in place for later tests.
    SetFieldPadReader(nullptr);
    DeleteInHeap(player);
}

// ---- Condition kinds ----

TEST_F(ActionKindsTest, Kind3ChanceIsClampedAsAFloat)
{
    MakeVillager(OneState(10, 0));
    struct Case
    {
        // The clamp has to come before any conversion to an integer: 1e30 does not fit one, and
        // NaN has no integer value at all. NaN counts as no chance.
        float percent;
        // At 50 percent the mean is 200 with a standard deviation of 10, so the limits lie eight
        // deviations out and chance alone will not fail the test.
        int32_t low, high;  // passes out of 400
    } cases[] = {
        {0.0f, 0, 0},
        {100.0f, 400, 400},
        {150.0f, 400, 400},
        {-5.0f, 0, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0, 0},
        {1e30f, 400, 400},
        {-1e30f, 0, 0},
        {50.0f, 120, 280},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> args = FloatBytes({c.percent});
        int32_t passes = 0;
        for (int i = 0; i < 400; ++i)
            passes += DispatchActionCondition(3, Block(args), Loader(), Parts(), m_villager->GetKindData(), 0.0f);
        EXPECT_GE(passes, c.low) << c.percent;
        EXPECT_LE(passes, c.high) << c.percent;
    }
    // Without an argument the condition fails; it does not fall back to some default chance.
    EXPECT_EQ(DispatchActionCondition(3, {}, Loader(), Parts(), m_villager->GetKindData(), 0.0f), 0);
}

TEST_F(ActionKindsTest, Kind1TestsTheWholeWordAboveBit3)
{
    MakeVillager(OneState(10, 0));
    struct Case
    {
        // The number in the action file. It is not the command's own number but is mapped to it:
        // 1450 passes for command 450, 305 for 140 and 1013 for 13.
        int32_t test;
        // The command number sits above bit 3, so 450 << 4 is the word 0x1C20. High bits count as
        // part of it: 0x10280 is read as 0x1028 and not cut down to 0x28. The low four bits serve
        // tests of their own, such as 8002, which passes for a word of 1.
        uint32_t word;
        int32_t passes;
    } cases[] = {
        {106, 0x2B0, 1},
        {106, 0x10280, 0},
        {5, 0, 0},
        {5, 0xFFFFFFFF, 0},
        {1699, 1699u << 4, 0},
        {1699, 699u << 4, 0},
        {8002, 1, 1},
        {8002, 2, 0},
        {0, 0, 1},
        {0, 0x10, 0},
        {1, 0x10, 1},
        {2, 0x20, 1},
        {13, 0x2000100, 1},
        {13, 0x2000300, 1},
        {13, 0x3000100, 0},
        {1450, 450u << 4, 1},
        {1449, 449u << 4, 0},
        {1565, 565u << 4, 1},
        {305, 140u << 4, 1},
        {325, 142u << 4, 1},
        {415, 241u << 4, 1},
        {133, 129u << 4, 1},
        {133, 130u << 4, 0},
        {118, 55u << 4, 1},
        {129, 27u << 4, 1},
        {1013, 13u << 4, 1},
        {8007, 0x20, 1},
        {9000, 0xFFFFFFFF, 0},
        {-1, 0, 0},
    };
    for (const Case& c : cases) {
        Controller()->command = c.word;
        const std::vector<uint8_t> args = IntBytes(c.test);
        EXPECT_EQ(DispatchActionCondition(1, Block(args), Loader(), Parts(), m_villager->GetKindData(), 0.0f), c.passes)
            << c.test << " 0x" << std::hex << c.word;
    }
    // Test 0 passes on a command of 0, as in the table above. If a missing or two-byte argument
    // were read as 0, the checks below would give 1, so this word shows that such blocks are
    // refused.
    Controller()->command = 0;
    EXPECT_EQ(DispatchActionCondition(1, {}, Loader(), Parts(), m_villager->GetKindData(), 0.0f), 0);
    const std::vector<uint8_t> shortArgs = {0, 0};
    EXPECT_EQ(DispatchActionCondition(1, Block(shortArgs), Loader(), Parts(), m_villager->GetKindData(), 0.0f), 0);
}

TEST_F(ActionKindsTest, Kind4RoundsTheFrame)
{
    MakeVillager(OneState(10, 0));
    const std::vector<uint8_t> args = IntBytes(10);
    // 9.4 rounds to 9 and fails, 9.5 rounds to 10 and passes. 12 passes as well, so the condition
    // asks for the frame or any later one, not for an exact match.
    for (auto [frame, passes] : {std::pair{9.4f, 0}, std::pair{9.5f, 1}, std::pair{12.0f, 1}}) {
        // The fourth argument is the starting frame. No update runs before the condition, so the
        // motion stands exactly there.
        ASSERT_TRUE(Parts()->PlayMotion(0, true, 0, frame, 1));
        EXPECT_EQ(DispatchActionCondition(4, Block(args), Loader(), Parts(), m_villager->GetKindData(), 0.0f), passes)
            << frame;
    }
}

TEST_F(ActionKindsTest, Kind58PassesOnceAndResetsTheIdleTime)
{
    MakeVillager(OneState(10, 0));
    // Idle time belongs to the village player's controller, which the villager does not have. A
    // separate holder of kind 0 supplies one and is passed in place of the villager's own.
    CKindDataHolder holder(GetHeap(kHeapGameResource));
    holder.SetKind(0);
    auto* controller = dynamic_cast<CVillagePlayerController*>(holder.Get());
    ASSERT_NE(controller, nullptr);
    const std::vector<uint8_t> args = FloatBytes({4.0f});
    controller->idleTime = 5.0f;
    EXPECT_EQ(DispatchActionCondition(58, Block(args), Loader(), Parts(), &holder, 0.0f), 0);  // not the local player
    Status().flags |= kStatusLocalPlayer;
    // Kind 54 makes the same test but leaves the idle time alone. Kind 58 sets it to 0 when it
    // passes, so asking it again straight away fails until the time has built up past the 4
    // seconds.
    EXPECT_EQ(DispatchActionCondition(54, Block(args), Loader(), Parts(), &holder, 0.0f), 1);
    EXPECT_EQ(controller->idleTime, 5.0f);
    EXPECT_EQ(DispatchActionCondition(58, Block(args), Loader(), Parts(), &holder, 0.0f), 1);
    EXPECT_EQ(controller->idleTime, 0.0f);
    EXPECT_EQ(DispatchActionCondition(58, Block(args), Loader(), Parts(), &holder, 0.0f), 0);
    controller->idleTime = 4.5f;
    EXPECT_EQ(DispatchActionCondition(58, Block(args), Loader(), Parts(), &holder, 0.0f), 1);
}

TEST_F(ActionKindsTest, PositionHeadingAndLevelKinds)
{
    MakeVillager(OneState(10, 0));
    CKindDataHolder* holder = m_villager->GetKindData();
    auto test = [&](int32_t kind) { return DispatchActionCondition(kind, {}, Loader(), Parts(), holder, 0.0f); };
    Status().position[1] = 0.5f;
    Status().rotation[1] = 3.5f;  // wraps to the negative side
    // Upward speed is set together with a height of 0.5, so the checks below see a character off
    // the ground and rising.
    Parts()->GetHitBody()->verticalSpeed = 0.25f;
    EXPECT_EQ(test(103), 0);
    EXPECT_EQ(test(104), 0);
    EXPECT_EQ(test(105), 1);
    EXPECT_EQ(test(106), 0);
    // Only the height changes here. Heading and vertical speed stay as they were, so 104 and 106
    // both turn on being at height 0.
    Status().position[1] = 0.0f;
    EXPECT_EQ(test(104), 1);
    EXPECT_EQ(test(106), 1);
    Status().rotation[1] = 0.5f;
    EXPECT_EQ(test(103), 1);
    for (int32_t kind : {107, 108, 111, 113, 203, 227, 238})
        EXPECT_EQ(test(kind), 0) << kind;  // no level counter; no racer
    // Kind 0 passes without an argument, so a condition of that kind holds at any time.
    EXPECT_EQ(test(0), 1);
    const std::vector<uint8_t> seconds = FloatBytes({0.5f});
    // The last argument of the dispatch is the time that kind 6 compares with its own number.
    // Equal counts as reached: 0.49 fails and 0.5 passes.
    EXPECT_EQ(DispatchActionCondition(6, Block(seconds), Loader(), Parts(), holder, 0.49f), 0);
    EXPECT_EQ(DispatchActionCondition(6, Block(seconds), Loader(), Parts(), holder, 0.5f), 1);
}

TEST_F(ActionKindsTest, RacerKindsNeedARacer)
{
    MakeVillager(OneState(10, 0));
    // A villager's file naming a racer kind, negated or not, never reads a
    // racer record it does not have.
    for (int32_t kind = 201; kind <= 238; ++kind)
        EXPECT_EQ(DispatchActionCondition(kind, {}, Loader(), Parts(), m_villager->GetKindData(), 0.0f), 0) << kind;
}

}  // namespace

namespace {

TEST_F(ActionKindsTest, AnEmptyQuestGaugeKnocksOutACombatantPartyCat)
{
    chract::ActionFile file = OneState(0, 0);
    // A copy of the first state that differs in its action number. 77 is just a mark by which
    // GetActionState can tell the two apart.
    chract::State knockout = file.states[0];
    knockout.attributes->actionNumber = 77;
    file.states.push_back(knockout);
    // Named entry 12 points at the second state, the one to be entered when the gauge runs out.
    file.named[12] = 1;
    ASSERT_NO_FATAL_FAILURE(MakeVillager(file));
    CreateQuestGauge();
    ASSERT_NE(g_questGauge, nullptr);
    g_questGauge->AddMaximum(10);
    g_questGauge->Fill();
    Status().stamina = 5;
    // Friendly but not a combatant: an empty gauge alone must not knock the character out.
    Status().flags = static_cast<uint16_t>(Status().flags & ~kStatusCombatant) | kStatusFriendly;
    g_questGauge->Add(-10, -1, false);
    Step();
    EXPECT_EQ(Status().stamina, 5);  // not a combatant
    Status().flags |= kStatusCombatant;
    // The gauge is filled to 1 before the next step. Otherwise turning the combatant flag on with
    // the gauge still at 0 would set off the knockout too early.
    g_questGauge->Set(1, false, -1);
    Step();
    EXPECT_EQ(Status().stamina, 5);  // the gauge holds a value
    EXPECT_NE(m_villager->GetRef()->GetActionState(), 77);
    g_questGauge->Set(0, false, -1);
    Step();
    // Now both flags are set and the gauge is at 0. The stamina drops from 5 to 0 in the same step
    // that enters the knockout state.
    EXPECT_EQ(Status().stamina, 0);
    EXPECT_EQ(m_villager->GetRef()->GetActionState(), 77);

    // Kind 118 drains the gauge, except in shared play, where the host owns
    // it.
    g_questGauge->Set(6, false, -1);
    DispatchActionBegin(118, Block({}), Loader(), Parts(), m_villager->GetKindData());
    EXPECT_EQ(g_questGauge->GetValue(), 0);
    NetSessionCreate();
    // The shared-play half runs only if a session could be made.
    if (g_netSession != nullptr) {
        g_netSession->SetPlayStarted(true);
        g_questGauge->Set(6, false, -1);
        DispatchActionBegin(118, Block({}), Loader(), Parts(), m_villager->GetKindData());
        EXPECT_EQ(g_questGauge->GetValue(), 6);
        NetSessionDestroy();
    }
    // The gauge is global, so it is taken down here and does not reach the next test.
    DestroyQuestGauge();
}

}  // namespace

namespace {

// The quest field's stage camera: after Init at 0 the view is [0, 12] with
// its centre at 6 and the scroll window begins at 0.
class QuestFieldKindsTest : public ActionKindsTest
{
protected:
    void SetUp() override
    {
        ActionKindsTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(MakeVillager(OneState(10, 0)));
        CStage::Create();
        ASSERT_NE(CStage::Get(), nullptr);
        CStage::Get()->GetCameraControl().Init(false, 0.0f);
        // The flags as the villager was made. Tests add to this value, so that one case's flags do
        // not carry over into the next.
        m_plain = Status().flags;
    }
    void TearDown() override
    {
        // Some tests have already destroyed the stage themselves, so Destroy must bear a second
        // call.
        CStage::Destroy();
        ActionKindsTest::TearDown();
    }

    void Place(float x, float y = 0.0f, float z = 0.0f)
    {
        Status().position[0] = x;
        Status().position[1] = y;
        Status().position[2] = z;
    }
    // A cast to a reference throws if the status is of another type, where a pointer cast would
    // give null.
    CCharacterStatusCommon& Common() const { return dynamic_cast<CCharacterStatusCommon&>(Status()); }
    void Update(int32_t kind) { DispatchActionUpdate(kind, {}, Loader(), Parts(), m_villager->GetKindData(), kFrame); }
    int32_t Test(int32_t kind, int8_t side = 0)
    {
        // The block is one signed byte. Conditions that take no argument are passed it too, with
        // side 0.
        const std::vector<uint8_t> args = {uint8_t(side)};
        return DispatchActionCondition(kind, Block(args), Loader(), Parts(), m_villager->GetKindData(), 0.0f);
    }

    uint16_t m_plain = 0;
};

TEST_F(QuestFieldKindsTest, TheWalkAndTheStandKeepTheirCharactersInsideTheView)
{
    Controller()->command = 0;
    struct Case
    {
        int32_t kind;
        // Added to the villager's plain flags, so a row names only what matters to it. Kind 101
        // needs friendly and combatant together: with friendly alone, 20 stays 20.
        uint16_t flags;
        int32_t view;
        // The view is [0, 12], so a start at 20 is brought back to 12, one at -3 to 0, and one at
        // 5 is left alone.
        float from;
        float to;
    };
    const Case cases[] = {
        // Kind 101 holds the quest players on either edge.
        {101, kStatusFriendly | kStatusCombatant, 0, 20.0f, 12.0f},
        {101, kStatusFriendly | kStatusCombatant, 0, -3.0f, 0.0f},
        {101, kStatusFriendly | kStatusCombatant, 0, 5.0f, 5.0f},
        {101, kStatusFriendly, 0, 20.0f, 20.0f},
        // Kind 106 holds this machine's player while it is outside the
        // narrow view.
        {106, kStatusLocalPlayer, 0, 20.0f, 12.0f},
        {106, kStatusLocalPlayer, 0x4, 20.0f, 20.0f},
        {106, 0, 0, 20.0f, 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " from " + std::to_string(c.from));
        Status().flags = uint16_t(m_plain | c.flags);
        Common().viewFlags = c.view;
        Place(c.from);
        Update(c.kind);
        EXPECT_FLOAT_EQ(Status().position[0], c.to);
    }
    // Without the stage nothing holds them.
    CStage::Destroy();
    // Every flag that made a kind hold the character is set, so the missing stage is the one
    // reason left for it to stay at 20.
    Status().flags = uint16_t(m_plain | kStatusFriendly | kStatusCombatant | kStatusLocalPlayer);
    Common().viewFlags = 0;
    Place(20.0f);
    Update(101);
    Update(106);
    EXPECT_EQ(Status().position[0], 20.0f);
}

TEST_F(QuestFieldKindsTest, Kind110BringsTheCharacterBackAtTheStageEdge)
{
    // Starts the scroll window at 3.0 and not at the fixture's 0, so that the edge and the offset
    // both show in the result.
    CStage::Get()->GetCameraControl().Init(false, 3.0f);
    Status().flags = uint16_t(m_plain | kStatusLocalPlayer);
    Status().stageEdgeOffset = 1.5f;
    Status().stamina = 0;
    Place(-9.0f, 2.0f, 4.0f);
    // Switched off first, so that the active flag checked below can only come from the begin
    // handler.
    m_villager->GetRef()->SetActive(false);
    ASSERT_EQ(Loader()->flags & kLoaderActive, 0);
    DispatchActionBegin(110, {}, Loader(), Parts(), m_villager->GetKindData());
    EXPECT_NE(Loader()->flags & kLoaderActive, 0);
    // The window's start at 3.0 plus the offset of 1.5. The old x of -9 plays no part, y is put on
    // the ground and z is kept.
    EXPECT_FLOAT_EQ(Status().position[0], 4.5f);
    EXPECT_EQ(Status().position[1], 0.0f);
    EXPECT_EQ(Status().position[2], 4.0f);
    EXPECT_FLOAT_EQ(Status().rotation[1], -kPi / 2);
    // The character came in with 0 and would otherwise return with no stamina at all.
    EXPECT_EQ(Status().stamina, 1);
    EXPECT_EQ(Status().maxStamina, 1);
    // No stage, no edge: the character stays where it is.
    CStage::Destroy();
    Place(-9.0f, 2.0f, 4.0f);
    DispatchActionBegin(110, {}, Loader(), Parts(), m_villager->GetKindData());
    EXPECT_EQ(Status().position[0], -9.0f);
}

TEST_F(QuestFieldKindsTest, BeyondAViewSideAndLeftOfTheScrollLimit)
{
    // The party by its position against the range's centre (6); in view
    // only side 0 passes.
    Status().flags = uint16_t(m_plain | kStatusFriendly);
    // For the party this bit means in view. The x of 2 lies left of the centre, yet side 1 fails
    // while the bit is set.
    Common().viewFlags = 0x2;
    Place(2.0f);
    EXPECT_EQ(Test(102, 0), 1);
    EXPECT_EQ(Test(102, 1), 0);
    Common().viewFlags = 0;
    EXPECT_EQ(Test(102, 0), 0);
    EXPECT_EQ(Test(102, 1), 1);
    EXPECT_EQ(Test(102, 2), 0);
    Place(8.0f);
    EXPECT_EQ(Test(102, 1), 0);
    EXPECT_EQ(Test(102, 2), 1);
    EXPECT_EQ(Test(102, 3), 0);
    // The others by their extent against the range [0, 12].
    Status().flags = uint16_t(m_plain & ~kStatusFriendly);
    // Characters outside the party have a different bit for being in view.
    Common().viewFlags = 0x800;
    EXPECT_EQ(Test(102, 0), 1);
    Common().viewFlags = 0;
    // The whole extent has to be past the edge: -3 to -1 is left of 0 and 13 to 14 right of 12,
    // but -1 to 1 crosses the edge and counts as neither.
    const struct
    {
        float ends[2];
        int32_t left;
        int32_t right;
    } extents[] = {{{-3.0f, -1.0f}, 1, 0}, {{13.0f, 14.0f}, 0, 1}, {{-1.0f, 1.0f}, 0, 0}};
    for (const auto& e : extents) {
        Common().stageBounds[0] = e.ends[0];
        Common().stageBounds[1] = e.ends[1];
        EXPECT_EQ(Test(102, 1), e.left) << e.ends[0];
        EXPECT_EQ(Test(102, 2), e.right) << e.ends[0];
    }

    // Kind 128: left of the scroll window, unless the wide scroll holds an
    // end of the character.
    Place(-1.0f);
    EXPECT_EQ(Test(128), 1);
    // Bit 17 is the wide scroll's mark. It stops the condition at the same x of -1 that has just
    // passed.
    Common().viewFlags = 1 << 17;
    EXPECT_EQ(Test(128), 0);
    Common().viewFlags = 0;
    Place(1.0f);
    EXPECT_EQ(Test(128), 0);
    // Back to an x that passes with a stage, so the 0 below is due to the stage being gone.
    Place(-1.0f);
    CStage::Destroy();
    EXPECT_EQ(Test(128), 0);
    EXPECT_EQ(Test(102, 1), 0);
}

// The party bag of the game data: items 4800 to 4802, the quest counter and
// the selected item in use.
class PartyBagKindsTest : public ActionKindsTest
{
protected:
    void SetUp() override
    {
        ActionKindsTest::SetUp();
        if (HasFatalFailure())
            return;
        CParamWriter items;
        for (uint32_t id : {4800u, 4801u, 4802u})
            items.AddRow(id, CParamRowBuilder(140).U8(123, 99).Bytes());
        AttachTable(7, items);
        CGameData* data = CreateGameData();
        ASSERT_NE(data, nullptr);
        ASSERT_TRUE(data->BootInit());
        ASSERT_NO_FATAL_FAILURE(MakeVillager(OneState(10, 0)));
    }
    void TearDown() override
    {
        // Comes before the game data goes. The pool is made by one test only, so here it is often
        // absent.
        CItemUsePool::Destroy();
        // TearDown also runs after a SetUp that stopped early, when there may be no game data to
        // shut down.
        if (GetGameData() != nullptr) {
            GetGameData()->Shutdown();
            DestroyGameData();
        }
        ActionKindsTest::TearDown();
    }
    static CPartyBag& Bag() { return GetGameData()->GetPartyRecord().GetBag(); }
    uint32_t Count(int32_t item) const { return Bag().CountCarried(CItemId(item)); }
    void Begin(int32_t kind) { DispatchActionBegin(kind, {}, Loader(), Parts(), m_villager->GetKindData()); }
    // The holder is null: these conditions have to answer from the bag without looking at a
    // controller.
    int32_t Test(int32_t kind) { return DispatchActionCondition(kind, {}, Loader(), Parts(), nullptr, 0.0f); }
};

TEST_F(PartyBagKindsTest, TheTakesTestsAndUsesReachTheBag)
{
    ASSERT_TRUE(Bag().AddCarried(CItemId(4801), 2));
    // Kinds 125, 126 and 127 ask for items 4800, 4801 and 4802 in turn. Only 4801 is in the bag,
    // so only 126 passes.
    EXPECT_EQ(Test(125), 0);
    EXPECT_EQ(Test(126), 1);
    EXPECT_EQ(Test(127), 0);
    // Only this machine's player takes; a missing item leaves the bag.
    const uint16_t plain = Status().flags;
    Status().flags = uint16_t(plain & ~kStatusLocalPlayer);
    Begin(116);
    EXPECT_EQ(Count(4801), 2u);
    Status().flags = uint16_t(plain | kStatusLocalPlayer);
    Begin(116);
    EXPECT_EQ(Count(4801), 1u);
    // Kinds 115 and 117 take the two items the bag does not have. They must not fall back on the
    // remaining 4801.
    Begin(115);
    Begin(117);
    EXPECT_EQ(Count(4801), 1u);
    EXPECT_FALSE(Motion().IsRootMotionApplied());

    // Kind 109 lowers the quest counter without a floor.
    Bag().SetGauge(0);
    Begin(109);
    EXPECT_EQ(Bag().GetGauge(), -1);

    // Kind 103 uses the bag's selected item: its first stack, the last 4801.
    Begin(103);
    // The begin above had no pool to work with and must not spend the item. Only then is the last
    // 4801 still there for the second begin, which makes the companion busy and empties the stack.
    ASSERT_TRUE(CItemUsePool::Create());
    Begin(103);
    EXPECT_TRUE(GetItemUsePool()->GetCompanion()->IsBusy());
    EXPECT_EQ(Count(4801), 0u);
    EXPECT_EQ(Test(126), 0);
}

}  // namespace
