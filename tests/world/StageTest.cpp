/*
 * Checks how a stage decides a quest, bounds a position, splits its route and picks a collect
 * spot, on tables and maps built in memory. Arrange supplies rows that name parts or objects by
 * id, and Map supplies the parts at their places; the rows must be attached before LoadLimits,
 * Build or PickArrangedSpot reads them. The stage and its managers are made anew for each test,
 * while the cast services read two static values that a test changes to steer the outcome. The
 * derived fixtures add a table of route cases and a set of three spots.
 */
#include "world/Stage.h"

#include "WorldTestSupport.h"
#include "CollectSpotTestSupport.h"
#include "msb/MsbWriter.h"
#include "multiplayer/AdhocRequests.h"
#include "param/ParamWriter.h"
#include "resource/ParamManager.h"
#include "world/MsbMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int32_t kQuestTable = 31;
// The only row id that Quest writes, so kQuest + 1 serves as a quest without a row.
constexpr int32_t kQuest = 7;

// An arrangement row: part selector, role, id, weight.
struct Arranged
{
    // In the rows below 1 goes with the left walls' type 9 parts, 2 with the right walls' type 10
    // parts, and 0 with route ends and spot objects.
    uint8_t selector;
    // 5 and 6 mark the route's start and end, 21 and 22 a left and a right wall, and 0 an object
    // whose spot can be picked.
    uint8_t role;
    int32_t id;
    int8_t weight = 0;
};

// Parts of type 10 (route ends and right walls) and 9 (resume parts and
// left walls) by placement id and x.
const char* const kMapHead = R"(section MODEL_PARAM_ST
model m type=0
section PARTS_PARAM_ST
part start type=10 model=m pos=0,0,0 data=f32:0,s32:100,f32:0,f32:0
part end type=10 model=m pos=100,0,0 data=f32:0,s32:101,f32:0,f32:0
part wall80 type=10 model=m pos=80,0,0 data=f32:0,s32:180,f32:0,f32:0
part wall40 type=10 model=m pos=40,0,0 data=f32:0,s32:140,f32:0,f32:0
part wall50 type=9 model=m pos=50,0,0 data=s32:250
part wall10 type=9 model=m pos=10,0,0 data=s32:210
part resumeA type=9 model=m pos=45,0,0 data=s32:301
part resumeB type=9 model=m pos=70,0,0 data=s32:302
)";

class StageTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        ASSERT_TRUE(CParamManager::Create());
        CStage::Create();
        ASSERT_NE(CStage::Get(), nullptr);
        StageCastServices cast;
        // Only id 5 has defeats, so a requirement of {5, n} is steered by s_defeats alone.
        cast.defeatCount = [](int32_t id) { return id == 5 ? s_defeats : 0; };
        cast.questGaugeValue = [] { return s_gauge; };
        SetStageCastServices(cast);
        // Statics outlive a fixture, so each test starts from these values; a gauge above 0 keeps
        // it from losing the quest by itself.
        s_defeats = 0;
        s_gauge = 10;
    }

    void TearDown() override
    {
        // The hooks come off before the objects behind them go: the pick tests' lookup reads
        // g_collectSpotManager, which is destroyed two lines further down.
        SetStageCastServices({});
        CStage::SetSpotLookup(nullptr);
        CCollectSpotManager::Destroy();
        CStage::Destroy();
        CParamManager::Destroy();
        WorldTest::TearDown();
    }

    CStage& Stage() { return *CStage::Get(); }

    void Arrange(std::initializer_list<Arranged> rows)
    {
        // Rows are numbered from 0 in the order given, and each call replaces the whole table. A
        // row has 16 bytes: selector at 0, role at 1, id at 4 and the signed weight at 15.
        CParamWriter writer;
        uint32_t id = 0;
        for (const Arranged& row : rows)
            writer.AddRow(
                id++,
                CParamRowBuilder(16).U8(0, row.selector).U8(1, row.role).S32(4, row.id).S8(15, row.weight).Bytes());
        Attach(CStage::kArrangementTable, writer, &m_arrangement);
    }

    void Attach(int32_t key, CParamWriter& writer, std::vector<uint8_t>* keep)
    {
        // Unloading comes before the vector is refilled, so no table is still attached to the old
        // bytes while they are replaced. It also lets a test attach the same key twice.
        GetParamManager()->UnloadTable(key);
        *keep = writer.Build();
        ASSERT_TRUE(GetParamManager()->AttachTable(GetHeap(kHeapGameResource), key, keep->data(),
                                                   static_cast<uint32_t>(keep->size())));
    }

    // The head's parts and the given route points.
    const CMsbMap& Map(const std::string& points)
    {
        std::string error;
        m_image.clear();
        const std::string source = std::string(kMapHead) + "section POINT_PARAM_ST\n" + points;
        // ASSERT_TRUE returns without a value and so cannot be used in a function that returns a
        // map; a failure here is recorded and the test goes on.
        EXPECT_TRUE(msbtool::WriteFromText(source, &m_image, &error)) << error;
        m_map = CMsbMap{};
        EXPECT_TRUE(m_map.Attach(m_image.data(), static_cast<uint32_t>(m_image.size())));
        return m_map;
    }

    // The service lambdas capture nothing, so the values they read have to be static.
    static inline int32_t s_defeats = 0;
    static inline int32_t s_gauge = 10;
    // These vectors own the bytes that the tables and the map are attached to, which keeps them in
    // place after Arrange, Quest or Map has returned.
    std::vector<uint8_t> m_arrangement;
    std::vector<uint8_t> m_quests;
    std::vector<uint8_t> m_image;
    CMsbMap m_map;
};

TEST_F(StageTest, RequirementsDecideClearedAndLost)
{
    CStage& stage = Stage();
    // Even with no requirement a stage is not cleared until Finish has run.
    EXPECT_FALSE(stage.IsCleared());
    stage.Start();
    EXPECT_EQ(stage.GetState(), CStage::kStateRunning);
    stage.Finish();
    EXPECT_TRUE(stage.IsCleared());  // nothing was asked
    EXPECT_FALSE(stage.IsLost());

    // 300 asks for its low byte, 44; a second requirement of the list is
    // dropped.
    stage.Reset();
    stage.SetDefeatRequirement({5, 300});
    stage.SetDefeatRequirement({5, 1});
    EXPECT_EQ(stage.GetRequirement(CStage::kDefeats).count, 300);
    s_defeats = 43;
    stage.Finish();
    EXPECT_FALSE(stage.IsCleared());
    EXPECT_TRUE(stage.IsLost());
    // Finish adds the present defeats to those already achieved: 43 and then 1 make 44, which is
    // 300 - 256.
    s_defeats = 1;
    stage.Finish();
    EXPECT_TRUE(stage.IsCleared());

    // Counts stop at 255 rather than wrapping back below what is met.
    stage.Reset();
    stage.SetDefeatRequirement({5, 250});
    // The third byte is the defeat count. Two reports of 200 make 400, which would wrap to 144 and
    // miss the 250 asked for; held at 255 they meet it.
    const uint8_t many[4] = {0, 0, 200, 0};
    stage.OnMemberFinished(1, many);
    stage.OnMemberFinished(2, many);
    EXPECT_EQ(stage.GetAchieved(CStage::kDefeats), 255);
    stage.Finish();
    EXPECT_TRUE(stage.IsCleared());

    // An empty gauge loses the quest whatever the counts.
    s_gauge = 0;
    // The gauge is read when IsLost is called, so no further Finish is needed.
    EXPECT_TRUE(stage.IsLost());
}

