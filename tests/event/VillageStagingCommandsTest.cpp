/*
 * Looks up village event actions and conditions by group and id, runs them on hand-packed argument
 * bytes and checks what they leave behind. The results land in shared state: UI values and flags,
 * the global scene requests, the scene holder, the camera manager and the current village's data.
 * The fixture boots that state before a test body and tears it down after it. Act and Test are the
 * two ways in, and a lookup that finds no handler is itself a failure. Two plain tests at the end
 * check pure functions and need no fixture.
 */
#include "EventTestSupport.h"
#include "app/flow/SceneRequests.h"
#include "event/EventCommands.h"
#include "event/EventRegistry.h"
#include "event/EventServices.h"
#include "fs/SystemTimeMs.h"
#include "menu/UiSystem.h"
#include "save/PlayerProfile.h"
#include "village/rules/MapTables.h"
#include "world/CameraManager.h"
#include "world/SceneHolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

using eventtest::PutU16;
using eventtest::PutU32;

// The result borrows the vector's bytes, so the vector must outlive the handler call; a temporary
// built in the call expression does. An empty vector becomes a null pointer with size 0.
EvdArgs View(const std::vector<uint8_t>& bytes)
{
    EvdArgs args;
    args.data = bytes.empty() ? nullptr : bytes.data();
    args.size = uint32_t(bytes.size());
    return args;
}

// Copies the bit pattern through memcpy, because reading a float through an integer pointer breaks
// the aliasing rules. For example, 0.5f is stored as 0x3F000000.
void PutF32(std::vector<uint8_t>& bytes, size_t at, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    PutU32(bytes, at, bits);
}

// An event with parameter words, as an executor gives them.
class ParameterEvent final : public CEventInstance
{
public:
    using CEventInstance::CEventInstance;
    using CEventInstance::SetParameters;
};

// Answers with whatever a test puts in its fields. The defaults, 0 and false, let a test switch on
// one answer and leave the other neutral.
class FeaturedCat final : public CEventServices
{
public:
    int32_t GetFeaturedCatId() const override { return cat; }
    bool HasProductsToReport() const override { return products; }
    int32_t cat = 0;
    bool products = false;
};

class VillageStagingCommandsTest : public eventtest::EventTest
{
protected:
    void SetUp() override
    {
        // The base fixture and the game data come first, since the village player and the tests
        // build on them.
        EventTest::SetUp();
        m_data = &BootGameData();
        CUiSystem::Create();
        ASSERT_NE(g_uiSystem, nullptr);
        m_player = &Village();
        // The requests are global and would carry over from an earlier test. Later checks rely on
        // -1 meaning that nothing was asked for.
        g_sceneRequests.Reset();
    }

    void TearDown() override
    {
        // Detached before anything else is destroyed: the services object is a local of the test
        // body and has already ended by now.
        SetEventServices(nullptr);
        // Runs for tests that created neither a scene holder nor a camera manager as well.
        DestroySceneHolder();
        DestroyCameraManager();
        CUiSystem::Destroy();
        EventTest::TearDown();
    }

    // A failed ASSERT leaves this helper but not the calling test, which goes on to its own
    // expectations.
    void Act(uint32_t group, uint32_t id, const std::vector<uint8_t>& args = {}, CEventInstance* event = nullptr)
    {
        const CEventCommandTable* table = m_player->GetActionRegistry()->GetTable(group);
        ASSERT_NE(table, nullptr) << group;
        const EventActionHandler handler = table->Get(id);
        ASSERT_NE(handler, nullptr) << group << "." << id;
        handler(nullptr, View(args), event);
    }

    // A missing table or test is recorded as a failure besides returning false, so an EXPECT_FALSE
    // on an unregistered id can't pass unnoticed. It uses EXPECT because ASSERT needs a function
    // returning void.
    bool Test(uint32_t group, uint32_t id, const std::vector<uint8_t>& args = {}, CEventInstance* event = nullptr)
    {
        const CEventConditionTable* table = m_player->GetConditionRegistry()->GetTable(group);
        const EventConditionTest test = table != nullptr ? table->GetTest(id) : nullptr;
        EXPECT_NE(test, nullptr) << group << "." << id;
        // Just the low byte of the result counts: 0x100 would be false, 0x101 true.
        return test != nullptr && (test(nullptr, View(args), event) & 0xFF) != 0;
    }

