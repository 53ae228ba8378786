/*
 * Drives the actor AI frame by frame against fake characters and a three-node map, and checks
 * routes, path following, stuck recovery, steering, area actions and the village event commands.
 * The fake characters record the commands they are given but do not move, so a test moves a cat by
 * writing its position and then runs the manager's update. Walking needs a route that is set and
 * enabled, a manager mode that has begun and a built route graph. The manager, the graph, the
 * parameter tables and the stock counter are shared state, so what a test changes there has to be
 * undone before the next.
 */
#include "ai/AiActorBrain.h"
#include "ai/AiFacade.h"
#include "ai/AiLogic.h"
#include "ai/AiMailbox.h"
#include "ai/AiManager.h"
#include "ai/AiRandom.h"
#include "ai/AiSteering.h"
#include "ai/AiTestSupport.h"
#include "ai/AiWalkRoute.h"
#include "event/EventRegistry.h"
#include "foundation/util/LittleEndian.h"
#include "param/ParamWriter.h"
#include "resource/ParamRowView.h"
#include "resource/ParamTestSupport.h"
#include "world/DirectionCode.h"
#include "world/HitShape.h"
#include "world/HitWorld.h"
#include "world/RouteGraph.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

namespace {

using aitest::FakeCharacters;
constexpr float kPi = std::numbers::pi_v<float>;

// Route nodes in a row along z, joined in order; places by id.
class LineMap final : public IRouteMap
{
public:
    int32_t GetRouteNodeCount() const override { return static_cast<int32_t>(nodes.size()); }
    bool GetRouteNode(int32_t node, RouteNodeInfo* out) const override
    {
        if (node < 0 || node >= GetRouteNodeCount())
            return false;
        *out = nodes[static_cast<size_t>(node)];
        return true;
    }
    // Three nodes in a row give two routes: route 0 joins nodes 0 and 1, route 1 joins nodes 1 and
    // 2.
    int32_t GetRouteCount() const override { return GetRouteNodeCount() - 1; }
    bool GetRouteEnds(int32_t route, int32_t* a, int32_t* b) const override
    {
        *a = route;
        *b = route + 1;
        return true;
    }
    bool GetPlacePosition(int32_t placeId, Vector4* out) const override
    {
        auto it = places.find(placeId);
        if (it == places.end())
            return false;
        *out = it->second;
        return true;
    }
    void AddNode(float z, float radius)
    {
        RouteNodeInfo node;
        node.hasId = true;
        // The nodes share one id, the same 7 that BuildGraph and the village command test put into
        // the area filter; with another id here the filter would not match them.
        node.id = 7;
        node.radius = radius;
        node.position = Vector4{0, 0, z, 1};
        nodes.push_back(node);
    }
    std::vector<RouteNodeInfo> nodes;
    std::map<int32_t, Vector4> places;
};

// Gives each test a fresh manager and an unbuilt graph. The tests build the graph themselves,
// since some check what happens before that.
class AiWalkTest : public paramtest::ParamTest
{
protected:
    void SetUp() override
    {
        paramtest::ParamTest::SetUp();
        ASSERT_TRUE(CAiManager::Create());
        manager = CAiManager::Get();
        CreateRouteGraph();
        ASSERT_NE(g_routeGraph, nullptr);
        map.AddNode(0.0f, 2.0f);
        map.AddNode(10.0f, 2.0f);
        map.AddNode(20.0f, 2.0f);
        // Place 1 lies inside node 0 and place 2 on the centre of node 1. Place 3 is 1.5 past the
        // centre of node 2, inside its radius of 2, so entering the node and arriving at the place
        // are separate events.
        map.places[1] = Vector4{0, 0, 0.5f, 1};
        map.places[2] = Vector4{0, 0, 10.0f, 1};
        map.places[3] = Vector4{0, 0, 21.5f, 1};
        // The graph is handed the address of a fixture member, which outlives it: TearDown
        // destroys the graph before the members go.
        g_routeGraph->SetMap(&map);
    }
    void TearDown() override
    {
        manager->Shutdown();
        CAiManager::Destroy();
        DestroyRouteGraph();
        paramtest::ParamTest::TearDown();
    }
    void BuildGraph()
    {
        CAiFacade::Create();
        CAiFacade* facade = CAiFacade::Get();
        facade->ClearAreaFilter();
        // The key is added twice on purpose: a duplicate must not keep the graph from being built.
        facade->AddAreaFilterKey(7);
        facade->AddAreaFilterKey(7);
        facade->RebuildAreaGrid();
    }
    // A walk-route row: mode, then the point ids (the rest -1).
    static std::vector<uint8_t> RouteRow(int16_t mode, std::vector<int32_t> ids)
    {
        // The mode takes the first two bytes and the 20 ids fill bytes 16 to 95, which makes the
        // row exactly 96 bytes long.
        std::vector<uint8_t> row(96, 0);
        StoreLe16(row.data(), static_cast<uint16_t>(mode));
        for (int i = 0; i < 20; ++i)
            StoreLe32(row.data() + 16 + 4 * i,
                      static_cast<uint32_t>(i < static_cast<int>(ids.size()) ? ids[static_cast<size_t>(i)] : -1));
        return row;
    }
    CAiActorBrain* Walker(CActor* character)
    {
        // Registers the character under its own id and goes from the agent's handle to its brain;
        // null when the handle does not resolve.
        CAiAgent* agent = manager->ResolveAgent(manager->RegisterAgent(-1, character, chars.Of(character).id, 0));
        return agent != nullptr ? agent->GetActorBrain() : nullptr;
    }
    static std::vector<int32_t> Ids(const CAiWalkRoute& route)
    {
        std::vector<int32_t> ids;
        // The list ends at its End() node, not at null.
        for (auto* node = route.GetPoints().First(); node != route.GetPoints().End(); node = node->next)
            ids.push_back(node->value.pointId);
        return ids;
    }