// In shared play the quest ends for all once every member has sent its
// counts.
TEST_F(StageTest, ASessionClearsOnlyOnceEveryMemberHasReported)
{
    CNetMember host;
    host.slot = 0;
    CNetMember self;
    self.slot = 1;
    AdhocLocal() = {};
    AdhocLocal().host = &host;
    AdhocLocal().self = &self;
    AdhocLocal().multiplayerActive = true;
    CStage& stage = Stage();
    stage.SetDefeatRequirement({5, 3});
    s_defeats = 1;
    // The player's own single defeat is in, but the host has not reported, so the quest is neither
    // cleared nor lost yet. The host's 2 then bring the sum to the 3 required.
    stage.Finish();
    EXPECT_FALSE(stage.IsCleared());
    EXPECT_FALSE(stage.IsLost());
    const uint8_t hostCounts[4] = {0, 0, 2, 0};
    stage.OnMemberFinished(0, hostCounts);
    EXPECT_TRUE(stage.IsCleared());
    // The session state is global and points at this test's local members, so it is emptied before
    // they go out of scope.
    AdhocLocal() = {};
}

TEST_F(StageTest, WallsBoundThePositionFromTheArrangedParts)
{
    // The last two rows add no wall: 999 is no part of the map, and 210 comes under selector 3.
    // The walls are given out of x order on the left, at 50 and 10, and stand at 40 and 80 on the
    // right.
    Arrange({{1, 21, 250}, {1, 21, 210}, {2, 22, 140}, {2, 22, 180}, {1, 22, 999}, {3, 21, 210}});
    Stage().LoadLimits(&Map(""));
    EXPECT_EQ(Stage().GetLeftWallCount(), 2);
    EXPECT_EQ(Stage().GetRightWallCount(), 2);
    // Each pair is a position and its limit: the nearest wall on that side, or the position itself
    // where there is none, as for 5 on the left and 120 on the right.
    const float left[][2] = {{30, 10}, {60, 50}, {5, 5}};
    for (const auto& c : left)
        EXPECT_FLOAT_EQ(Stage().GetLeftLimit({c[0], 0, 0, 1}), c[1]) << c[0];
    const float right[][2] = {{30, 40}, {120, 120}, {60, 80}};
    for (const auto& c : right)
        EXPECT_FLOAT_EQ(Stage().GetRightLimit({c[0], 0, 0, 1}), c[1]) << c[0];
}

struct RouteCase
{
    const char* name;
    bool withEnds;
    const char* points;
    bool built;
    // One start x per stretch, parallel to pointIds, where -1 stands for the closing stretch that
    // has no point.
    std::vector<float> starts;
    std::vector<int32_t> pointIds;
    int32_t total;
};

class StageRouteTest : public StageTest, public testing::WithParamInterface<RouteCase>
{};

TEST_P(StageRouteTest, TheRouteSplitsAtItsPointsInXOrder)
{
    const RouteCase& c = GetParam();
    if (c.withEnds)
        Arrange({{0, 5, 100}, {0, 6, 101}});
    else
        Arrange({{0, 5, 100}});
    CStageRoute& route = Stage().GetRoute();
    EXPECT_EQ(route.Build(&Map(c.points)), c.built);
    // The loop indexes the expected vectors by entry, so a wrong count has to stop the test here.
    ASSERT_EQ(route.GetEntryCount(), static_cast<int32_t>(c.starts.size()));
    for (int32_t i = 0; i < route.GetEntryCount(); ++i) {
        EXPECT_FLOAT_EQ(route.GetEntry(i)->startX, c.starts[i]) << i;
        const MsbPointEntry point = route.GetPoint(i);
        EXPECT_EQ(point ? point.GetId() : -1, c.pointIds[i]) << i;
    }
    EXPECT_EQ(route.GetTotalLength(), c.total);
    // Progress is not cut to the stretch's length: the first stretch of fourPoints is 20 long and
    // still gives 30.
    EXPECT_EQ(route.GetProgress(30.0f), c.built ? 30 : 0);
}