    CVillageData& VillageData() { return *m_data->GetCurrentVillage(); }

    CGameData* m_data = nullptr;
    CVillageEventPlayer* m_player = nullptr;
};

TEST_F(VillageStagingCommandsTest, CameraCommandsWithoutTheirCamerasStillForceTheEventAndKeepTheStack)
{
    CEventInstance event(m_player, nullptr, nullptr, 1);
    std::vector<uint8_t> motion;
    PutU16(motion, 0, 3);
    PutU16(motion, 2, 0xFFFF);
    PutF32(motion, 4, 0.5f);
    // No camera manager exists yet, so the action has no camera to move, but it must still mark
    // its event as forced.
    Act(15, 1, motion, &event);
    EXPECT_TRUE(event.IsForced());

    CreateCameraManager();
    ASSERT_NE(g_cameraManager, nullptr);
    CGameCamera* talk = g_cameraManager->CreateTalkCamera(1.0f, 100.0f);
    ASSERT_NE(talk, nullptr);
    ASSERT_EQ(g_cameraManager->GetActiveCamera(), talk);
    // The talk camera is the one entry on the stack. Both actions must leave it there and active,
    // without popping it or pushing another.
    Act(15, 3);
    Act(15, 11);
    EXPECT_EQ(g_cameraManager->GetStackCount(), 1);
    EXPECT_EQ(g_cameraManager->GetActiveCamera(), talk);
    EXPECT_FALSE(Test(15, 2));
    EXPECT_TRUE(Test(15, 1));
}

TEST_F(VillageStagingCommandsTest, ScreenCommandsSetTheirValuesAndFlags)
{
    // Columns are the action id, the UI value it writes, the number expected there and the flag it
    // raises.
    const struct
    {
        uint32_t id;
        int32_t value, expected, flag;
    } rows[] = {{3, 62, 0, 49}, {4, 62, 1, 49}, {5, 62, 2, 49}, {34, 75, 1, 72}, {41, 76, 2, 61}, {21, 71, 1, 51}};
    for (const auto& row : rows) {
        // Rows 3, 4 and 5 share flag 49, so the 1 left by one row would satisfy the next if it
        // weren't cleared first.
        UiFlagSet(row.flag, 0);
        Act(30, row.id);
        EXPECT_EQ(UiValueGet(row.value), row.expected) << row.id;
        EXPECT_EQ(UiFlagGet(row.flag), 1) << row.id;
    }
    EXPECT_EQ(UiValueGet(63), 1);
    // The member selection departs only when the board opened it.
    UiValueSet(67, 1);
    Act(30, 2);
    EXPECT_EQ(UiValueGet(67), 0);
    EXPECT_EQ(UiFlagGet(48), 1);

    CEventInstance event(m_player, nullptr, nullptr, 1);
    // The third origin number, 45, is what action 42 copies into value 41, so this action needs a
    // real event.
    event.SetOrigin(1, 0, 45);
    Act(30, 42, {}, &event);
    EXPECT_EQ(UiValueGet(41), 45);
    EXPECT_EQ(UiFlagGet(37), 1);

    std::vector<uint8_t> talk;
    for (uint32_t i = 0; i < 4; ++i)
        PutU32(talk, 4 * i, 10 + i);
    // Twelve bytes hold three of the four words. The block is refused as a whole and flag 64 stays
    // down; with all 16 bytes the words 10 to 13 land in values 37 to 40.
    Act(30, 50, std::vector<uint8_t>(talk.begin(), talk.begin() + 12));
    EXPECT_EQ(UiFlagGet(64), 0);
    Act(30, 50, talk);
    EXPECT_EQ(UiFlagGet(64), 1);
    EXPECT_EQ(UiValueGet(34), 2);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(UiValueGet(37 + i), 10 + i);

    // Without services the action raises nothing. Once the services report products, the same
    // action raises flag 16 and writes 2.
    Act(30, 46);
    EXPECT_EQ(UiFlagGet(16), 0);
    EXPECT_EQ(UiValueGet(19), 0);
    FeaturedCat services;
    services.products = true;
    SetEventServices(&services);
    Act(30, 46);
    EXPECT_EQ(UiFlagGet(16), 1);
    EXPECT_EQ(UiValueGet(19), 2);
}

