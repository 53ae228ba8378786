/*
 * Builds small maps from text, places a player view in them and checks what the field's region
 * functions offer, start or refuse for a given button mask. The results come back through several
 * global channels: the scene requests, the key guide's prompt numbers, the UI flags and values,
 * the last sound, the counter hook and a recording talk world. The fixtures stack: the first boots
 * a village and one map, the next adds a richer map, the world and the UI, and the last adds item
 * tables and the pickup sequence. Since those channels outlive a call, SetUp, TearDown and many
 * loops reset them before the next expectation. Most tests first pass no button, to see the prompt
 * alone, and then press.
 */
#include "field/FieldSpots.h"

#include "app/flow/SceneRequests.h"
#include "chr/items/CollectPointManager.h"
#include "field/CatTransit.h"
#include "field/FieldInteraction.h"
#include "field/TalkManager.h"
#include "field/TalkChoices.h"
#include "field/TalkWorld.h"
#include "menu/KeyGuideCodes.h"
#include "menu/UiSystem.h"
#include "sound/SePlayer.h"
#include "gamedata/VillageTestFixture.h"
#include "gamedata/facilities/FacilityKinds.h"
#include "gamedata/records/VillageCard.h"
#include "gamedata/records/VillageCardSet5.h"
#include "msb/MsbWriter.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/items/ItemStorage.h"
#include "save/PlayerProfile.h"
#include "village/FacilityStates.h"
#include "gamedata/progress/EventTimer.h"
#include "village/ResidentActivityList.h"
#include "world/MsbFacing.h"
#include "world/MsbMap.h"

#include <string>
#include <vector>

namespace {

// Bits of the pressed-button mask. A mask of 0 is a frame without a press, in which prompts are
// still offered but nothing starts.
constexpr uint32_t kCircle = 0x10;
constexpr uint32_t kSquare = 0x80;
// Headings are in radians, so adding kPi turns the player exactly away from a region.
constexpr float kPi = 3.1415927f;

// The cast placement (a type-1 point holding a cast id) over the exit to map
// 301 at the origin; counter 2 (type 15, a box facing +z, must face; open
// from facility level 3) at z 10.
const char* const kRegions = R"(
section MODEL_PARAM_ST
model m type=0
section POINT_PARAM_ST
point cast type=1 shape=1 pos=0,0,0 shapedata=8 data=s32:0
point exit type=1 shape=1 pos=0,0,0 shapedata=1 data=s32:301,s32:301001,s32:-1,s32:4
point counter type=15 shape=4 pos=0,0,10 rot=0,180,0 shapedata=4,2 data=u8:2,u8:1,u8:0,u8:0
)";

// What the counter hook last received. A counter of -1 means the hook has not run since the last
// reset.
struct CounterCall
{
    int32_t counter = -1;
    float position[3] = {};
};
// At namespace scope because the hook lambda captures nothing and can only reach state that needs
// no capture.
CounterCall g_call;

// Boots the village with a facility table and attaches the small map of kRegions. Its SetUp also
// clears the scene requests and the recorded counter call, so each test starts with neither.
class FieldSpotsTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        // Each source line gives a width, a byte offset and then the values, so "s32 48 1500031"
        // puts that number at byte 48 of the row. Bytes that are not named count as zero; the work
        // spot test relies on that for byte 65.
        std::string farm = "size 96\n";
        // Facility 1's work is a harvest: its row names result events.
        for (int32_t type = 0; type < 10; ++type)
            farm += "row " + std::to_string(type) + "\nu8 0 1 2 3 4 5 6 6\nu8 40 1\ns16 16 -1 -1 -1 -1\n" +
                    (type == 1 ? "s32 48 1500031\ns32 60 1500032\n" : "");
        CParamWriter writer;
        std::string error;
        // A failed ASSERT here leaves SetUp at once; gtest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(BuildParamFromSource(farm, "farm", &writer, &error)) << error;
        m_params.Attach(66, writer);
        Boot();
        ASSERT_NE(CreateFacilityStates(), nullptr);
        ASSERT_TRUE(msbtool::WriteFromText(kRegions, &m_image, &error)) << error;
        ASSERT_TRUE(m_map.Attach(m_image.data(), uint32_t(m_image.size())));
        g_sceneRequests.Reset();
        g_call = {};
        // The position arrives as a bare pointer, so its three floats are copied out to be read
        // after the call has ended.
        SetCounterActivityHook([](int32_t counter, const float position[3], const float*) {
            g_call.counter = counter;
            std::copy(position, position + 3, g_call.position);
        });
    }

    // Undoes SetUp in reverse: the hook goes first, and the facility states go before the village
    // fixture under them.
    void TearDown() override
    {
        SetCounterActivityHook(nullptr);
        g_sceneRequests.Reset();
        DestroyFacilityStates();
        VillageTestFixture::TearDown();
    }

    // Sets only the ground position and the heading. Height, id, kind and handle keep their
    // defaults, so tests about particular characters fill those in themselves.
    static CFieldCharacterView At(float x, float z, float heading)
    {
        CFieldCharacterView player;
        player.position[0] = x;
        player.position[2] = z;
        player.heading = heading;
        return player;
    }

    // Facility 4 stands behind the counter: its level opens the counter and its units are the
    // bait.
    CFacilityKind& Bait() { return *Village().GetFacility(4); }

    // Held beside the map and declared before it, so the bytes outlive the map whether or not
    // Attach keeps pointing into them.
    std::vector<uint8_t> m_image;
    CMsbMap m_map;
};

TEST_F(FieldSpotsTest, AnExitTakesThePlayerToItsMapWhileACastPlacementIsPassedOver)
{
    // x 0.5 lies inside both the exit (radius 1) and the cast placement (radius 8). Without a
    // press the exit is not taken, so the result is -1 and no request is made.
    EXPECT_EQ(TryExit(&m_map, At(0.5f, 0.0f, 0.0f), 0), -1);
    EXPECT_EQ(g_sceneRequests.mapAreaRequest, SceneRequests::kNone);
    // The cast placement comes first in the map and has the same type 1, yet the walk goes on past
    // it to the exit.
    EXPECT_EQ(TryExit(&m_map, At(0.5f, 0.0f, 0.0f), kCircle), 301);
    EXPECT_EQ(g_sceneRequests.mapAreaRequest, 301);
    EXPECT_EQ(g_sceneRequests.entryPoint, 301001);
    // Inside the cast placement alone nothing is an exit.
    g_sceneRequests.Reset();
    // x 5 is outside the exit's radius of 1 but still inside the cast placement's radius of 8.
    EXPECT_EQ(TryExit(&m_map, At(5.0f, 0.0f, 0.0f), kCircle), -1);
    EXPECT_EQ(g_sceneRequests.mapAreaRequest, SceneRequests::kNone);
}