// A stretch runs from its start to its point's x, and the next starts at the x of that point's
// resume part. In sameX this gives 0 to 40, 45 back to 40 and 70 to 100, so the middle one counts
// -5 and the total is 65. fourPoints lists five points; the one at x 90 gets no entry, and the
// closing stretch starts from the resume part of the fourth, at 70. A missing end or resume part
// fails the build and leaves no entries.
INSTANTIATE_TEST_SUITE_P(
    Cases, StageRouteTest,
    testing::Values(RouteCase{"noPoints", true, "", true, {0}, {-1}, 100},
                    RouteCase{"noEnd", false, "", false, {}, {}, 0},
                    // Two points at one x keep their map order; the second's resume
                    // part starts the last stretch.
                    RouteCase{"sameX",
                              true,
                              "point b type=18 shape=4 pos=40,0,0 shapedata=2,2 data=s32:2,s32:301\n"
                              "point a type=18 shape=4 pos=40,0,0 shapedata=2,2 data=s32:1,s32:302\n",
                              true,
                              {0, 45, 70},
                              {2, 1, -1},
                              40 - 5 + 30},
                    // Four points: the closing stretch keeps its entry.
                    RouteCase{"fourPoints",
                              true,
                              "point d type=18 shape=4 pos=60,0,0 shapedata=2,2 data=s32:4,s32:302\n"
                              "point a type=18 shape=4 pos=20,0,0 shapedata=2,2 data=s32:1,s32:301\n"
                              "point b type=18 shape=4 pos=50,0,0 shapedata=2,2 data=s32:2,s32:301\n"
                              "point c type=18 shape=4 pos=55,0,0 shapedata=2,2 data=s32:3,s32:301\n"
                              "point e type=18 shape=4 pos=90,0,0 shapedata=2,2 data=s32:5,s32:301\n",
                              true,
                              {0, 45, 45, 45, 70},
                              {1, 2, 3, 4, -1},
                              20 + 5 + 10 + 15 + 30},
                    RouteCase{"missingResumePart",
                              true,
                              "point a type=18 shape=4 pos=40,0,0 shapedata=2,2 data=s32:1,s32:999\n",
                              false,
                              {},
                              {},
                              0}),
    [](const testing::TestParamInfo<RouteCase>& info) { return info.param.name; });

TEST_F(StageTest, RouteFlagsLinksAndProgressPastTheEnd)
{
    Arrange({{0, 5, 100}, {0, 6, 101}});
    CStageRoute& route = Stage().GetRoute();
    ASSERT_TRUE(route.Build(&Map("point a type=18 shape=4 pos=20,0,0 shapedata=2,2 data=s32:1,s32:301\n"
                                 "point b type=18 shape=4 pos=60,0,0 shapedata=2,2 data=s32:2,s32:302\n")));
    ASSERT_EQ(route.GetEntryCount(), 3);
    route.MarkBlocked(1);
    route.MarkPassed(0);
    EXPECT_TRUE(route.IsPassed(0));
    EXPECT_FALSE(route.IsBlocked(1));  // passing 0 opens the way on
    EXPECT_FALSE(route.IsPassed(3));
    // Entry a leads straight to b's successor.
    EXPECT_FALSE(route.SetLink(1, 302, 9));
    ASSERT_TRUE(route.SetLink(1, 302, 2));
    EXPECT_EQ(route.GetCurrentResumePart(), 302);
    route.Advance();
    EXPECT_EQ(route.GetCurrentIndex(), 1);
    // The finished first stretch counts 20, and 70 lies 25 past the second one's start at 45.
    EXPECT_EQ(route.GetProgress(70.0f), 20 + 25);
    route.Advance();
    route.Advance();
    EXPECT_EQ(route.GetCurrentResumePart(), -1);
    // Past the last entry the position no longer matters: even x 0 gives the full 20 + 15 + 30.
    EXPECT_EQ(route.GetProgress(0.0f), route.GetTotalLength());
    EXPECT_EQ(route.FindIndexByPoint(2), 1);
    EXPECT_EQ(route.FindIndexByPoint(3), -1);
}