// Conditions 3, 4 and 5 watch flag 49, the one raised by the actions with the same ids, so an
// event can start a screen and then wait until the flag drops.
TEST_F(VillageStagingCommandsTest, ScreenTestsPassOnceTheirFlagClears)
{
    UiFlagSet(49, 1);
    for (uint32_t id : {3u, 4u, 5u})
        EXPECT_FALSE(Test(30, id)) << id;
    UiFlagSet(49, 0);
    for (uint32_t id : {3u, 4u, 5u})
        EXPECT_TRUE(Test(30, id)) << id;
    EXPECT_FALSE(Test(30, 16));
    EXPECT_TRUE(Test(30, 19));
    EXPECT_FALSE(Test(30, 50));
}

TEST_F(VillageStagingCommandsTest, FeatureAndMapBitsTakeTheLowByteAndTheirRange)
{
    const int32_t second = GetMapIdOfList31(1);
    // Neither number may set the special flag or the second map's bit.
    for (uint16_t bit : {31, 39}) {
        std::vector<uint8_t> args;
        PutU16(args, 0, bit);
        args.push_back(1);
        Act(8, 10, args);
    }
    EXPECT_FALSE(VillageData().GetSpecialFlag());
    EXPECT_FALSE(VillageData().GetMapFlag31(second));
    std::vector<uint8_t> wrapped;
    // 257 is 0x0101. Its low byte is 1, so it addresses entry 1 of the map list, the map looked up
    // above.
    PutU16(wrapped, 0, 257);
    wrapped.push_back(1);
    Act(8, 10, wrapped);
    EXPECT_TRUE(VillageData().GetMapFlag31(second));
    Act(8, 11, {1});
    EXPECT_TRUE(VillageData().GetSpecialFlag());

    // Index 16 is accepted and 17 is the first one past the range, so the pair pins down the upper
    // limit.
    for (uint16_t bit : {16, 17}) {
        std::vector<uint8_t> args;
        PutU16(args, 0, bit);
        args.push_back(1);
        Act(8, 16, args);
    }
    EXPECT_TRUE(VillageData().GetMapOpenBit17(16));
    EXPECT_FALSE(VillageData().GetMapOpenBit17(17));
}

TEST_F(VillageStagingCommandsTest, AFullActionRegionTableUpdatesItsKeysButTakesNoNewOne)
{
    // Fills the table to its capacity with ids from 0 up, so key 5 has an entry and 100000 finds
    // no room.
    for (int32_t id = 0; id < int32_t(CVillageCore::kPointMapCapacity); ++id)
        VillageData().SetPointEnabled(id, true);
    std::vector<uint8_t> existing;
    PutU32(existing, 0, 5);
    existing.push_back(0);
    Act(8, 6, existing);
    EXPECT_FALSE(VillageData().IsPointEnabled(5));
    std::vector<uint8_t> fresh;
    PutU32(fresh, 0, 100000);
    fresh.push_back(0);
    Act(8, 6, fresh);
    // The refused write leaves no entry for 100000, and a point without an entry reads as enabled.
    EXPECT_TRUE(VillageData().IsPointEnabled(100000));
    // Exits are kept apart from points: the same block is stored here although the point table is
    // full.
    Act(8, 5, fresh);
    EXPECT_FALSE(VillageData().IsExitEnabled(100000));
}

TEST_F(VillageStagingCommandsTest, SceneRequestsAreStoredSignExtended)
{
    std::vector<uint8_t> quest;
    // 0xFFFE must be read as a signed 16-bit number, giving -2; zero extension would give 65534.
    PutU16(quest, 0, 0xFFFE);
    Act(8, 2, quest);
    EXPECT_EQ(g_sceneRequests.questFieldRequest, -2);
    PutU16(quest, 0, 1001);
    Act(8, 2, quest);
    EXPECT_EQ(g_sceneRequests.questFieldRequest, 1001);

    std::vector<uint8_t> area;
    PutU16(area, 0, 100);
    PutU16(area, 2, 2);
    Act(8, 1, area);
    EXPECT_EQ(g_sceneRequests.mapAreaRequest, 100);
    EXPECT_EQ(g_sceneRequests.entryPoint, 2);

    std::vector<uint8_t> movie;
    // The movie block has 32-bit fields where the area block has 16-bit ones. Both actions write
    // the same entryPoint, so the later request replaces the 2 with 3.
    PutU32(movie, 0, 7);
    PutU32(movie, 4, 3);
    Act(138, 1, movie);
    EXPECT_EQ(g_sceneRequests.movieRequest, 7);
    EXPECT_EQ(g_sceneRequests.entryPoint, 3);

    // With the step flag up, the condition stays false while a movie is requested and turns true
    // once the request is back at -1.
    g_inGameSceneStepFlag = 1;
    EXPECT_FALSE(Test(138, 1));
    g_sceneRequests.movieRequest = -1;
    EXPECT_TRUE(Test(138, 1));
    Act(138, 2);
    EXPECT_FALSE(Test(138, 1));
    Act(52, 2);
    EXPECT_EQ(g_mapAreaSpecialSequenceRequest, 1);
    // This global isn't part of g_sceneRequests, so the test puts it back itself to keep it from
    // reaching later tests.
    g_mapAreaSpecialSequenceRequest = 0;
}