TEST_F(FieldSpotsTest, ACounterFacedWithBaitStartsItsActivityAndMarksTheFacilityUsed)
{
    // Counter 2 opens at facility level 3.
    Bait().SetLevel(3);
    // The level is set and then committed, so the set and the committed level agree when the
    // counter is tried.
    Bait().CommitLevel();
    Bait().SetLooseUnits(3);
    // Facing away from the counter's heading the must-face flag refuses it.
    EXPECT_FALSE(TrySpots(&m_map, At(0.0f, 10.0f, kPi), kSquare));
    EXPECT_EQ(g_call.counter, -1);
    // The box is rotated by 180 degrees, which makes heading 0 the facing one; kPi was refused at
    // the same position.
    EXPECT_TRUE(TrySpots(&m_map, At(0.0f, 10.0f, 0.0f), kSquare));
    EXPECT_EQ(g_call.counter, 2);
    EXPECT_EQ(g_call.position[2], 10.0f);
    EXPECT_TRUE(Bait().IsUsed());
    // Starting the activity marks the facility used but spends no bait: the 3 units are still
    // there.
    EXPECT_EQ(Bait().GetTotalUnits(), 3);
}

TEST_F(FieldSpotsTest, ACounterWithoutBaitOrBelowItsLevelStartsNothing)
{
    struct Case
    {
        int32_t level;
        int32_t units;
        bool answered;  // the square is taken (the no-bait talk)
    };
    // At level 3 without units the press is answered, yet the hook stays silent; at level 2 the 3
    // units do not help and the press is not even taken. Neither case may mark the facility used,
    // so the second starts as clean as the first.
    for (const Case c : {Case{3, 0, true}, Case{2, 3, false}}) {
        Bait().SetLevel(c.level);
        Bait().CommitLevel();
        Bait().SetLooseUnits(c.units);
        g_call = {};
        EXPECT_EQ(TrySpots(&m_map, At(0.0f, 10.0f, 0.0f), kSquare), c.answered) << c.level;
        EXPECT_EQ(g_call.counter, -1);
        EXPECT_FALSE(Bait().IsUsed());
    }
}

// Beside the counter map: two exits over one another (the first behind exit
// state 50), a box spot starting event 15/10 behind spot state 60 (must
// face), a gather spot of stock 5, planting plot 6, work spots of facilities
// 0 and 1 (a harvest), an event spot
// starting event 15/20, a presence region 77, a block region 78, display
// shelf slot 2 and two overlapping count regions.
const char* const kVillageRegions = R"(
section MODEL_PARAM_ST
model m type=0
section POINT_PARAM_ST
point exit_a type=1 shape=1 pos=20,0,0 shapedata=2 data=s32:110,s32:7,s32:50,s32:4
point exit_b type=1 shape=1 pos=20,0,0 shapedata=2 data=s32:120,s32:8,s32:-1,s32:5
point spot type=3 shape=4 pos=30,0,0 rot=0,90,0 shapedata=2,2 data=u8:0,u8:0,u8:2,u8:1,s32:60,s32:1500010
point gather type=3 shape=1 pos=40,0,0 shapedata=2 data=u8:1,u8:0,u8:1,u8:0,s32:5,s32:0
point work type=13 shape=1 pos=50,0,0 shapedata=2 data=u8:0,u8:0,u8:0,u8:0,s32:0,u8:0
point harvest type=13 shape=1 pos=55,0,0 shapedata=2 data=u8:1,u8:0,u8:0,u8:0,s32:0,u8:0
point plot type=3 shape=1 pos=45,0,0 shapedata=2 data=u8:7,u8:0,u8:0,u8:0,s32:6,s32:0
point espot type=21 shape=1 pos=60,0,0 shapedata=2 data=s32:1500020,s32:0,u8:0
point presence type=6 shape=1 pos=70,0,0 shapedata=2 data=u8:1,u8:0,u8:0,u8:0,s32:77
point block type=6 shape=1 pos=80,0,0 shapedata=2 data=u8:2,u8:0,u8:0,u8:0,s32:78
point shelf type=19 shape=1 pos=90,0,0 shapedata=2 data=u8:2
point count_a type=6 shape=1 pos=100,0,0 shapedata=2 data=u8:0,u8:0,u8:0,u8:0,s32:0
point count_b type=6 shape=1 pos=101,0,0 shapedata=2 data=u8:0,u8:0,u8:0,u8:0,s32:0
)";

// The field as the regions see it: events it was asked to start or trigger,
// the heading it turned the player to and the characters standing in it.
class RecordingWorld : public CTalkWorld
{
public:
    bool HasVillageEventPlayer() const override { return true; }
    // Joins group and number into the id form the map text uses: 15 and 10 give 15 * 100000 + 10 =
    // 1500010. The request is recorded even when the start is set to fail.
    bool StartVillageEvent(int32_t group, int32_t number, int32_t origin) override
    {
        started = group * 100000 + number;
        startOrigin = origin;
        return startSucceeds;
    }
    void TriggerVillageEvent(int32_t eventId) override { triggered = eventId; }
    void SetLocalPlayerHeading(float value) override { heading = value; }
    uint32_t GetCharacterCount() const override { return static_cast<uint32_t>(characters.size()); }
    bool GetCharacter(uint32_t index, CFieldCharacterView* out) const override
    {
        // An index past the end answers false and leaves the output untouched.
        if (index >= characters.size())
            return false;
        *out = characters[index];
        return true;
    }

    // The starting values are ones a real call would change: -1 for no event, 0 for an origin that
    // is passed as -1, and a heading of 100, far beyond a full turn.
    int32_t started = -1;
    int32_t startOrigin = 0;
    bool startSucceeds = true;
    int32_t triggered = -1;
    float heading = 100.0f;
    std::vector<CFieldCharacterView> characters;
};

// Adds the larger map, a recording world and the UI system to the base fixture. The base map stays
// attached but these tests walk m_village.
class FieldRegionsTest : public FieldSpotsTest
{
protected:
    void SetUp() override
    {
        FieldSpotsTest::SetUp();
        std::string error;
        ASSERT_TRUE(msbtool::WriteFromText(kVillageRegions, &m_villageImage, &error)) << error;
        ASSERT_TRUE(m_village.Attach(m_villageImage.data(), uint32_t(m_villageImage.size())));
        // The world is registered by address. Tests may therefore assign a fresh RecordingWorld to
        // m_world to clear the record without registering it again.
        SetTalkWorld(&m_world);
        CUiSystem::Create();
        ASSERT_NE(g_uiSystem, nullptr);
        // The prompts are global, so one left by an earlier test could otherwise pass for this
        // test's own.
        ActionKeyGuideReset();
    }
    void TearDown() override
    {
        // Cleared for every test although only one sets it, so that its answer cannot refuse exits
        // in later tests.
        SetExitTargetCheck(nullptr);
        CUiSystem::Destroy();
        // The pointer must go before the fixture is destroyed, since m_world is a member of it.
        SetTalkWorld(nullptr);
        FieldSpotsTest::TearDown();
    }