// Three weighted rows whose objects have spots 0, 1 and 2 (the row of
// object 40 has none).
class StagePickTest : public StageTest
{
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        CCollectSpotManager::Create();
        ASSERT_TRUE(spottest::AttachPlainPointRow(&m_points));
        for (int32_t i = 0; i < 3; ++i)
            ASSERT_NE(spottest::AddPlainSpot({float(i), 0, 0, 1}, 1000 + i), -1);
        // Objects 10 to 12 map to spots 0 to 2, and every other id gets -1.
        CStage::SetSpotLookup([](int32_t id) {
            CCollectSpot* spot = id >= 10 && id <= 12 ? g_collectSpotManager->GetSpotAt(id - 10) : nullptr;
            return spot != nullptr ? int32_t(spot->GetHandle()) : -1;
        });
        // Object 40 has no spot, so its weight 5 stays out of the draw, and the rows weighted 0
        // and -1 add nothing. Of the remaining total of 10, object 10 takes 0 and 1, object 11
        // takes 2 to 4 and object 12 takes 5 to 9.
        Arrange({{0, 0, 10, 2}, {0, 0, 40, 5}, {0, 0, 11, 3}, {0, 0, 12, 0}, {0, 21, 11, -1}, {0, 0, 12, 5}});
    }

    void Quest(uint8_t chance)
    {
        CParamWriter quests;
        quests.AddRow(kQuest, CParamRowBuilder(48).U8(41, chance).Bytes());
        Attach(kQuestTable, quests, &m_quests);
    }

    std::vector<int32_t> Active() const
    {
        std::vector<int32_t> on;
        for (int32_t h = 0; h < 3; ++h)
            on.push_back(g_collectSpotManager->GetSpotAt(h)->IsActive() ? 1 : 0);
        return on;
    }

    std::vector<uint8_t> m_points;
};

TEST_F(StagePickTest, TheRollPicksOneSpotByWeight)
{
    Quest(0);
    Stage().PickArrangedSpot(kQuest, 0, 3);
    EXPECT_EQ(Active(), (std::vector<int32_t>{0, 0, 0}));  // chance 0: none
    EXPECT_EQ(Stage().GetPickedObjectId(), -1);

    Quest(50);
    // Weights 2, 3, 5 (the last row of object 12): random 3 lands in 11's.
    const struct
    {
        // A spot is picked only while the roll is below the quest's chance: 49 passes against 50,
        // and 50 does not.
        int32_t roll;
        // The sign is not simply dropped: -9 picks object 10, where 9 picks object 12.
        int32_t random;
        std::vector<int32_t> active;
        int32_t picked;
    } cases[] = {{49, 3, {0, 1, 0}, 11}, {49, -9, {1, 0, 0}, 10}, {49, 9, {0, 0, 1}, 12}, {50, 3, {0, 0, 0}, -1}};
    for (const auto& c : cases) {
        // Each call also clears the pick before it, which is why the failed roll of 50 leaves no
        // spot active.
        Stage().PickArrangedSpot(kQuest, c.roll, c.random);
        EXPECT_EQ(Active(), c.active) << c.roll << " " << c.random;
        EXPECT_EQ(Stage().GetPickedObjectId(), c.picked) << c.random;
        EXPECT_EQ(Stage().GetPickedCount(), c.picked >= 0 ? 1 : 0);
    }
    EXPECT_GT(g_collectSpotManager->GetSpotAt(2)->GetResetCount(), 0);

    // No quest row: nothing changes, not even the clearing.
    Stage().PickArrangedSpot(kQuest, 49, 9);
    // Roll 0 and random 0 would pick object 10 if the row existed, so the 12 still standing shows
    // that the call changed nothing.
    Stage().PickArrangedSpot(kQuest + 1, 0, 0);
    EXPECT_EQ(Stage().GetPickedObjectId(), 12);

    // This picks by object id without a roll, and switches off the spot of object 12.
    Stage().ActivateArrangedSpot(10);
    EXPECT_EQ(Active(), (std::vector<int32_t>{1, 0, 0}));
    EXPECT_EQ(Stage().GetPickedObjectId(), 10);
    // An id without a spot still drops the earlier pick.
    Stage().ActivateArrangedSpot(77);
    EXPECT_EQ(Stage().GetPickedObjectId(), -1);
}

}  // namespace