TEST_F(VillageStagingCommandsTest, CutScenesSkipTheFourthWordAndEndWithAHalfSecondFade)
{
    std::vector<uint8_t> args;
    PutU32(args, 0, 1);
    PutU32(args, 4, 2);
    PutU32(args, 8, 3);
    // A marker that would show up in the pending scene if the fourth word were used.
    PutU32(args, 12, 0xDEADBEEF);
    PutF32(args, 16, 0.25f);
    Act(29, 1, args);  // no holder: nothing
    ASSERT_TRUE(CreateSceneHolder());
    // Sixteen bytes end just before the load fade at offset 16, so the whole block is refused and
    // no scene becomes pending.
    Act(29, 1, std::vector<uint8_t>(args.begin(), args.begin() + 16));
    EXPECT_EQ(GetSceneHolder()->GetNextScene(), -1);
    Act(29, 1, args);
    const CSceneHolder::PendingScene& pending = GetSceneHolder()->GetPending();
    EXPECT_EQ(pending.number, 1);
    EXPECT_EQ(pending.startCut, 2);
    EXPECT_EQ(pending.point, 3);
    EXPECT_FLOAT_EQ(pending.loadFadeSeconds, 0.25f);
    EXPECT_FLOAT_EQ(pending.endFadeSeconds, 0.5f);
    EXPECT_FALSE(Test(41, 1));

    // 99 shows whether the action wrote at all: it survives the run without services and gives way
    // to cat 12 afterwards.
    GetSceneHolder()->SetParam(0, 99);
    Act(29, 4);
    EXPECT_EQ(GetSceneHolder()->GetParam(0), 99);
    FeaturedCat services;
    services.cat = 12;
    SetEventServices(&services);
    Act(29, 4);
    EXPECT_EQ(GetSceneHolder()->GetParam(0), 12);
}

// Group 43 has a table without handlers, whereas groups 41, 42 and 120 have handlers that must
// accept an empty block. For those, Act checks that the handler exists and returns, not what it
// does.
TEST_F(VillageStagingCommandsTest, EmptyGroupsRunNothing)
{
    const CEventCommandTable* group43 = m_player->GetActionRegistry()->GetTable(43);
    ASSERT_NE(group43, nullptr);
    for (uint32_t id = 0; id < CEventCommandTable::kCount; ++id)
        EXPECT_EQ(group43->Get(id), nullptr);
    for (uint32_t id : {1u, 2u, 3u, 4u, 5u, 10u})
        Act(41, id);
    for (uint32_t id = 1; id <= 4; ++id)
        Act(42, id);
    Act(120, 1);
    Act(120, 2);
}

TEST_F(VillageStagingCommandsTest, ObjectTestsPassForMissingObjectsButNotMissingVariables)
{
    std::vector<uint8_t> object;
    PutU32(object, 0, 1234);
    EXPECT_TRUE(Test(17, 1, object));
    EXPECT_FALSE(Test(17, 1, {}));
    // The first word holds the id of the missing object and the other nine are 0. The byte
    // argument of test 87.1 is an index into these words: 0 finds 1234, while 10 is one past the
    // last and fails.
    int32_t words[10] = {1234};
    ParameterEvent event(m_player, nullptr, nullptr, 1);
    event.SetParameters(words, 10);
    EXPECT_TRUE(Test(87, 1, {0}, &event));
    EXPECT_FALSE(Test(87, 1, {10}, &event));
}