    std::vector<uint8_t> m_villageImage;
    // This is the map. The village's own data, with its exit, spot and region states, is reached
    // through Village().
    CMsbMap m_village;
    RecordingWorld m_world;
};

TEST_F(FieldRegionsTest, OfTwoOverlappingExitsTheFirstOpenOneIsOffered)
{
    // Exit state 50 is unset (open) until the village closes it.
    EXPECT_EQ(TryExit(&m_village, At(20.0f, 0.0f, 0.0f), 0), -1);
    // The prompt number is the exit's own fourth value: 4 for exit_a and 5 for exit_b, which tells
    // the two apart before either is taken.
    EXPECT_EQ(ActionKeyGuideGet59(), 4);
    EXPECT_EQ(TryExit(&m_village, At(20.0f, 0.0f, 0.0f), kCircle), 110);
    EXPECT_EQ(g_sceneRequests.entryPoint, 7);
    // Both the request and the prompt are cleared, so the values below can only come from the
    // second exit.
    g_sceneRequests.Reset();
    ActionKeyGuideReset();
    // Closes exit_a through its state 50. exit_b carries -1 there, names no state and stays open,
    // so the walk now reaches it.
    Village().SetExitEnabled(50, false);
    EXPECT_EQ(TryExit(&m_village, At(20.0f, 0.0f, 0.0f), 0), -1);
    EXPECT_EQ(ActionKeyGuideGet59(), 5);
    EXPECT_EQ(TryExit(&m_village, At(20.0f, 0.0f, 0.0f), kCircle), 120);
    EXPECT_EQ(g_sceneRequests.mapAreaRequest, 120);
    EXPECT_EQ(g_sceneRequests.entryPoint, 8);
}

TEST_F(FieldRegionsTest, AnExitToAMissingMapIsRefusedAndOneWithoutItsEntryPointStillLeads)
{
    // Static so that the lambda below can use them without a capture. Changing answer between
    // calls changes what the installed check returns.
    static int32_t asked[2];
    static ExitTarget answer;
    SetExitTargetCheck([](int32_t map, int32_t entry) {
        asked[0] = map;
        asked[1] = entry;
        return answer;
    });
    answer = ExitTarget::kNoMap;
    // The refusal does not fall through to exit_b, which covers the same place: the result is -1
    // rather than 120, and the last target asked about is still 110 with entry 7.
    EXPECT_EQ(TryExit(&m_village, At(20.0f, 0.0f, 0.0f), kCircle), -1);
    EXPECT_EQ(asked[0], 110);
    EXPECT_EQ(asked[1], 7);
    EXPECT_EQ(g_sceneRequests.mapAreaRequest, SceneRequests::kNone);
    EXPECT_EQ(g_sceneRequests.entryPoint, 0);
    // The map's start place takes the player in: the way home never strands.
    answer = ExitTarget::kNoEntryPoint;
    EXPECT_EQ(TryExit(&m_village, At(20.0f, 0.0f, 0.0f), kCircle), 110);
    EXPECT_EQ(g_sceneRequests.mapAreaRequest, 110);
    // The entry point is passed on unchanged even though the check said it does not exist.
    EXPECT_EQ(g_sceneRequests.entryPoint, 7);
}

TEST_F(FieldRegionsTest, ASpotStartsItsEventOnCircleAndTurnsThePlayerToItsHeading)
{
    // Read back from the map instead of worked out from the 90 degrees in the text, so the test
    // does not depend on how the rotation is converted.
    const float spotHeading = m_village.GetPointOfType(3, 0).GetRotation().y;
    const CFieldCharacterView facing = At(30.0f, 0.0f, spotHeading);
    // Facing away, the must-face flag passes it over.
    EXPECT_FALSE(TrySpots(&m_village, At(30.0f, 0.0f, spotHeading + kPi), kCircle));
    EXPECT_EQ(ActionKeyGuideGet59(), 0);
    // False with a prompt means the spot is offered but not yet used; only the press turns the
    // result to true.
    EXPECT_FALSE(TrySpots(&m_village, facing, 0));
    EXPECT_EQ(ActionKeyGuideGet59(), 3);
    EXPECT_TRUE(TrySpots(&m_village, facing, kCircle));
    EXPECT_EQ(m_world.started, 1500010);
    EXPECT_EQ(m_world.startOrigin, -1);
    // The player already faces this way, but the world's record began at 100, so a match proves
    // that the heading was really set.
    EXPECT_FLOAT_EQ(m_world.heading, spotHeading);
    // A refused start turns nothing and ends the walk with false.
    m_world = RecordingWorld{};
    m_world.startSucceeds = false;
    // The start is tried before the player is turned, so a refusal leaves the recorded heading at
    // 100.
    EXPECT_FALSE(TrySpots(&m_village, facing, kCircle));
    EXPECT_EQ(m_world.heading, 100.0f);
    // With spot state 60 cleared the spot is passed over.
    m_world = RecordingWorld{};
    ActionKeyGuideReset();
    // State 60 is the one named in the spot's data. Once it is cleared, the spot gives neither
    // prompt nor start although the player stands there and faces it.
    Village().SetPointEnabled(60, false);
    EXPECT_FALSE(TrySpots(&m_village, facing, kCircle));
    EXPECT_EQ(m_world.started, -1);
    EXPECT_EQ(ActionKeyGuideGet59(), 0);
}

TEST_F(FieldRegionsTest, AGatherSpotWithNothingLeftIsNotOffered)
{
    CItemHolder88* stock = Village().GetStock88(5);
    ASSERT_NE(stock, nullptr);
    // Stock 5 is the number in the gather region's data. At zero gathers the spot is skipped
    // before its prompt is set, not just when square is pressed.
    stock->SetGathersLeft(0);
    EXPECT_FALSE(TrySpots(&m_village, At(40.0f, 0.0f, 0.0f), kSquare));
    EXPECT_EQ(ActionKeyGuideGet60(), 0);
}

TEST_F(FieldRegionsTest, AWorkSpotWhoseStorageIsShortRefusesWithSixteenAndEndsTheFrame)
{
    // Facility 0 stores its own materials (row byte 65 is 0) and costs 1.
    CFacilityKind& work = *Village().GetFacility(0);
    work.SetLevel(3);
    work.CommitLevel();
    work.SetLooseUnits(0);
    // Puts a known id in place of the last sound, so the 16 below must come from the refused
    // press.
    PlaySe(0, 0);
    // The shortage does not hide the spot: the prompt appears with empty storage and only the
    // press is refused.
    EXPECT_FALSE(TrySpots(&m_village, At(50.0f, 0.0f, 0.0f), 0));
    EXPECT_EQ(ActionKeyGuideGet60(), 3);
    // True here means that the press was used up, not that any work was done.
    EXPECT_TRUE(TrySpots(&m_village, At(50.0f, 0.0f, 0.0f), kSquare));
    EXPECT_EQ(GetLastSeId(), 16);
}

