/*
 * Builds course zones from small text maps and checks what they do to the four racers as they
 * stand in, beside or just before them. A map's type-12 points are sorted by kind into the lists
 * Kind0 to Kind3; a zone update then compares racer positions with them, sets or clears race
 * flags, runs timed effects and warns the brains of computer racers. The tests place racers by
 * writing position[0] and step time by hand, so flags and timers carry over from one step to the
 * next.
 */
#include "minigame/race/RaceZones.h"

#include "RaceTestFixture.h"
#include "minigame/race/RaceCourseFrame.h"
#include "foundation/memory/HeapAlloc.h"
#include "minigame/race/RaceAiBrain.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class RaceZonesTest : public RaceTestFixture
{
protected:
    void SetUp() override
    {
        RaceTestFixture::SetUp();
        InstallRaceCourseFrame();
        CreateRaceCourseFrame();
        // Build measures zones against the track's band, so the course frame stands before any
        // zones are built; TearDown goes the other way round.
        ASSERT_TRUE(CreateRaceCourseZones());
    }
    void TearDown() override
    {
        DestroyRaceCourseZones();
        DestroyRaceCourseFrame();
        RaceTestFixture::TearDown();
    }

    // A type-12 point: x and z of its centre, size along x and z, kind and
    // the two override bytes.
    static std::string Zone(const char* name, float x, float z, float length, float width, int kind, int rule = 0,
                            int side = 0, int shape = 4)
    {
        char line[200];
        std::snprintf(line, sizeof line,
                      "point %s type=12 shape=%d pos=%g,0,%g shapedata=%g,%g,1 data=u8:%d,u8:%d,u8:%d\n", name, shape,
                      x, z, length, width, kind, rule, side);
        return line;
    }

    void Step(float dt = 1.0f / 30) { g_raceProgress->UpdateZones(dt); }
};

TEST_F(RaceZonesTest, OnlyBoxZonesCountAndAFullListDropsTheRest)
{
    std::string source = Zone("round", 70, 0, 2, 2, 1, 0, 0, 2);
    for (int i = 0; i < 17; ++i)
        source += Zone(("z" + std::to_string(i)).c_str(), 70.0f + float(i), 0, 1, 1, 0);
    source += Zone("other", 90, 0, 2, 2, 7);
    ASSERT_TRUE(g_raceCourseZones->Build(MakeMap(source)));
    EXPECT_EQ(g_raceCourseZones->Kind0().Count(), 16u);
    // The 17 kind-0 boxes stand at x 70 to 86 and the list holds 16, so the last one kept is z15
    // at 85 and the one at 86 is dropped.
    EXPECT_FLOAT_EQ(g_raceCourseZones->Kind0()[15].position.x, 85.0f);
    EXPECT_EQ(g_raceCourseZones->Kind0()[15].index, 15);
    EXPECT_EQ(g_raceCourseZones->Kind1().Count(), 0u);
    EXPECT_FALSE(g_raceCourseZones->Build(nullptr));
}

TEST_F(RaceZonesTest, PassRuleAndSideComeFromTheTrackBandOrTheData)
{
    struct Case
    {
        float z, width;
        int rule, side;
        uint8_t passRule, sideOut;
    };
    // The band is z -2..2; 0.2 of slack on each edge.
    const Case cases[] = {
        {0.0f, 3.6f, 0, 0, 3, 1},  {0.0f, 3.5f, 0, 0, 0, 0}, {1.5f, 1.0f, 0, 0, 0, 1},
        {-1.5f, 1.0f, 0, 0, 0, 2}, {0.0f, 1.0f, 2, 1, 2, 1}, {0.0f, 1.0f, 1, 2, 3, 2},
    };
    // At z 0 a width of 3.6 reaches from -1.8 to 1.8 and touches both slackened edges, giving rule
    // 3; 3.5 ends at 1.75 and touches neither. At z 1.5 a width of 1 touches the upper edge alone,
    // side 1. In the last two rows the data decides: rule 2 stays 2, while rule 1 becomes 3.
    for (const Case& c : cases) {
        ASSERT_TRUE(g_raceCourseZones->Build(MakeMap(Zone("z", 80, c.z, 4, c.width, 2, c.rule, c.side))));
        ASSERT_EQ(g_raceCourseZones->Kind2().Count(), 1u);
        const RaceZone& zone = g_raceCourseZones->Kind2()[0];
        EXPECT_EQ(zone.passRule, c.passRule) << "z " << c.z << " width " << c.width;
        EXPECT_EQ(zone.side, c.sideOut) << "z " << c.z << " width " << c.width;
        EXPECT_FLOAT_EQ(zone.halfLength, 2.0f);
    }
}