TEST_F(VillageStagingCommandsTest, EntryTestsCloseOnceTheDayTimeIsUp)
{
    std::vector<uint8_t> key;
    PutU32(key, 0, 3);
    VillageData().UpdateRegionPresence(3, true, true);
    EXPECT_TRUE(Test(13, 2, key));
    // A full day's length uses up the day, and the test fails although the presence recorded for
    // region 3 hasn't been withdrawn.
    VillageData().GetProgress().AddDayTime(CVillageProgress::kDayLengthMs);
    EXPECT_FALSE(Test(13, 2, key));
}

TEST_F(VillageStagingCommandsTest, PlayerTestsFailWithoutAPlayerAndCostumesCompareUnsigned)
{
    for (uint32_t id : {1u, 5u, 31u})
        EXPECT_FALSE(Test(13, id, {0xFF, 0xFF, 0xFF, 0xFF})) << id;
    for (uint32_t id : {10u, 30u, 33u, 34u})
        EXPECT_FALSE(Test(13, id)) << id;
    CPlayerProfile* profile = GameDataPlayer();
    ASSERT_NE(profile, nullptr);
    // The two argument bytes are read as 65535. A row id of -1 has the same low 16 bits but must
    // not match, so the argument may not be sign-extended.
    profile->SetCharacterRowId(65535);
    EXPECT_TRUE(Test(13, 21, {0xFF, 0xFF}));
    profile->SetCharacterRowId(-1);
    EXPECT_FALSE(Test(13, 21, {0xFF, 0xFF}));
}

// With no talk manager these tests still need a definite answer. Test 25.10 needs its one byte, so
// it passes with 255 and fails on an empty block.
TEST_F(VillageStagingCommandsTest, TalkTestsWithoutATalkManager)
{
    EXPECT_TRUE(Test(25, 10, {255}));
    EXPECT_FALSE(Test(25, 10, {}));
    EXPECT_TRUE(Test(26, 1));
    EXPECT_TRUE(Test(26, 2));
    EXPECT_TRUE(Test(26, 3));
    EXPECT_TRUE(Test(139, 1));
    EXPECT_FALSE(Test(25, 2));
}

TEST_F(VillageStagingCommandsTest, TheReminderWaitsForItsIntervalAndNotWhileLoading)
{
    CPlayerProfile* profile = GameDataPlayer();
    ASSERT_NE(profile, nullptr);
    // The clock is cut to 32 bits before the division, so the seconds run up to 4294967 and then
    // start again.
    const uint32_t now = static_cast<uint32_t>(GetSystemTimeMs()) / 1000u;
    profile->SetTimeStamp(now);
    EXPECT_FALSE(Test(100, 1));
    EXPECT_FALSE(Test(100, 3));
    m_data->SetTimedCondition(100, true);
    EXPECT_TRUE(Test(100, 3));
    EXPECT_FALSE(Test(100, 1));
    m_data->SetTimedCondition(900, true);
    profile->SetTimeStamp(now + 3600);
    EXPECT_TRUE(Test(100, 1));
    EXPECT_TRUE(Test(100, 3));
    // Flag 17 blocks both tests while their other conditions still hold.
    UiFlagSet(17, 1);
    EXPECT_FALSE(Test(100, 1));
    EXPECT_FALSE(Test(100, 3));
    UiFlagSet(17, 0);
    // The time stamp stays as it was, so it is the loss of condition 900 that closes test 1 again.
    m_data->SetTimedCondition(900, false);
    EXPECT_FALSE(Test(100, 1));
    EXPECT_FALSE(Test(100, 2));

    // The quest registry holds the same tests.
    CQuestEventPlayer& quest = Quest();
    // Both registries hold the same function pointer, under group 121 for quests and group 100 for
    // the village.
    EXPECT_EQ(quest.GetConditionRegistry()->GetTable(121)->GetTest(3),
              m_player->GetConditionRegistry()->GetTable(100)->GetTest(3));
}