TEST_F(FieldRegionsTest, AnEventSpotStartsItsEventOnSquare)
{
    Village().GetFacility(7)->SetLevel(1);
    EXPECT_FALSE(TrySpots(&m_village, At(60.0f, 0.0f, 0.0f), 0));
    EXPECT_EQ(ActionKeyGuideGet60(), 3);
    EXPECT_EQ(m_world.started, -1);
    EXPECT_TRUE(TrySpots(&m_village, At(60.0f, 0.0f, 0.0f), kSquare));
    EXPECT_EQ(m_world.started, 1500020);
}

TEST_F(FieldRegionsTest, PresenceAndBlockRegionsAnswerForThePlayer)
{
    // An update from outside still registers the region, with presence 0. An id that was never
    // tracked reads -1, as 78 does below.
    UpdatePresenceFlags(&m_village, At(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(Village().GetRegionPresence(77), 0);
    // Two updates inside the region come before the check, so it speaks of a continued stay and
    // not of the first frame.
    UpdatePresenceFlags(&m_village, At(70.0f, 0.0f, 0.0f));
    UpdatePresenceFlags(&m_village, At(70.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Village().IsEntryActive(77));
    // Only the presence region is tracked.
    EXPECT_EQ(Village().GetRegionPresence(78), -1);

    // Presence, block and count regions are all type 6 and differ in their first data byte: 1, 2
    // and 0. Standing in the presence region must therefore not count as blocked.
    EXPECT_FALSE(IsInBlockRegion(&m_village, At(70.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(IsInBlockRegion(&m_village, At(80.0f, 0.0f, 0.0f)));
    Village().SetRegionEnabled(78, false);
    EXPECT_FALSE(IsInBlockRegion(&m_village, At(80.0f, 0.0f, 0.0f)));
}

TEST_F(FieldRegionsTest, CallingEveryoneRunsOnlyOnMaps110And130)
{
    CFieldInteraction::Create();
    ASSERT_NE(g_fieldInteraction, nullptr);
    // The interaction is pointed at the fixture's map, whose number each case changes in place; it
    // is destroyed before the test returns.
    g_fieldInteraction->SetRegions(&m_village);
    CFieldCharacterView caller;
    caller.id = 1000;
    CFieldCharacterView cat;
    cat.id = 2001;
    cat.kind = 3;
    struct Case
    {
        int32_t map;
        std::vector<CFieldCharacterView> characters;
        int32_t triggered;
        uint8_t kitchen;
    };
    // Maps 110 and 130 each trigger an event of their own. With nobody on the field, map 110 sets
    // UI flag 51 and triggers nothing, and map 100 does neither.
    const Case cases[] = {
        {110, {caller, cat}, 255003500, 0},
        {130, {caller}, 255004000, 0},
        {110, {}, -1, 1},
        {100, {caller, cat}, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        m_village.SetMapNumber(c.map);
        m_world.characters = c.characters;
        // Event record and UI flag are both cleared for each case, so that a case expecting
        // nothing cannot pass or fail on the one before it.
        m_world.triggered = -1;
        UiFlagSet(51, 0);
        CallEveryoneAction();
        EXPECT_EQ(m_world.triggered, c.triggered);
        EXPECT_EQ(UiFlagGet(51), c.kitchen);
    }
    CFieldInteraction::Destroy();
}

TEST_F(FieldRegionsTest, TheRaceActionPrefersTheVillagesSpecialRaceEvent)
{
    // Points into the live flag storage, so writing through it changes what the next RaceAction
    // reads.
    int32_t* value = Village().GetProgress().GetFlags().ValueAt(897);
    ASSERT_NE(value, nullptr);
    *value = 3;
    RaceAction();
    // At value 3 the special event takes the action and the ordinary race must not be requested as
    // well.
    EXPECT_EQ(m_world.triggered, 702000100);
    EXPECT_EQ(g_sceneRequests.pigRaceRequest, SceneRequests::kNone);
    *value = 11;
    RaceAction();
    // At value 11 the action goes on to the ordinary race request instead.
    EXPECT_EQ(g_sceneRequests.pigRaceRequest, 9777);
}

TEST_F(FieldRegionsTest, ADisplayShelfOffersItsReadyCardOnCircleAndItsScreenOnTriangle)
{
    constexpr uint32_t kTriangle = 0x40;
    const CFieldCharacterView player = At(90.0f, 0.0f, 0.0f);
    CVillageCardSet5& shelf = Village().GetCardSet();
    shelf.SetEnabled(false);
    // While the set is disabled the shelf gives no prompt and leaves even triangle unanswered.
    EXPECT_FALSE(TrySpots(&m_village, player, kTriangle));
    EXPECT_EQ(ActionKeyGuideGet61(), 0);

    // Open, its slot still empty: only the shelf screen, for slot index 1.
    shelf.SetEnabled(true);
    EXPECT_FALSE(TrySpots(&m_village, player, 0));
    EXPECT_EQ(ActionKeyGuideGet59(), 0);
    EXPECT_EQ(ActionKeyGuideGet61(), 1);
    EXPECT_TRUE(TrySpots(&m_village, player, kTriangle));
    // The region's data counts slots from 1 and the screen from 0: data 2 becomes index 1, the
    // same index CardAt takes below.
    EXPECT_EQ(UiValueGet(112), 1);
    EXPECT_EQ(UiValueGet(111), 0);
    EXPECT_EQ(UiFlagGet(62), 1);

    // A card exchanged eight times is ready: circle makes its slot current
    // and talks of it, and the walk goes on.
    CVillageCard* card = shelf.CardAt(1);
    ASSERT_NE(card, nullptr);
    // The slot was empty until here; the card is filled in through its raw bytes before its
    // exchanges are counted.
    card->Bytes()[0] = 1;
    // Counts up to the constant itself, so the card ends up exactly at its target.
    for (int32_t i = 0; i < CVillageCardSet5::kExchangeTarget; ++i)
        card->CountExchange();
    ActionKeyGuideReset();
    // Triangle set this flag above. Clearing it lets the last check show that circle does not open
    // the shelf screen.
    UiFlagSet(62, 0);
    PlaySe(0, 0);
    // False does not mean that nothing happened: the slot was selected and the talk's sound
    // played, but the walk was not ended.
    EXPECT_FALSE(TrySpots(&m_village, player, kCircle));
    EXPECT_EQ(ActionKeyGuideGet59(), 2);
    EXPECT_EQ(shelf.GetSelectedIndex(), 1);
    EXPECT_EQ(GetLastSeId(), 16);
    EXPECT_EQ(UiFlagGet(62), 0);
}

TEST_F(FieldRegionsTest, KeepersOfferSquareAndRefuseWithoutStock)
{
    // Made in the test because the fixture has none, and the refusal of a keeper without stock is
    // told through it.
    ASSERT_NE(CreateTalkManager(), nullptr);
    CFacilityKind& stock = *Village().GetFacility(3);
    struct Case
    {
        int32_t keeper;
        int32_t units;
        uint32_t pressed;
        bool started;
        int32_t prompt;
        int32_t sound;
    };
    // 2999 and 3004 sit just outside the run of keepers from 3000 to 3003 and give no prompt; 3720
    // is a keeper apart from that run. Without a press, 3000 shows its prompt but stays silent.
    const Case cases[] = {
        {3000, 0, 0, false, 3, 0},       {3002, 0, kSquare, true, 3, 16},
        {3720, 0, kSquare, true, 3, 16}, {3003, 4, kSquare, false, 3, 0},  // the goods wait for the pickup sequence
        {2999, 0, kSquare, false, 0, 0}, {3004, 0, kSquare, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keeper);
        ActionKeyGuideReset();
        PlaySe(0, 0);
        // Facility 3 supplies every keeper in the table, so its units are set afresh for each
        // case.
        stock.SetLooseUnits(c.units);
        EXPECT_EQ(KeeperAction(c.keeper, c.pressed), c.started);
        EXPECT_EQ(ActionKeyGuideGet60(), c.prompt);
        EXPECT_EQ(GetLastSeId(), c.sound);
    }
    // Without the talk manager the refusal cannot be told.
    DestroyTalkManager();
    stock.SetLooseUnits(0);
    EXPECT_FALSE(KeeperAction(3000, kSquare));
}

// The tables the goods come from: items 1700 and 1701; collect-point draws
// 1000 (1700), 1001 (1701), 2010 (facility 1 at level 2: 1701) and 4030
// (type 3 at step 4: 1700); gather point 5 draws from 1000, two a day. Row
// 1000 is also facility 0's draw at step 1.
class FieldPickupTest : public FieldRegionsTest
{
protected:
    // The two items tell the draws apart: which one arrives shows which table row was used.
    static constexpr int32_t kFirst = 1700, kSecond = 1701;

    void SetUp() override
    {
        FieldRegionsTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it must be asked
        // for here before building on a half-made fixture.
        if (HasFatalFailure())
            return;
        Attach(7, "size 140\nrow 1700\nu8 123 99\nrow 1701\nu8 123 99\n");
        // Without bonus or condition the facility rows fit 1000 * (type + 1) + 10 * (step - 1):
        // type 0 at step 1 gives 1000, type 1 at step 2 gives 2010 and type 3 at step 4 gives
        // 4030. Row 1001 falls outside that pattern, so tests reach it only by naming it.
        Attach(26, "size 60\nrow 1000\ns16 0 1700\nu8 40 10\nrow 1001\ns16 0 1701\nu8 40 10\n"
                   "row 2010\ns16 0 1701\nu8 40 10\nrow 4030\ns16 0 1700\nu8 40 10\n");
        Attach(76, "size 12\nrow 5\ns32 0 0\ns32 4 1000\nu8 8 2\n");
        // The draw tables' row ids without the bonus and the day's condition.
        for (int32_t type = 0; type < 10; ++type)
            Village().GetFacility(type)->SetBonus(false);
        Village().GetProfile().SetDailyCondition(0);
        ASSERT_TRUE(CVillagePickupSequence::Create());
    }
    void TearDown() override
    {
        // The sequence is destroyed while the village and the world are still up, the reverse of
        // SetUp.
        CVillagePickupSequence::Destroy();
        FieldRegionsTest::TearDown();
    }

    // Builds one table from text and attaches it under its numeric key. A failed ASSERT inside
    // returns only from this helper, not from its caller.
    void Attach(int32_t key, const std::string& source)
    {
        CParamWriter writer;
        std::string error;
        ASSERT_TRUE(BuildParamFromSource(source, "table", &writer, &error)) << error;
        m_params.Attach(key, writer);
    }

    // Usable only between SetUp and TearDown, while the sequence exists.
    static CVillagePickupSequence& Pickup() { return *GetVillagePickupSequence(); }
    // The flow back to idle for the next case.
    static void ResetPickup() { Pickup().Unbind(); }
    // Counts the item in the box pool only. Nothing empties the box during a test, so counts add
    // up over its steps.
    uint32_t Held(int32_t item)
    {
        return ItemStorageCount(GetGameData()->GetItemStorage(), CItemId(item), kItemPoolBox);
    }
};

TEST_F(FieldPickupTest, AGatherSpotDrawsItsTableOrItsOverrideAndCountsAGatherDown)
{
    CItemHolder88& stock = *Village().GetStock88(5);
    // Takes the day's two gathers from row 5; the count below goes 2, 1, 0 over two successful
    // presses.
    stock.DailyUpdate();
    ASSERT_TRUE(stock.IsAvailable());
    ASSERT_EQ(stock.GetGathersLeft(), 2);
    const CFieldCharacterView player = At(40.0f, 0.0f, 0.0f);
    EXPECT_FALSE(TrySpots(&m_village, player, 0));
    EXPECT_EQ(ActionKeyGuideGet60(), 3);
    EXPECT_TRUE(TrySpots(&m_village, player, kSquare));
    EXPECT_EQ(Pickup().GetState(), CVillagePickupSequence::kObtained);
    EXPECT_EQ(stock.GetGathersLeft(), 1);
    EXPECT_EQ(Held(kFirst), 1u);
    // The record's own table goes before its row's.
    ResetPickup();
    // Row 5 still says table 1000, so receiving item 1701 proves that the override won.
    stock.SetDrawOverride(1001);
    EXPECT_TRUE(TrySpots(&m_village, player, kSquare));
    EXPECT_EQ(Held(kSecond), 1u);
    EXPECT_EQ(stock.GetGathersLeft(), 0);
    // A table that is not there draws nothing and keeps the gather.
    ResetPickup();
    // The two draws used up the stock. One gather is put back so that the refusal below comes from
    // the missing table and not from an empty spot.
    stock.SetGathersLeft(1);
    stock.SetDrawOverride(1234);
    EXPECT_FALSE(TrySpots(&m_village, player, kSquare));
    EXPECT_EQ(Pickup().GetState(), CVillagePickupSequence::kIdle);
    // The gather is counted down only after a draw has succeeded, so a failed draw costs nothing.
    EXPECT_EQ(stock.GetGathersLeft(), 1);
}

TEST_F(FieldPickupTest, APlotHandsItsCropToThePickupOrOpensThePlantingScreen)
{
    CItemHolder& plot = *Village().GetHolder68(6);
    const CFieldCharacterView player = At(45.0f, 0.0f, 0.0f);
    // Empty: square 1 and the planting screen with the put reserved.
    EXPECT_FALSE(TrySpots(&m_village, player, 0));
    EXPECT_EQ(ActionKeyGuideGet60(), 1);
    // On an empty plot the same button opens a screen instead of handing anything out; the prompt,
    // 1 or 2, tells the player which it will be.
    EXPECT_TRUE(TrySpots(&m_village, player, kSquare));
    EXPECT_EQ(UiFlagGet(44), 1);
    EXPECT_EQ(UiValueGet(54), 2);
    EXPECT_EQ(Pickup().GetState(), CVillagePickupSequence::kPutRequested);
    EXPECT_EQ(Pickup().GetPutGroup(), 4);
    // The index is the plot number from the region's data, so the reserved put finds its way back
    // to this plot.
    EXPECT_EQ(Pickup().GetPutIndex(), 6);
    // Holding a crop: square 2 and the crop goes to the storage.
    ResetPickup();
    ActionKeyGuideReset();
    // A stack of 3, to show that the pickup takes the whole stack at once and leaves the plot
    // empty.
    ASSERT_TRUE(plot.AddStack(CItemStack(CItemId(kSecond), 3)));
    EXPECT_FALSE(TrySpots(&m_village, player, 0));
    EXPECT_EQ(ActionKeyGuideGet60(), 2);
    EXPECT_TRUE(TrySpots(&m_village, player, kSquare));
    EXPECT_EQ(Pickup().GetState(), CVillagePickupSequence::kObtained);
    EXPECT_EQ(Held(kSecond), 3u);
    EXPECT_EQ(plot.GetStackCount(), 0u);
    // A switched-off plot is passed over.
    ActionKeyGuideReset();
    plot.SetEnabled(false);
    EXPECT_FALSE(TrySpots(&m_village, player, kSquare));
    EXPECT_EQ(ActionKeyGuideGet60(), 0);
}

TEST_F(FieldPickupTest, WorkSpotsDrawTheWorkersSlotOrHarvestAndTheStoragePays)
{
    // Facility 0 draws its worker slot's table; facility 1 harvests its
    // draw table at its level; facility 0's units pay for both (cost 1).
    CFacilityKind& work = *Village().GetFacility(0);
    CFacilityKind& farm = *Village().GetFacility(1);
    for (CFacilityKind* f : {&work, &farm}) {
        f->SetLevel(2);
        f->CommitLevel();
    }
    // Two units pay for exactly the two draws at facility 0 that follow: 2, then 1, then 0.
    work.SetLooseUnits(2);
    work.SetSlotValue(0, 1001);
    // Moves the day on first, so the last work day checked below is compared with a day that has
    // really been reached.
    Village().GetProgress().AdvanceDay();
    EXPECT_TRUE(TrySpots(&m_village, At(50.0f, 0.0f, 0.0f), kSquare));
    EXPECT_EQ(Pickup().GetState(), CVillagePickupSequence::kObtained);
    EXPECT_EQ(Held(kSecond), 1u);
    EXPECT_EQ(work.GetTotalUnits(), 1);
    EXPECT_TRUE(work.IsUsed());
    EXPECT_EQ(work.GetUseCount(), 1);
    // The player's profile keeps the day of the work.
    EXPECT_EQ(GameDataPlayer()->GetLastWorkDay(), Village().GetDayCounter());
    // Without a slot value the draw table one step past the slot.
    ResetPickup();
    // -1 stands for no slot value, which sends the draw to the facility's own table row.
    work.SetSlotValue(0, -1);
    // Checks the premise of the next step: slot 0 asks for step 1, and that must be row 1000 for
    // item 1700 to arrive.
    ASSERT_EQ(FacilityLotteryRowId(0, 1), 1000);
    EXPECT_TRUE(TrySpots(&m_village, At(50.0f, 0.0f, 0.0f), kSquare));
    EXPECT_EQ(Held(kFirst), 1u);
    EXPECT_EQ(work.GetTotalUnits(), 0);
    // The harvest fills the facility's output and waits on its event;
    // facility 0 supplies facility 1 too.
    ResetPickup();
    // The earlier draws left no units, and facility 1 has no supply of its own to fall back on
    // here.
    work.SetLooseUnits(2);
    EXPECT_TRUE(TrySpots(&m_village, At(55.0f, 0.0f, 0.0f), kSquare));
    EXPECT_EQ(Pickup().GetState(), CVillagePickupSequence::kFacilityEvent);
    ASSERT_NE(farm.GetStack(0), nullptr);
    // Facility 1 at level 2 draws row 2010, which holds item 1701. The item lies in the facility's
    // own stack, unlike the other work's goods, which went to the box.
    EXPECT_EQ(farm.GetStack(0)->GetItem().GetNumber(), kSecond);
    EXPECT_EQ(work.GetTotalUnits(), 1);
    EXPECT_EQ(farm.GetUseCount(), 1);
    EXPECT_EQ(GameDataPlayer()->GetLastWorkDay(), Village().GetDayCounter());
    // A missing table hands out nothing, spends nothing and is no work.
    ResetPickup();
    // Set back to 0 so that any write by the failed harvest would show.
    GameDataPlayer()->SetLastWorkDay(0);
    // Level 3 would need row 2020, which the table does not hold. The level is not committed, so
    // the draw must go by the level as set.
    farm.SetLevel(3);
    EXPECT_FALSE(TrySpots(&m_village, At(55.0f, 0.0f, 0.0f), kSquare));
    EXPECT_EQ(Pickup().GetState(), CVillagePickupSequence::kIdle);
    EXPECT_EQ(work.GetTotalUnits(), 1);
    EXPECT_EQ(GameDataPlayer()->GetLastWorkDay(), 0);
}

TEST_F(FieldPickupTest, KeepersHandOutTheirSlotsDrawAndFacility3Pays)
{
    CFacilityKind& stock = *Village().GetFacility(3);
    stock.SetSlotValue(2, 1001);
    // Three units for two paid draws, so a third charge for the keeper without a table would still
    // be possible and would be noticed.
    stock.SetLooseUnits(3);
    struct Case
    {
        int32_t keeper;
        int32_t item;  // -1: nothing handed out
    };
    // 3001 asks slot 2; 3002's slot 3 is empty: type 3's draw at step 4;
    // 3003's step 5 has no table.
    const Case cases[] = {{3001, kSecond}, {3002, kFirst}, {3003, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keeper);
        ResetPickup();
        // Units and box count are read anew for each case because the cases share facility 3 and
        // the box.
        const int32_t units = stock.GetTotalUnits();
        const uint32_t before = c.item >= 0 ? Held(c.item) : 0;
        // Keeper 3002 asks slot 3, and so step 4 and row 4030; keeper 3003 ends at step 5, row
        // 4040, which is not in the table.
        EXPECT_EQ(KeeperAction(c.keeper, kSquare), c.item >= 0);
        if (c.item >= 0) {
            EXPECT_EQ(Pickup().GetState(), CVillagePickupSequence::kObtained);
            EXPECT_EQ(Held(c.item), before + 1);
            EXPECT_EQ(stock.GetTotalUnits(), units - 1);
        } else {
            EXPECT_EQ(Pickup().GetState(), CVillagePickupSequence::kIdle);
            EXPECT_EQ(stock.GetTotalUnits(), units);
        }
    }
    // Only the two keepers that handed something out count as uses; the failed draw does not.
    EXPECT_EQ(stock.GetUseCount(), 2);
    EXPECT_TRUE(stock.IsUsed());
    EXPECT_EQ(GameDataPlayer()->GetLastWorkDay(), Village().GetDayCounter());
}

// The timed button games of a talk: circle stops the stopwatch by the
// player, and counts one press of the mash counter per press.
TEST_F(FieldRegionsTest, TheRunningEventTimerTakesCircleAsItsModeAsks)
{
    CEventTimer& timer = GetGameData()->GetCurrentVillage()->GetProgress().GetEventTimer();
    timer.Clear();
    // With no timer started the press is not taken, so the field stays free for other actions.
    EXPECT_FALSE(PendingActivityAction(kCircle));
    EXPECT_EQ(ActionKeyGuideGet59(), 0);

    timer.Start(1, CEventTimer::kStopwatch, 0.0f);
    // A running timer answers true even without a press, which keeps the field held while the game
    // lasts.
    EXPECT_TRUE(PendingActivityAction(0));
    EXPECT_EQ(ActionKeyGuideGet59(), 3);
    EXPECT_EQ(timer.GetState(), CEventTimer::kRunning);
    EXPECT_TRUE(PendingActivityAction(kCircle));
    EXPECT_EQ(timer.GetState(), CEventTimer::kStoppedByPlayer);
    // Stopped by the player, the timer no longer holds the field.
    EXPECT_FALSE(PendingActivityAction(kCircle));

    ActionKeyGuideReset();
    // The same button now has another meaning, shown by prompt 7 instead of 3: each press is
    // counted and the timer keeps running.
    timer.Start(1, CEventTimer::kMashCounter, 0.0f);
    EXPECT_TRUE(PendingActivityAction(0));
    EXPECT_EQ(ActionKeyGuideGet59(), 7);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_TRUE(PendingActivityAction(kCircle));
    EXPECT_EQ(timer.GetCounter(), 3);
    EXPECT_EQ(timer.GetState(), CEventTimer::kRunning);
    timer.Stop();
    EXPECT_FALSE(PendingActivityAction(kCircle));
    // A press after Stop is neither taken nor counted.
    EXPECT_EQ(timer.GetCounter(), 3);
}

// A field whose item handles are the ids of its characters.
class TransitWorld : public RecordingWorld
{
public:
    // Matches the handle against the characters' ids; an unknown handle answers false and leaves
    // the output alone.
    bool GetItemCharacter(int32_t itemHandle, CFieldCharacterView* out) const override
    {
        for (const CFieldCharacterView& c : characters)
            if (c.id == itemHandle) {
                *out = c;
                return true;
            }
        return false;
    }
};

TEST_F(FieldRegionsTest, CatsTakenThroughAnExitAreInTransitAndTheOthersGoBackOnceTheVillageHasGrown)
{
    // The pairs are a cat's id and its kind. 2004 is the only one not of kind 3.
    AttachCats({{2001, 3}, {2002, 3}, {2003, 3}, {2004, 1}});
    CreateResidentActivityList();
    ASSERT_NE(g_residentActivityList, nullptr);
    TransitWorld world;
    // Stands in for the fixture's world during this test and must be swapped back before the local
    // world goes out of scope.
    SetTalkWorld(&world);
    CFieldCharacterView carried = At(1.0f, 0.0f, 2.0f);
    carried.id = 2001;
    world.characters = {carried};
    Roster().FillForNewGame();
    for (int32_t id : {2001, 2002, 2003, 2004}) {
        ASSERT_NE(Roster().FindById(id), nullptr);
        // Gives all four a real spot on map 110 first. A later move to kFreeSpot remembers it, and
        // that is where a returned cat goes back to.
        Roster().FindById(id)->SetLocation(110, 110052, false);
    }
    // 2002 is in transit to 500, 2003 to 600, 2004 (not kind 3) to 500.
    for (int32_t id : {2002, 2004})
        Roster().FindById(id)->SetLocation(500, CCatRecord::kFreeSpot, false);
    Roster().FindById(2003)->SetLocation(600, CCatRecord::kFreeSpot, false);

    // Before the village has grown nobody is given back.
    SendCarriedThroughExit(2001, 300);
    // A reference to the live record, so the check near the end sees whatever the later calls did
    // to this cat.
    const CCatRecord& sent = *Roster().FindById(2001);
    EXPECT_EQ(sent.GetMapId(), 300);
    EXPECT_EQ(sent.GetSpot(), CCatRecord::kFreeSpot);
    EXPECT_EQ(g_residentActivityList->m_carriedCharacter, 2001);
    EXPECT_EQ(g_residentActivityList->m_carryMode, 1);
    // No growth level has been committed yet, so 2002 stays in transit.
    EXPECT_EQ(Roster().FindById(2002)->GetSpot(), CCatRecord::kFreeSpot);

    Village().GetGrowthRecord().SetCommittedLevel(1);
    // Gives back only cats waiting at the named map: 2003 at 600 returns, 2002 at 500 does not.
    RestoreWaitingAt(600);
    EXPECT_EQ(Roster().FindById(2003)->GetSpot(), 110052);
    EXPECT_EQ(Roster().FindById(2002)->GetSpot(), CCatRecord::kFreeSpot);
    // Taking a held cat through an exit to 300 also sends 2002 home from 500, so the waiting map
    // need not match the exit. Carry mode 2 marks held, 1 carried.
    SendHeldThroughExit(2001, 300);
    EXPECT_EQ(g_residentActivityList->m_carryMode, 2);
    EXPECT_EQ(Roster().FindById(2002)->GetMapId(), 110);
    EXPECT_EQ(Roster().FindById(2002)->GetSpot(), 110052);
    // The cat taken along and a cat of another kind stay in transit.
    EXPECT_EQ(sent.GetSpot(), CCatRecord::kFreeSpot);
    EXPECT_EQ(Roster().FindById(2004)->GetSpot(), CCatRecord::kFreeSpot);

    SetTalkWorld(&m_world);
    DestroyResidentActivityList();
}

TEST_F(FieldRegionsTest, APutDownCatKeepsWhereItStandsAndTheHandleIsCleared)
{
    AttachCats({{2001, 3}});
    Roster().FillForNewGame();
    ASSERT_NE(Roster().FindById(2001), nullptr);
    CCatRecord& cat = *Roster().FindById(2001);
    cat.SetLocation(110, 110052, false);
    CFieldCharacterView put = At(4.0f, -3.0f, 0.0f);
    put.id = 2001;
    put.heading = 1.5f;
    // The handle on the view is what links the released item to cat 2001.
    put.handle = 0x02000007;
    m_world.characters = {put};
    int32_t handle = 0x02000007;
    // Takes the handle by address because it clears the caller's copy once the position is written
    // back.
    WriteBackReleased(&handle);
    EXPECT_EQ(handle, -1);
    EXPECT_EQ(cat.GetSpot(), CCatRecord::kFreeSpot);
    // Moving the cat to a free spot keeps its old spot, so it can still be sent back there.
    EXPECT_EQ(cat.GetLastSpot(), 110052);
    EXPECT_FLOAT_EQ(cat.GetPosition(0), 4.0f);
    EXPECT_FLOAT_EQ(cat.GetPosition(2), -3.0f);
    EXPECT_FLOAT_EQ(cat.GetFacing(), 1.5f);
    // A handle of nobody on the field is cleared all the same.
    handle = 0x02000009;
    WriteBackReleased(&handle);
    EXPECT_EQ(handle, -1);
}

TEST_F(FieldRegionsTest, TheCountRegionsTotalCountsKind3CatsOnceForEachRegionHoldingThem)
{
    AttachCats({{2001, 3}, {2002, 0}, {2003, 3}});
    // The regions have radius 2 around x 100 and 101. x 100.5 lies in both; x 98.5 is 1.5 from the
    // first but 2.5 from the second. Cat 2001 counts twice and 2003 once, giving 3.
    CFieldCharacterView inBoth = At(100.5f, 0.0f, 0.0f);
    inBoth.id = 2001;
    // Same place as 2001 and the same default kind on the view; only the id differs, so the kind
    // that counts comes from the cat's record.
    CFieldCharacterView plain = At(100.5f, 0.0f, 0.0f);
    plain.id = 2002;
    CFieldCharacterView inOne = At(98.5f, 0.0f, 0.0f);
    inOne.id = 2003;
    m_world.characters = {inBoth, plain, inOne};
    EXPECT_EQ(CountKind3InCountRegions(&m_village), 3);
    EXPECT_EQ(Village().GetCountRegionTotal(), 3);
    m_world.characters = {plain};
    EXPECT_EQ(CountKind3InCountRegions(&m_village), 0);
    // The stored total is replaced on each run, not added to.
    EXPECT_EQ(Village().GetCountRegionTotal(), 0);
}

// A region of each type whose parameter block, the last bytes of its file,
// stops short of its fields (the counter's and the shelf's have none), over
// the player: nothing is offered, tracked or counted.
TEST_F(FieldRegionsTest, RegionsWithShortParameterBlocksArePassedOver)
{
    const char* const points[] = {
        "point exit type=1 shape=1 pos=0,0,0 shapedata=2 data=s32:110,s32:7,s32:-1",
        "point spot type=3 shape=1 pos=0,0,0 shapedata=2 data=u8:0,u8:0,u8:2,u8:0,s32:-1",
        "point presence type=6 shape=1 pos=0,0,0 shapedata=2 data=u8:1,u8:0,u8:0,u8:0",
        "point count type=6 shape=1 pos=0,0,0 shapedata=2 data=u8:0,u8:0,u8:0,u8:0",
        "point work type=13 shape=1 pos=0,0,0 shapedata=2 data=u8:0,u8:0,u8:0,u8:0,s32:0",
        "point counter type=15 shape=1 pos=0,0,0 shapedata=2",
        "point shelf type=19 shape=1 pos=0,0,0 shapedata=2",
        "point espot type=21 shape=1 pos=0,0,0 shapedata=2 data=s32:1500020,s32:0",
    };
    // Facility 7 and the card set are put in the state in which the event spot and the shelf are
    // offered in the tests above, so that state is no reason for refusal here.
    Village().GetFacility(7)->SetLevel(1);
    Village().GetCardSet().SetEnabled(true);
    const CFieldCharacterView player = At(0.0f, 0.0f, 0.0f);
    // Covers circle, square and triangle at once, so no region is passed over for want of the
    // right button.
    constexpr uint32_t kEveryButton = 0xFFFF;
    const float at[1][3] = {{0.0f, 0.0f, 0.0f}};
    for (const char* point : points) {
        SCOPED_TRACE(point);
        // Image and map are made anew for each point, and the bytes are declared first so that
        // they outlive the map.
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(msbtool::WriteFromText(std::string("section POINT_PARAM_ST\n") + point + "\n", &image, &error))
            << error;
        CMsbMap map;
        ASSERT_TRUE(map.Attach(image.data(), uint32_t(image.size())));
        ActionKeyGuideReset();
        EXPECT_FALSE(TrySpots(&map, player, kEveryButton));
        EXPECT_EQ(TryExit(&map, player, kEveryButton), -1);
        EXPECT_EQ(ActionKeyGuideGet59() + ActionKeyGuideGet60() + ActionKeyGuideGet61(), 0);
        EXPECT_EQ(m_world.started, -1);
        EXPECT_EQ(g_sceneRequests.mapAreaRequest, SceneRequests::kNone);
        UpdatePresenceFlags(&map, player);
        // A missing region id read as zero would have registered region 0; -1 shows that nothing
        // was tracked.
        EXPECT_EQ(Village().GetRegionPresence(0), -1);
        // Takes bare positions instead of characters, so a single point inside the region is
        // enough to test the count.
        EXPECT_EQ(CountInCountRegions(&map, at, 1), 0);
    }
}

TEST(MsbFacingTest, ABoxIsFacedAlongItsHeadingACircleTowardItsCentre)
{
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(msbtool::WriteFromText(R"(
section POINT_PARAM_ST
point box type=15 shape=4 pos=0,0,0 rot=0,180,0 shapedata=2,2
point circle type=15 shape=1 pos=0,0,5 shapedata=2
point sphere type=15 shape=2 pos=0,0,0 shapedata=2
)",
                                       &image, &error))
        << error;
    CMsbMap map;
    ASSERT_TRUE(map.Attach(image.data(), uint32_t(image.size())));
    // The second argument counts points of the type in file order: box, circle, sphere.
    const MsbPointEntry box = map.GetPointOfType(15, 0);
    const MsbPointEntry circle = map.GetPointOfType(15, 1);
    const MsbPointEntry sphere = map.GetPointOfType(15, 2);
    const Vector4 origin{0.0f, 0.0f, 0.0f, 1.0f};
    // The box ignores where its centre lies: the player stands right on it, and a heading 0.3
    // radians off still counts as facing.
    EXPECT_TRUE(MsbFacesRegion(box, origin, 0.3f, 0));
    EXPECT_FALSE(MsbFacesRegion(box, origin, kPi, 0));
    // The circle's centre is at z 5, so from the origin heading 0 looks straight at it and kPi
    // looks away.
    EXPECT_TRUE(MsbFacesRegion(circle, origin, 0.0f, 0));
    EXPECT_FALSE(MsbFacesRegion(circle, origin, kPi, 0));
    // With the last argument at 1 instead of 0, the heading that was just refused is accepted.
    EXPECT_TRUE(MsbFacesRegion(circle, origin, kPi, 1));
    // A sphere is not taken as faced here, even at heading 0, which the box at the same place
    // accepts.
    EXPECT_FALSE(MsbFacesRegion(sphere, origin, 0.0f, 0));
}

}  // namespace