TEST_F(RaceZonesTest, AKindZeroZoneHoldsFlagOneOnlyWhileTheRacerIsInsideIt)
{
    ASSERT_TRUE(g_raceCourseZones->Build(MakeMap(Zone("a", 70, 0, 4, 4, 0) + Zone("b", 80, 0, 4, 4, 0))));
    // Inside b (78 to 82) but outside a (68 to 72): one zone of the kind is enough, and the other
    // must not clear the flag again.
    Racer(1).position[0] = 80.0f;
    Step();
    EXPECT_TRUE(Racer(1).HasRaceFlag(kRaceFlagBit1));
    Racer(1).position[0] = 75.0f;
    Step();
    EXPECT_FALSE(Racer(1).HasRaceFlag(kRaceFlagBit1));

    // Without kind-0 zones the flag keeps its value.
    ASSERT_TRUE(g_raceCourseZones->Build(MakeMap()));
    Racer(1).raceFlags |= kRaceFlagBit1;
    Step();
    EXPECT_TRUE(Racer(1).HasRaceFlag(kRaceFlagBit1));
}

TEST_F(RaceZonesTest, KindsOneAndTwoFlagWhileInside)
{
    ASSERT_TRUE(g_raceCourseZones->Build(MakeMap(Zone("one", 70, 0, 4, 4, 1) + Zone("two", 90, 0, 4, 4, 2))));
    Racer(2).position[0] = 70.0f;
    Racer(3).position[0] = 90.0f;
    Step();
    EXPECT_TRUE(Racer(2).HasRaceFlag(kRaceFlag2));
    EXPECT_FALSE(Racer(2).HasRaceFlag(kRaceFlag40));
    EXPECT_TRUE(Racer(3).HasRaceFlag(kRaceFlag40));
    Racer(2).position[0] = 80.0f;
    Step();
    EXPECT_FALSE(Racer(2).HasRaceFlag(kRaceFlag2));
    // The racers ahead: racer 3 leads the three others.
    EXPECT_EQ(Racer(3).scoreWeight, 0);
    // Racers 2 at 80 and 3 at 90 are ahead of racer 0; racer 1, still at the start, is not.
    EXPECT_EQ(Racer(0).scoreWeight, 2);
}

TEST_F(RaceZonesTest, AKindThreeEffectLastsItsDurationThenCoolsDown)
{
    // Racer row 2030: duration 3 s (byte 104), cool-down 2 s (byte 0).
    ASSERT_TRUE(g_raceCourseZones->Build(MakeMap(Zone("three", 70, 0, 4, 4, 3))));
    Racer(1).position[0] = 70.0f;
    Step(0.5f);
    ASSERT_TRUE(Racer(1).HasRaceFlag(kRaceFlag80));
    // The first step took the effect; five more make 2.5 s of the 3, and the step after them ends
    // it.
    for (int i = 0; i < 5; ++i)
        Step(0.5f);
    EXPECT_TRUE(Racer(1).HasRaceFlag(kRaceFlag80));
    Step(0.5f);
    EXPECT_FALSE(Racer(1).HasRaceFlag(kRaceFlag80));
    // Still inside, the zone does not take during the cool-down.
    for (int i = 0; i < 3; ++i) {
        Step(0.5f);
        EXPECT_FALSE(Racer(1).HasRaceFlag(kRaceFlag80)) << i;
    }
    // The fourth step completes the 2 s of cool-down, and by the fifth the zone has taken the
    // racer again.
    Step(0.5f);
    Step(0.5f);
    EXPECT_TRUE(Racer(1).HasRaceFlag(kRaceFlag80));
}