TEST_F(VillageStagingCommandsTest, ShortArgumentBlocksDoNothingAndTestsAreFalse)
{
    // One byte is shorter than every field but the u8 ones, which take it.
    ParameterEvent event(m_player, nullptr, nullptr, 1);
    const std::vector<uint8_t> blocks[] = {{}, {0}};
    for (uint32_t group : {15u, 30u, 13u, 83u, 17u, 87u, 140u, 8u, 29u, 52u, 138u, 41u, 42u, 120u}) {
        const CEventCommandTable* table = m_player->GetActionRegistry()->GetTable(group);
        ASSERT_NE(table, nullptr) << group;
        // Walks the whole id range and skips empty slots, so a handler added to one of these
        // groups is covered without changing the list.
        for (uint32_t id = 0; id < CEventCommandTable::kCount; ++id)
            if (table->Get(id) != nullptr)
                for (const std::vector<uint8_t>& block : blocks)
                    table->Get(id)(nullptr, View(block), &event);
    }
    g_mapAreaFlagA = 0;
    EXPECT_EQ(g_sceneRequests.mapAreaRequest, -1);
    EXPECT_EQ(g_sceneRequests.questFieldRequest, -1);
    EXPECT_EQ(UiFlagGet(64), 0);
    EXPECT_EQ(UiFlagGet(6), 0);

    const struct
    {
        uint32_t group;
        std::vector<uint32_t> ids;
    } takingArguments[] = {{13, {1, 2, 3, 4, 5, 6, 7, 8, 9, 20, 21, 31}}, {17, {1}}, {87, {1}}};
    // Test 87.1 does accept the single byte, but this event was given no parameter words, so index
    // 0 finds nothing and the answer is still false.
    for (const auto& row : takingArguments)
        for (uint32_t id : row.ids)
            EXPECT_FALSE(Test(row.group, id, {0}, &event)) << row.group << "." << id;
    EXPECT_FALSE(Test(25, 10, {}, &event));
    // The answers are ignored here, because tests without arguments may well be true. The point is
    // that they can be called with an empty block.
    for (uint32_t group : {13u, 15u, 17u, 87u, 41u, 30u, 26u, 25u, 139u, 138u, 100u}) {
        const CEventConditionTable* table = m_player->GetConditionRegistry()->GetTable(group);
        ASSERT_NE(table, nullptr) << group;
        for (uint32_t id = 0; id < CEventConditionTable::kCount; ++id)
            if (table->GetTest(id) != nullptr)
                table->GetTest(id)(nullptr, View({}), &event);
    }
}

// Selector 1 gives 640887 unshared but 640893 when shared, where the index also takes part.
// Selectors without a part, such as 7, give -1.
TEST(VillageSpawnPartTest, SelectorsPickThePartBySessionState)
{
    const struct
    {
        int32_t selector;
        bool shared;
        int32_t index, part;
    } cases[] = {{1, false, 0, 640887}, {2, false, 0, 640887}, {4, false, 0, 640888}, {6, false, 0, 640889},
                 {7, false, 0, -1},     {0, false, 0, -1},     {3, true, 2, 640899},  {5, true, 1, 640902},
                 {1, true, 0, 640893},  {7, true, 0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(VillageSpawnPartId(c.selector, c.shared, c.index), c.part) << c.selector << " " << c.shared;
}

TEST(PlayerFaceTest, TheTurnIsTowardTheObjectAndNeverNaN)
{
    // Heading 0 looks along +z and positive angles turn toward +x, so a point at +x lies a quarter
    // turn away.
    constexpr float kHalfPi = std::numbers::pi_v<float> / 2;
    EXPECT_NEAR(HeadingTowardPoint(0.0f, {0, 0, 0, 1}, {1, 0, 0, 1}), kHalfPi, 1e-5f);
    EXPECT_NEAR(HeadingTowardPoint(0.0f, {0, 0, 0, 1}, {-1, 0, 0, 1}), -kHalfPi, 1e-5f);
    // Equal points give no direction. The result is then a quarter turn back from the facing, 1.0
    // - 1.5708 = -0.5708, which is still a finite number.
    EXPECT_NEAR(HeadingTowardPoint(1.0f, {0, 0, 0, 1}, {0, 0, 0, 1}), 1.0f - kHalfPi, 1e-5f);
    // Directions along the facing, where rounding pushes the dot past 1.
    for (float h : {0.1f, 0.7f, 1.3f, 2.9f, -2.2f}) {
        const float result = HeadingTowardPoint(h, {0, 0, 0, 1}, {3.0f * std::sin(h), 0, 3.0f * std::cos(h), 1});
        EXPECT_FALSE(std::isnan(result)) << h;
        // The tolerance is wider here because the arc cosine is steep near 1: an error of 1e-7 in
        // the dot already shifts the angle by about 4.5e-4.
        EXPECT_NEAR(result, h, 1e-3f) << h;
    }
}

}  // namespace