    FakeCharacters chars;
    CAiManager* manager = nullptr;
    LineMap map;
};

TEST(AiLogicTest, ContextVariablesTimersHeldRandomAndStockChoice)
{
    CAiLogicContext context;
    int32_t i = 0;
    float f = 0.0f;
    context.SetInt(7, 5);
    // A key holds one value of one type: reading it as the other type fails, and setting it as the
    // other type replaces the value.
    EXPECT_FALSE(context.GetFloat(7, &f));
    ASSERT_TRUE(context.GetInt(7, &i));
    EXPECT_EQ(i, 5);
    context.SetFloat(7, 2.5f);
    EXPECT_FALSE(context.GetInt(7, &i));
    ASSERT_TRUE(context.GetFloat(7, &f));
    EXPECT_EQ(f, 2.5f);
    // These 29 keys and key 7 fill the context's 30 places.
    for (int32_t key = 100; key < 129; ++key)
        context.SetInt(key, key);
    // The true answer does not tell that the value was stored; only the read after it shows the
    // drop.
    EXPECT_TRUE(context.SetInt(200, 1));  // the 31st key: dropped
    EXPECT_FALSE(context.GetInt(200, &i));
    // A full context still takes new values for keys it already has.
    context.SetInt(128, 9);
    ASSERT_TRUE(context.GetInt(128, &i));
    EXPECT_EQ(i, 9);

    const float held = context.GetHeldRandom(0.0f, 10.0f);
    // The same range gives back the held number; a different range draws a new one.
    EXPECT_EQ(context.GetHeldRandom(0.0f, 10.0f), held);
    const float other = context.GetHeldRandom(20.0f, 30.0f);
    EXPECT_GE(other, 20.0f);
    EXPECT_LE(other, 30.0f);

    context.StartTimer(2);
    context.AdvanceTimer(2, 0.5f);
    // Timer 1 was never started, so advancing it leaves it at 0.
    context.AdvanceTimer(1, 0.5f);
    EXPECT_EQ(context.GetTimer(2), 0.5f);
    EXPECT_EQ(context.GetTimer(1), 0.0f);

    EXPECT_EQ(context.ChooseByStock(1, 2, 3), -1);  // no stock counter
    // Only two of the items are in stock. Choice 2 must then never come up, and choice 1 must come
    // up more often than choice 3; if the odds follow the stock of 2 to 1, 300 draws give about
    // 200 against 100.
    SetAiStockCounter([](int32_t item) { return item == 4802 ? 2 : item == 4800 ? 1 : 0; });
    int seen[4] = {};
    for (int n = 0; n < 300; ++n) {
        // Drops the cached choice; without this the first draw would be repeated 300 times.
        context.ResetChoice();
        const int32_t choice = context.ChooseByStock(1, 2, 3);
        // Stops before a choice of -1 could index the tally below.
        ASSERT_GE(choice, 1);
        ++seen[choice];
        EXPECT_EQ(context.ChooseByStock(1, 2, 3), choice);  // cached
    }
    EXPECT_EQ(seen[2], 0);
    EXPECT_GT(seen[1], seen[3]);
    // The counter is global and would stay installed for the tests that follow.
    SetAiStockCounter(nullptr);
}

TEST(AiLogicTest, BindDrawsThePerceptionOffsetsAndIntRangesNeverOverflow)
{
    // The values are random, so the bounds are tried many times over.
    for (int n = 0; n < 200; ++n) {
        CAiPerception perception;
        CAiLogicContext context;
        CAiLogicRunner runner;
        runner.Bind(&perception, &context, nullptr, 1);
        EXPECT_EQ(context.GetRunner(), &runner);
        EXPECT_GE(perception.GetOffset(0), 0.3f);
        EXPECT_LE(perception.GetOffset(0), 1.3f);
        EXPECT_GE(perception.GetOffset(1), -1.0f);
        EXPECT_LE(perception.GetOffset(1), 1.0f);
        const int32_t v = AiRandomIntRange(-5, 5);
        EXPECT_GE(v, -5);
        EXPECT_LE(v, 5);
        EXPECT_EQ(AiRandomIntRange(3, 3), 3);
        // The span is 4294967295, the largest that fits 32 unsigned bits. INT32_MIN is the one
        // value outside the range, so the lower bound is the only check needed.
        const int32_t wide = AiRandomIntRange(INT32_MIN + 1, INT32_MAX);
        EXPECT_GE(wide, INT32_MIN + 1);
        AiRandomIntRange(INT32_MIN, INT32_MAX);  // the span wraps to 0: the raw draw
    }
}

TEST_F(AiWalkTest, RoutesFromRows)
{
    CAiActorBrain* brain = Walker(chars.Add(0, 1));
    ASSERT_NE(brain, nullptr);
    CAiWalkRoute& route = brain->GetRoute();
    EXPECT_FALSE(route.SetRoute(0));
    EXPECT_FALSE(route.SetRoute(-3));
    EXPECT_FALSE(route.SetRoute(5));  // no such row
    // A first id of -1 means a route without points, even though a valid id follows it.
    auto row = RouteRow(0, {-1, 4});
    EXPECT_FALSE(route.SetRouteFromRow(row.data(), static_cast<uint32_t>(row.size())));
    // Mode 1 walks there and back without repeating the turning point: 4 ids make 2 * 4 - 1 = 7
    // points.
    row = RouteRow(1, {10, 11, 12, 13});
    EXPECT_TRUE(route.SetRouteFromRow(row.data(), static_cast<uint32_t>(row.size())));
    EXPECT_EQ(Ids(route), (std::vector<int32_t>{10, 11, 12, 13, 12, 11, 10}));

    CAiActorBrain* single = Walker(chars.Add(0, 2));
    // By the same count a single id stays a single point: 2 * 1 - 1 = 1.
    row = RouteRow(1, {10});
    EXPECT_TRUE(single->GetRoute().SetRouteFromRow(row.data(), static_cast<uint32_t>(row.size())));
    EXPECT_EQ(Ids(single->GetRoute()), (std::vector<int32_t>{10}));

    // Twenty points there and back make 39; the pool keeps the first 32.
    CAiActorBrain* longRoute = Walker(chars.Add(0, 3));
    std::vector<int32_t> twenty;
    for (int32_t i = 1; i <= 20; ++i)
        twenty.push_back(i);
    row = RouteRow(1, twenty);
    EXPECT_TRUE(longRoute->GetRoute().SetRouteFromRow(row.data(), static_cast<uint32_t>(row.size())));
    EXPECT_EQ(longRoute->GetRoute().GetPoints().GetCount(), 32u);

    // Rows come from the walk-route table too.
    CParamWriter table;
    table.AddRow(5, RouteRow(0, {2, 3}));
    WriteTable("WalkRouteParam.param", table);
    // SetRoute looks its rows up in the table loaded into slot 54. Row 5, refused at the start of
    // this test, is found from here on.
    ASSERT_TRUE(Params().LoadTable(GameHeap(), 54, "game:/WalkRouteParam.param"));
    CAiActorBrain* fromTable = Walker(chars.Add(0, 4));
    EXPECT_TRUE(fromTable->GetRoute().SetRoute(5));
    EXPECT_EQ(Ids(fromTable->GetRoute()), (std::vector<int32_t>{2, 3}));
}

TEST_F(AiWalkTest, NobodyWalksUntilTheGraphIsBuiltThenCatsGoPointByPoint)
{
    CActor* cat = chars.Add(0, 1);
    CAiActorBrain* brain = Walker(cat);
    // An activity row carries its own short route: four place ids from byte 96, with -1 for the
    // unused ones, and at byte 94 the loop setting that the route takes over.
    std::vector<uint8_t> activity(120, 0);
    StoreLe32(activity.data() + 116, static_cast<uint32_t>(-1));
    StoreLe32(activity.data() + 96, 2);
    StoreLe32(activity.data() + 100, 3);
    StoreLe32(activity.data() + 104, static_cast<uint32_t>(-1));
    StoreLe32(activity.data() + 108, static_cast<uint32_t>(-1));
    activity[94] = 1;
    SetUpWalkRoute(*brain, CParamRowView{activity.data(), static_cast<uint32_t>(activity.size())});
    ASSERT_TRUE(brain->IsRouteEnabled());
    EXPECT_EQ(brain->GetRoute().loop, 1);

    manager->BeginMode(CAiManager::kModeMapArea);
    // The route is enabled and the mode has begun, so the missing graph is the only thing that
    // holds the cat back.
    AiManagerUpdate(manager, 0.1f);
    EXPECT_EQ(chars.Of(cat).commands, 0);  // no graph has been made

    BuildGraph();
    ASSERT_TRUE(g_routeGraph->IsBuilt());
    AiManagerUpdate(manager, 0.1f);
    EXPECT_EQ(chars.Of(cat).actionCode, kAiActionWalk);
    EXPECT_NEAR(chars.Of(cat).targetHeading, 0.0f, 1e-5f);  // up the z axis
    EXPECT_EQ(brain->GetFollower().GetStatus(), CAiPathFollower::kStatusOnTheWay);

    // Walk the cat: it reaches place 2, then heads on to place 3.
    auto& c = chars.Of(cat);
    // Frame by frame: the node is entered, the place reached, the route moves on.
    c.position[2] = 9.5f;
    AiManagerUpdate(manager, 0.1f);
    AiManagerUpdate(manager, 0.1f);
    EXPECT_EQ(brain->GetFollower().GetStatus(), CAiPathFollower::kStatusArrived);
    // Arriving and moving on take separate updates: the status is still arrived after the one
    // before, and this one selects place 3.
    AiManagerUpdate(manager, 0.1f);
    EXPECT_EQ(brain->GetRoute().GetCurrent()->pointId, 3);
    // In place 3's goal node but 1.5 away: 20 and steering at the place.
    c.position[2] = 20.0f;
    AiManagerUpdate(manager, 0.1f);
    AiManagerUpdate(manager, 0.1f);
    EXPECT_EQ(brain->GetFollower().GetStatus(), CAiPathFollower::kStatusInGoalNode);
    EXPECT_EQ(c.actionCode, kAiActionWalk);
    // Now 0.9 from place 3, which counts as arrived, while the 1.5 before did not.
    c.position[2] = 20.6f;
    AiManagerUpdate(manager, 0.1f);
    EXPECT_EQ(brain->GetFollower().GetStatus(), CAiPathFollower::kStatusArrived);
    // The loop starts over at the first point with its state reset.
    AiManagerUpdate(manager, 0.1f);
    ASSERT_NE(brain->GetRoute().GetCurrent(), nullptr);
    EXPECT_EQ(brain->GetRoute().GetCurrent()->pointId, 2);

    // Suspended, the cat stands and keeps its point; resumed, it goes on.
    manager->SuspendCharacterAi(1);
    EXPECT_EQ(c.actionCode, kAiActionStand);
    const int commands = c.commands;
    AiManagerUpdate(manager, 0.1f);
    EXPECT_EQ(c.commands, commands);
    manager->ResumeCharacterAi(1);
    AiManagerUpdate(manager, 0.1f);
    EXPECT_EQ(brain->GetRoute().GetCurrent()->pointId, 2);
    EXPECT_EQ(c.actionCode, kAiActionWalk);
}

// Three brains that must not walk: one without a route, one whose character is being carried and
// one whose character is gone. The last two do have an enabled route, so only the state of their
// character can stop them.
TEST_F(AiWalkTest, BrainsWithoutRouteOrCharacterOnlyEmptyTheirMailbox)
{
    CActor* idle = chars.Add(0, 1);
    CActor* carried = chars.Add(0, 2);
    CActor* gone = chars.Add(0, 3);
    ASSERT_NE(Walker(idle), nullptr);
    CAiActorBrain* carriedBrain = Walker(carried);
    CAiActorBrain* goneBrain = Walker(gone);
    auto row = RouteRow(0, {2});
    for (CAiActorBrain* brain : {carriedBrain, goneBrain}) {
        brain->GetRoute().SetRouteFromRow(row.data(), static_cast<uint32_t>(row.size()));
        brain->SetRouteEnabled(true);
        // Rewinding makes the first point current; each test that sets a route by hand does so
        // before its first update.
        brain->GetRoute().Rewind();
    }
    chars.Of(carried).carried = true;
    chars.Of(gone).gone = true;
    BuildGraph();
    manager->BeginMode(CAiManager::kModeMapArea);
    CAiMessage message;
    auto mailboxOf = [&](CActor* actor) {
        return manager->ResolveAgent(manager->FindAgentByKey(chars.Of(actor).handle))->GetMailbox();
    };
    CAiMailbox* idleBox = mailboxOf(idle);
    CAiMailbox* carriedBox = mailboxOf(carried);
    idleBox->Post(message);
    carriedBox->Post(message);
    AiManagerUpdate(manager, 0.1f);
    // The two idle cases differ: the brain without a route empties its mailbox, while the carried
    // one's message stays waiting.
    EXPECT_EQ(idleBox->GetCount(), 0u);
    EXPECT_EQ(carriedBox->GetCount(), 1u);
    EXPECT_EQ(chars.Of(idle).commands + chars.Of(carried).commands + chars.Of(gone).commands, 0);
    // The brain outlives its character and answers null for it, so callers have to check.
    EXPECT_EQ(goneBrain->GetCharacter(), nullptr);
}

TEST_F(AiWalkTest, AStuckCatProbesAfterThreeSecondsAndWalksAgain)
{
    // This status turns the stuck check on for the character; the other walking tests add theirs
    // with status 0.
    CActor* cat = chars.Add(kAiStatusStuckTest, 1);
    CAiActorBrain* brain = Walker(cat);
    auto row = RouteRow(0, {3});
    brain->GetRoute().SetRouteFromRow(row.data(), static_cast<uint32_t>(row.size()));
    brain->SetRouteEnabled(true);
    brain->GetRoute().Rewind();
    BuildGraph();
    manager->BeginMode(CAiManager::kModeMapArea);
    // Six steps of 0.25 make 1.5 seconds without movement, enough to be found stuck. The quarter
    // steps add up exactly in floating point, so the counts here do not hang on rounding.
    for (int frame = 0; frame < 6; ++frame)
        AiManagerUpdate(manager, 0.25f);  // the cat does not move
    EXPECT_NE(brain->GetFlags() & CAiActorBrain::kFlagStuck, 0u);
    EXPECT_EQ(chars.Of(cat).actionCode, kAiActionStand);
    for (int frame = 0; frame < 11; ++frame)
        AiManagerUpdate(manager, 0.25f);
    EXPECT_NE(brain->GetFlags() & CAiActorBrain::kFlagStuck, 0u);  // 2.75 s: not yet
    // 3.25 seconds since the cat was found stuck, past the three it waits before probing.
    AiManagerUpdate(manager, 0.5f);
    EXPECT_EQ(brain->GetFlags(), 0u);  // no map geometry: the probe is clear
    EXPECT_EQ(chars.Of(cat).actionCode, kAiActionWalk);
}

// Cats at their posts beyond the character manager's update distance stand
// still because nobody moves them; once updated they walk at once.
TEST_F(AiWalkTest, ACatLeftOutOfTheCharacterUpdatesIsNeverFoundStuck)
{
    CActor* cat = chars.Add(kAiStatusStuckTest, 1);
    chars.Of(cat).leftOut = true;
    CAiActorBrain* brain = Walker(cat);
    auto row = RouteRow(0, {3});
    brain->GetRoute().SetRouteFromRow(row.data(), static_cast<uint32_t>(row.size()));
    brain->SetRouteEnabled(true);
    brain->GetRoute().Rewind();
    BuildGraph();
    manager->BeginMode(CAiManager::kModeMapArea);
    // Ten seconds without movement, many times what an updated cat needs to be found stuck.
    for (int frame = 0; frame < 40; ++frame)
        AiManagerUpdate(manager, 0.25f);
    EXPECT_EQ(brain->GetFlags(), 0u);
    EXPECT_EQ(chars.Of(cat).actionCode, kAiActionWalk);
    // Updated again but still not moving: a full window later it is stuck.
    chars.Of(cat).leftOut = false;
    // One second is still too short; the two further steps below reach 1.5 seconds. The time spent
    // left out therefore does not count towards the window.
    for (int frame = 0; frame < 4; ++frame)
        AiManagerUpdate(manager, 0.25f);
    EXPECT_EQ(brain->GetFlags(), 0u);
    for (int frame = 0; frame < 2; ++frame)
        AiManagerUpdate(manager, 0.25f);
    EXPECT_NE(brain->GetFlags() & CAiActorBrain::kFlagStuck, 0u);
}

TEST_F(AiWalkTest, SteeringHeadingsAndDetours)
{
    CActor* walker = chars.Add(0, 1);
    CAiSteering steering;
    steering.SetCharacter(walker);
    auto& w = chars.Of(walker);

    // A target practically on the walker gives no direction to head in, so no command is sent.
    steering.Steer(Vector4{0, 0, 1e-4f, 1});
    EXPECT_EQ(w.commands, 0);

    // 0.01 radians is about 0.57 degrees. The 9.0 is a marker no steering would produce: it
    // survives, which shows that the walker goes on walking without its heading being rewritten.
    w.heading = 0.01f;  // within 1.5 degrees of straight ahead
    w.targetHeading = 9.0f;
    steering.Steer(Vector4{0, 0, 5, 1});
    EXPECT_EQ(w.actionCode, kAiActionWalk);
    EXPECT_EQ(w.targetHeading, 9.0f);
    // One radian off is far outside the tolerance, so the heading to the target, 0, is written.
    w.heading = 1.0f;
    steering.Steer(Vector4{0, 0, 5, 1});
    EXPECT_NEAR(w.targetHeading, 0.0f, 1e-6f);

    // A blocker behind on the probe's start is ignored.
    CActor* behind = chars.Add(0, 2);
    chars.Of(behind).position[2] = -0.3f;
    float detour = 0.0f;
    EXPECT_FALSE(steering.FindDetour(0.0f, &detour));
    // The one behind is gathered as a blocker all the same; it is left out only when the detour is
    // worked out.
    EXPECT_EQ(steering.GetBlockerCount(), 1u);

    // Of two blockers ahead the nearer in x and z decides, whatever its height.
    CActor* nearer = chars.Add(0, 3);
    chars.Of(nearer).position[2] = 0.8f;
    chars.Of(nearer).position[1] = 0.6f;
    CActor* further = chars.Add(0, 4);
    chars.Of(further).position[2] = 1.2f;
    // Takes the first blocker out, so that only the two ahead compete.
    chars.Of(behind).gone = true;
    int32_t blocker = -1;
    ASSERT_TRUE(steering.FindDetour(0.0f, &detour, &blocker));
    EXPECT_EQ(blocker, chars.Of(nearer).handle);
    // Passed on the -x side: side = (-dir.z, 0, dir.x) * (0.3 + 0.3 + 0.3).
    EXPECT_NEAR(detour, std::atan2(-0.9f, 0.8f), 1e-5f);

    // A detour point within 0.3 of the walker is refused.
    chars.Of(further).gone = true;
    auto& n = chars.Of(nearer);
    n.position[1] = 0.0f;
    n.position[0] = 0.85f;
    n.position[2] = 0.05f;
    n.radius = 0.1f;
    w.radius = 0.0f;
    EXPECT_FALSE(steering.FindDetour(0.0f, &detour));
}

TEST_F(AiWalkTest, AreaActionsTurnWaitTurnBackAndCoolDown)
{
    // Sixteen codes make a full turn of 22.5 degrees each, counted towards negative angles: code 4
    // is -90 degrees, code 12 is -270 and so comes out as +90, and 16 is back at 0.
    EXPECT_EQ(DirectionCodeToAngle(0), 0.0f);
    EXPECT_EQ(DirectionCodeToAngle(16), 0.0f);
    EXPECT_NEAR(DirectionCodeToAngle(4), -kPi / 2, 1e-6f);
    EXPECT_NEAR(DirectionCodeToAngle(12), kPi / 2, 1e-6f);

    CParamWriter table;
    // Both rows face direction code 12 and wait 2 seconds; they differ in the chance to start, 0
    // percent for row 1 and 100 for row 2. With these two extremes the result does not depend on
    // the random draw.
    table.AddRow(1, CParamRowBuilder(12).S32(0, 12).F32(4, 2.0f).F32(8, 0.0f).Bytes());
    table.AddRow(2, CParamRowBuilder(12).S32(0, 12).F32(4, 2.0f).F32(8, 100.0f).Bytes());
    WriteTable("AreaActionParam.param", table);
    ASSERT_TRUE(Params().LoadTable(GameHeap(), 69, "game:/AreaActionParam.param"));

    CActor* cat = chars.Add(0, 1);
    auto& c = chars.Of(cat);
    CAiAreaAction action;
    for (int n = 0; n < 50; ++n) {
        EXPECT_FALSE(action.CanStart(1));
        EXPECT_TRUE(action.CanStart(2));
    }
    EXPECT_FALSE(action.CanStart(3));
    ASSERT_TRUE(action.Start(2, cat));
    EXPECT_EQ(action.GetState(), 1);
    // Update only moves the state on; the commands reach the character through WriteOutput, so the
    // two are called in turn.
    action.WriteOutput(cat);
    EXPECT_EQ(c.actionCode, kAiActionTurn);
    EXPECT_NEAR(c.targetHeading, kPi / 2, 1e-6f);
    // The fake does not turn by itself. The action leaves state 1 once the heading has reached its
    // target.
    c.heading = kPi / 2;
    action.Update(cat, 0.1f);
    EXPECT_EQ(action.GetState(), 2);
    action.WriteOutput(cat);
    EXPECT_EQ(c.actionCode, kAiActionStand);
    action.Update(cat, 2.0f);
    EXPECT_EQ(action.GetState(), 3);
    action.WriteOutput(cat);
    // After the wait the target is the heading from before the action, not the direction from the
    // row.
    EXPECT_EQ(c.targetHeading, 0.0f);
    c.heading = 0.0f;
    action.Update(cat, 0.1f);
    EXPECT_EQ(action.GetState(), 4);
    // State 4 is the cool-down: the action counts as over, yet even a row with a chance of 100
    // percent cannot start.
    EXPECT_FALSE(action.IsActive());
    EXPECT_FALSE(action.CanStart(2));
    // 4.9 seconds are not enough and the 0.2 after them make 5.1, so the cool-down ends between
    // the two.
    action.Update(cat, 4.9f);
    EXPECT_EQ(action.GetState(), 4);
    action.Update(cat, 0.2f);
    EXPECT_EQ(action.GetState(), 0);
}

// Of the group's commands, 1 clears the area filter, 2 adds the key from its argument block and 3
// rebuilds the graph.
TEST_F(AiWalkTest, VillageGroup51EnablesOneIdAndRebuildsThroughTheFacade)
{
    uint32_t count = 0;
    const EventCommandGroup* groups = VillageActionGroups(&count);
    CEventCommandRegistry registry(groups, count);
    registry.Build();
    const CEventCommandTable* table = registry.GetTable(51);
    ASSERT_NE(table, nullptr);
    // The argument is a little-endian 32-bit number, here the id that the map's nodes share.
    uint8_t key[4];
    StoreLe32(key, 7);
    const EvdArgs none{};
    EvdArgs keyArgs;
    keyArgs.data = key;
    keyArgs.size = 4;

    table->Get(3)(nullptr, none, nullptr);  // no facade yet: nothing
    EXPECT_FALSE(g_routeGraph->IsBuilt());
    CAiFacade::Create();
    table->Get(1)(nullptr, none, nullptr);
    table->Get(2)(nullptr, keyArgs, nullptr);
    table->Get(2)(nullptr, keyArgs, nullptr);
    table->Get(2)(nullptr, none, nullptr);  // no argument block: nothing
    table->Get(3)(nullptr, none, nullptr);
    EXPECT_TRUE(g_routeGraph->IsBuilt());
    // Place 2 is at z 10, the centre of the second node, which has index 1.
    EXPECT_EQ(g_routeGraph->FindNearestNodeToPlace(2), 1);
    CAiFacade::Get()->IgnorePair(1.0f, 2.0f);
    CAiFacade::Get()->Ignore();
    // Clearing alone changes nothing until the rebuild. With no key in the filter no node is taken
    // in, so the place has no nearest node.
    table->Get(1)(nullptr, none, nullptr);
    table->Get(3)(nullptr, none, nullptr);
    EXPECT_EQ(g_routeGraph->FindNearestNodeToPlace(2), -1);
    registry.Release();
}

// A cat stuck before something just ahead of it, after its recovery probe.
uint32_t FlagsAfterProbe(CAiManager* manager, FakeCharacters& chars, int32_t ownerId)
{
    CMapHitWorld::Create();
    CHitCapsule shapes[3];
    // The first two spheres are about 141 units away in opposite corners. Only the third can meet
    // the probe: it reaches from z 0.3 to 1.3, at heights of 1 to 2.
    shapes[0].SetSphere(Vector4{-100, 0, -100, 1}, 0, 1.0f);
    shapes[1].SetSphere(Vector4{100, 0, 100, 1}, 0, 1.0f);
    shapes[2].SetSphere(Vector4{0, 1.5f, 0.8f, 1}, 0, 0.5f);
    g_mapHitWorld->AddStatic(&shapes[0], 6, 0x1407, -1);
    g_mapHitWorld->AddStatic(&shapes[1], 6, 0x1407, -1);
    g_mapHitWorld->AddStatic(&shapes[2], 6, 0x1407, ownerId);
    g_mapHitWorld->Build(8, 8);

    CActor* cat = chars.Add(kAiStatusStuckTest, 1);
    CAiActorBrain* brain = manager->ResolveAgent(manager->RegisterAgent(-1, cat, 1, 0))->GetActorBrain();
    // Filling with 0xFF makes all the ids -1; then the mode is set to 0 and the first id to place
    // 2.
    std::vector<uint8_t> row(96, 0xFF);
    StoreLe16(row.data(), 0);
    StoreLe32(row.data() + 16, 2);
    brain->GetRoute().SetRouteFromRow(row.data(), static_cast<uint32_t>(row.size()));
    brain->SetRouteEnabled(true);
    brain->GetRoute().Rewind();
    manager->BeginMode(CAiManager::kModeMapArea);
    // Five seconds cover about 1.5 until the cat is found stuck and 3 until the probe. The rest is
    // too short for it to be found stuck again, so a clear probe still reads as 0.
    for (int frame = 0; frame < 20; ++frame)
        AiManagerUpdate(manager, 0.25f);
    // The flags are read before the agents, and the brain with them, are removed.
    const uint32_t flags = brain->GetFlags();
    manager->RemoveAllAgents();
    // The caller runs this twice on the same characters; the first cat must not stand in the way
    // of the second.
    chars.Of(cat).gone = true;
    CMapHitWorld::Destroy();
    return flags;
}

TEST_F(AiWalkTest, AProbeIntoMapGeometryIsStuckForGoodButCharactersNeverBlock)
{
    // One graph serves both runs. They use the same shapes and differ only in the owner id given
    // to the near sphere, so that id alone decides the outcome.
    BuildGraph();
    EXPECT_EQ(FlagsAfterProbe(manager, chars, 0x01000005),
              CAiActorBrain::kFlagStuck | CAiActorBrain::kFlagStuckForGood);
    EXPECT_EQ(FlagsAfterProbe(manager, chars, 0x02000001), 0u);  // a character's body
}

}  // namespace