TEST_F(RaceZonesTest, TimersBCAndDEndTheirFlagsAtTheirLimits)
{
    ASSERT_TRUE(g_raceCourseZones->Build(MakeMap()));
    // Timer B against the racer row's byte 0 (2 s), C against byte 92 (1 s),
    // D against the racer's own race constant.
    Racer(1).raceConstant = 0.5f;
    const struct
    {
        uint16_t bit;
        float limit;
    } cases[] = {{kRaceFlag4, 2.0f}, {kRaceFlagFatigue, 1.0f}, {kRaceFlag1000, 0.5f}};
    for (const auto& c : cases) {
        if (c.bit == kRaceFlag4)
            Racer(1).StartFlag4();
        else if (c.bit == kRaceFlag1000)
            Racer(1).SetFlag1000(true);
        else
            Racer(1).raceFlags = uint16_t(Racer(1).raceFlags | c.bit);
        // A timer equal to its limit still holds the flag: 2.0 s at 0.25 a step are 8 steps with
        // it, and the ninth clears it.
        for (int i = 0; i < int(c.limit / 0.25f); ++i) {
            Step(0.25f);
            EXPECT_TRUE(Racer(1).HasRaceFlag(c.bit)) << c.bit << " " << i;
        }
        Step(0.25f);
        EXPECT_FALSE(Racer(1).HasRaceFlag(c.bit)) << c.bit;
        // A flag set again starts its timer from 0.
        if (c.bit == kRaceFlag1000) {
            // SetFlag100 sets 0x1000 along with 0x100 and zeroes the timer, so the flag lasts two
            // steps once more and goes at the third.
            Racer(1).SetFlag100(true);
            Step(0.25f);
            Step(0.25f);
            EXPECT_TRUE(Racer(1).HasRaceFlag(kRaceFlag1000));
            Step(0.25f);
            EXPECT_FALSE(Racer(1).HasRaceFlag(kRaceFlag1000));
        }
    }
}

TEST_F(RaceZonesTest, TheNextSetsMapDropsTheZonesOfTheMapThatWent)
{
    ASSERT_TRUE(g_raceCourseZones->Build(MakeMap(Zone("zero", 70, 0, 4, 4, 0) + Zone("three", 80, 0, 4, 4, 3))));
    g_raceProgress->SetPhase(15);
    g_raceProgress->BeginSetMap(MakeMap());  // not its phase: nothing
    EXPECT_EQ(g_raceCourseZones->Kind0().Count(), 1u);
    g_raceProgress->SetPhase(16);
    // Even without a new map the call in phase 16 empties the lists and moves on to 17; the old
    // zones would otherwise act on racers of the next set.
    g_raceProgress->BeginSetMap(nullptr);
    EXPECT_EQ(g_raceProgress->GetPhase(), 17);
    EXPECT_EQ(g_raceCourseZones->Kind0().Count(), 0u);
    EXPECT_EQ(g_raceCourseZones->Kind3().Count(), 0u);
    Racer(1).position[0] = 70.0f;
    Step();
    EXPECT_FALSE(Racer(1).HasRaceFlag(kRaceFlagBit1));
}

TEST_F(RaceZonesTest, RemoteRacersInASessionAreNotFlagged)
{
    AdhocLocal().multiplayerActive = true;
    ASSERT_TRUE(g_raceCourseZones->Build(MakeMap(Zone("one", 70, 0, 4, 4, 1))));
    // Both racers stand in the same zone; the network copy is passed over while a session is
    // active.
    Racer(1).flags |= kStatusNetworkCopy;
    Racer(1).position[0] = 70.0f;
    Racer(2).position[0] = 70.0f;
    Step();
    EXPECT_FALSE(Racer(1).HasRaceFlag(kRaceFlag2));
    EXPECT_TRUE(Racer(2).HasRaceFlag(kRaceFlag2));
}

// A brain that only counts the events it is sent.
class CCountingBrain : public CRaceAiBrain
{
public:
    void BindRacer(CActor*) override {}
    // Counts kind 7, the warning sent before a zone's front edge, and ignores other events.
    void OnEvent(int32_t kind) override { events += kind == 7 ? 1 : 0; }
    int32_t events = 0;
};

TEST_F(RaceZonesTest, BrainsAreWarnedEachFrameJustBeforeAFrontEdgeButNotTheLocalOrRemoteOnes)
{
    ASSERT_TRUE(g_raceCourseZones->Build(MakeMap(Zone("mud", 70, 0, 4, 4, 1))));
    ASSERT_TRUE(CRaceAiBrainManager::Create());
    CRaceAiBrainSlot slots[4];
    CCountingBrain* brains[4];
    for (int32_t n = 0; n < 4; ++n) {
        brains[n] = NewInHeap<CCountingBrain>(kHeapGameResource);
        slots[n].AdoptBrain(brains[n]);
        slots[n].Bind(nullptr, n);
        ASSERT_TRUE(g_raceAiBrainManager->AddSlot(&slots[n]));
    }
    // The front edge is at x 68: the local racer and a remote one stand in
    // the window as well as racer 2; racer 3 is a unit before it.
    Racer(1).flags |= kStatusNetworkCopy;
    for (int32_t n : {0, 1, 2})
        Racer(n).position[0] = 67.7f;
    Racer(3).position[0] = 67.0f;
    // Two updates give two warnings: the event repeats while the racer stays 0.3 before the edge.
    // One unit, as for racer 3, is too far.
    g_raceCourseZones->Update(1.0f / 30);
    g_raceCourseZones->Update(1.0f / 30);
    EXPECT_EQ(brains[0]->events, 0);
    EXPECT_EQ(brains[1]->events, 0);
    EXPECT_EQ(brains[2]->events, 2);
    EXPECT_EQ(brains[3]->events, 0);
    // On the edge itself the window is over.
    Racer(2).position[0] = 68.0f;
    g_raceCourseZones->Update(1.0f / 30);
    EXPECT_EQ(brains[2]->events, 2);
    CRaceAiBrainManager::Destroy();
}

TEST_F(RaceZonesTest, QueriesFindZonesByTheirFrontEdgeWithinTheReach)
{
    ASSERT_TRUE(g_raceCourseZones->Build(MakeMap(Zone("near", 71, 0, 2, 4, 0) + Zone("long", 80, 0, 10, 4, 1))));
    CRaceCourseZones::Kind0List zeros;
    // Front edge at 70: found from 68.1 to 71.9.
    EXPECT_TRUE(g_raceCourseZones->FindKind0(&zeros, 68.5f));
    EXPECT_TRUE(g_raceCourseZones->FindKind0(&zeros, 71.5f));
    EXPECT_FALSE(g_raceCourseZones->FindKind0(&zeros, 72.5f));
    // A query that finds nothing leaves the list empty and does not keep the earlier match.
    EXPECT_EQ(zeros.Count(), 0u);
    CRaceCourseZones::Kind1List ones;
    // The long zone runs from 75 to 85. 84 is 9 past its front edge and still found, 88 is 13 past
    // and is not.
    EXPECT_TRUE(g_raceCourseZones->FindKind1(&ones, 84.0f));
    EXPECT_FALSE(g_raceCourseZones->FindKind1(&ones, 88.0f));
    EXPECT_TRUE(CRaceCourseZones::IsPast(g_raceCourseZones->Kind1()[0], 85.5f));
    // Width 4 about z 0 gives -2 to 2, with the edge itself inside.
    EXPECT_TRUE(CRaceCourseZones::IsInWidth(g_raceCourseZones->Kind1()[0], -2.0f));
    EXPECT_FALSE(CRaceCourseZones::IsInWidth(g_raceCourseZones->Kind1()[0], 2.1f));
}

}  // namespace
