/*
 * Checks the small character parts at two levels: the reaction meter and mood cycle are built
 * directly and stepped by hand, while the hit suspend and gravity gate are reached through the
 * components of a spawned villager. The sensor part has its own fixture, which supplies a model
 * matrix and a hit world so that registration, masks and sweeping can be read from the real shape.
 * Time enters only through the update calls of the tests, so the expected values follow from the
 * steps written in each one.
 */
#include "chr/parts/PartsTestSupport.h"

#include "chr/actor/KindDataHolder.h"
#include "chr/kinds/CharacterController.h"
#include "chr/parts/MinorParts.h"
#include "chr/parts/SensorPart.h"
#include "gamedata/GameData.h"
#include "graphics/GameModel.h"
#include "world/HitWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using chrtest::PartsTest;

TEST(ReactionMeterTest, WithoutCombatValuesItNeverFillsNorTakesAdditions)
{
    CReactionMeterPart meter;
    // Even a huge addition must leave the value at exactly 0, so a default meter can neither fill
    // nor enter a cooldown.
    meter.Add(1e30f);
    meter.Update(1.0f);
    EXPECT_EQ(meter.GetValue(), 0.0f);
    EXPECT_FALSE(meter.IsFull());
    EXPECT_FALSE(meter.IsCoolingDown());
}

TEST(ReactionMeterTest, AFullMeterEmptiesAtTheNextUpdateAndRestsForItsCooldown)
{
    // Limit 10, drain 2 per second, cooldown 1.5 seconds. Adding 4 and draining 2 × 0.5 leaves 3,
    // and adding 7 then lands exactly on 10, so reaching the limit already counts as full.
    CReactionMeterPart meter(10.0f, 2.0f, 1.5f);
    meter.Add(4.0f);
    meter.Update(0.5f);  // drains by rate × dt
    EXPECT_FLOAT_EQ(meter.GetValue(), 3.0f);
    meter.Add(7.0f);
    EXPECT_TRUE(meter.IsFull());
    // The full meter is emptied by the next update, not by the addition that filled it. From there
    // until the cooldown ends additions are dropped, which the 5 added below shows.
    meter.Update(0.1f);
    EXPECT_EQ(meter.GetValue(), 0.0f);
    EXPECT_TRUE(meter.IsCoolingDown());
    meter.Add(5.0f);
    EXPECT_EQ(meter.GetValue(), 0.0f);
    meter.Update(1.0f);
    meter.Update(1.0f);  // the rest of the cooldown, not below 0
    EXPECT_FALSE(meter.IsCoolingDown());
    meter.Add(5.0f);
    EXPECT_FLOAT_EQ(meter.GetValue(), 5.0f);
}

// Adds game data to the character fixture for the test that needs the party list. The game data is
// destroyed before the base fixture takes the rest down.
class MinorPartsTest : public PartsTest
{
protected:
    void TearDown() override
    {
        DestroyGameData();
        PartsTest::TearDown();
    }
    // The game data's evening party list: one party of the flag the last
    // mood of a level needs, held or not.
    void SetUpParties()
    {
        // One 16-byte row with the value 1 at byte 8 makes up the whole table. ClearAll then gives
        // the list a known state before a test sets how often party 0 was held.
        CParamWriter parties;
        parties.AddRow(100, CParamRowBuilder(16).U8(8, 1).Bytes());
        AttachTable(CEveningPartyList::kTableKey, parties);
        ASSERT_NE(CreateGameData(), nullptr);
        GetGameData()->GetEveningPartyList().ClearAll();
    }
    static void PartyCondition(bool on) { GetGameData()->GetEveningPartyList().SetTimesHeld(0, on ? 1 : 0); }
};

TEST_F(MinorPartsTest, TheLevelTwoSignalStepsThroughItsMoodsAndTheLastNeedsThePartyCondition)
{
    SetUpParties();
    // A failed ASSERT inside SetUpParties returns from that helper only, so the test has to stop
    // itself here before it uses the game data.
    ASSERT_FALSE(HasFatalFailure());
    for (const bool condition : {false, true}) {
        SCOPED_TRACE(condition);
        PartyCondition(condition);
        CKindDataHolder holder(GetHeap(kHeapGameResource));
        holder.SetKind(0);
        ASSERT_NE(holder.Get(), nullptr);
        CMoodCyclePart cycle(nullptr, &holder);
        std::vector<int32_t> shown;
        // The command stays set for all six updates, and each update advances one step, so no
        // release is needed between steps.
        holder.Get()->command = 0x200000;
        for (int i = 0; i < 6; ++i) {
            cycle.Update(0.0f);
            shown.push_back(CMoodCyclePart::MoodOf(cycle.GetLevel(), cycle.GetStep()));
        }
        // With the condition met, step 314 is shown before the cycle reaches 200. Without it 314
        // is skipped, 200 comes one update earlier, and the sixth update starts again at 310.
        const std::vector<int32_t> expected = condition ? std::vector<int32_t>{310, 311, 312, 313, 314, 200}
                                                        : std::vector<int32_t>{310, 311, 312, 313, 200, 310};
        EXPECT_EQ(shown, expected);
        // Two bits at once mean nothing; all four go back to level 0.
        holder.Get()->command = 0x300000;
        cycle.Update(0.0f);
        EXPECT_EQ(CMoodCyclePart::MoodOf(cycle.GetLevel(), cycle.GetStep()), expected.back());
        holder.Get()->command = 0xF00000;
        cycle.Update(0.0f);
        EXPECT_EQ(cycle.GetLevel(), 0);
    }
    // Converting a mood back to level and step needs neither owner nor kind data. Mood 323 gives
    // level 4, step 3, and the unknown 999 falls back to level 0.
    CMoodCyclePart cycle(nullptr, nullptr);
    cycle.SetFromMood(323);
    EXPECT_EQ(cycle.GetLevel(), 4);
    EXPECT_EQ(cycle.GetStep(), 3);
    cycle.SetFromMood(999);
    EXPECT_EQ(cycle.GetLevel(), 0);
}

TEST_F(MinorPartsTest, HitSuspendAskedInFramesTenToTwelveHoldsTheBodyOffFromTenToThirteen)
{
    CVillager* cat = Villager();
    ASSERT_NE(cat, nullptr);
    CHitSuspendPart* suspend = cat->GetComponents()->GetHitSuspend();
    ASSERT_NE(suspend, nullptr);
    // Each frame runs PreUpdate, then the request, then Update, and the body is sampled last.
    // Requests in 10, 11 and 12 therefore read as off in those same frames, and frame 13, without
    // a request, reads as on again.
    std::vector<int> off;
    for (int frame = 8; frame <= 14; ++frame) {
        suspend->PreUpdate();
        if (frame >= 10 && frame <= 12)
            suspend->Request();  // what the frame's animation event does
        suspend->Update();
        if (!BodyOn(cat))
            off.push_back(frame);
    }
    EXPECT_EQ(off, (std::vector<int>{10, 11, 12}));
}

TEST_F(MinorPartsTest, AVillagerHasTheGateAndSuspendButNoCombatantParts)
{
    CVillager* cat = Villager();
    ASSERT_NE(cat, nullptr);
    const CActorComponents* parts = cat->GetComponents();
    for (int32_t slot : {kSlotGravityGate, kSlotHitSuspend})
        EXPECT_TRUE(parts->HasPart(slot)) << slot;
    for (int32_t slot :
         {kSlotReactionMeter, kSlotMoodCycle, kSlotValue, kSlotCollectSignal, kSlotFrameEventBits, kSlotSensor})
        EXPECT_FALSE(parts->HasPart(slot)) << slot;
    CGravityGatePart* gate = parts->GetGravityGate();
    EXPECT_TRUE(gate->IsGravityEnabled());
    // The components' answer follows the gate's suspend field at once. The actor's PreUpdate
    // resets it, so whoever wants gravity off has to set it again every frame.
    gate->suspend = 1;
    EXPECT_FALSE(parts->IsGravityEnabled());
    cat->PreUpdate(0.0f);  // cleared for the next frame
    EXPECT_TRUE(parts->IsGravityEnabled());
    EXPECT_EQ(cat->GetRef()->GetFrameEventBits(), 0);
}

// Gives each test an empty start with no hit worlds, creates the general one and moves the model
// to (2, 3, 4). The map hit world is left out on purpose of the setup, since one test creates it
// late.
class SensorPartTest : public chrtest::CharacterTest
{
protected:
    void SetUp() override
    {
        CharacterTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(g_hitWorld, nullptr);
        ASSERT_EQ(g_mapHitWorld, nullptr);
        CHitWorld::Create();
        ASSERT_NE(g_hitWorld, nullptr);
        Matrix44& world = m_model.GetWorldMatrix();
        world(3, 0) = 2.0f;
        world(3, 1) = 3.0f;
        world(3, 2) = 4.0f;
    }
    void TearDown() override
    {
        CMapHitWorld::Destroy();
        CHitWorld::Destroy();
        CharacterTest::TearDown();
    }
    // Looks for the shape by address in both lists of the general hit world; the map hit world is
    // not searched.
    static bool InHitWorld(const CHitShape* shape)
    {
        for (const CHitShapeList* list : {&g_hitWorld->GetStaticShapes(), &g_hitWorld->GetDynamicShapes()})
            if (std::find(list->begin(), list->end(), shape) != list->end())
                return true;
        return false;
    }
    CGameModel m_model;
};

TEST_F(SensorPartTest, OneSphereAtTheModelsMatrixRegisteredOffScreen)
{
    auto* part = NewInHeap<CSensorPart>(kHeapGameResource, 7, &m_model, GetHeap(kHeapGameResource));
    ASSERT_NE(part, nullptr);
    ASSERT_TRUE(part->AddSphere(-1, 0.5f));
    const CHitCapsule* first = part->GetSphere(0)->GetShape();
    // The part takes a single sphere. A second request is refused and leaves the count and the
    // first shape as they were.
    EXPECT_FALSE(part->AddSphere(3, 1.0f));
    EXPECT_EQ(part->GetCount(), 1);
    EXPECT_EQ(part->GetSphere(0)->GetShape(), first);
    EXPECT_EQ(first->ownerId, 7);

    part->RegisterAll();
    part->SetOnScreenAll(true);
    EXPECT_TRUE(InHitWorld(first));
    EXPECT_EQ(first->group, 3);
    EXPECT_EQ(first->collideMask, 0);
    // On screen the shape collides with nothing (mask 0); off screen it gets mask 0x80. The
    // registration itself does not change.
    part->SetOnScreenAll(false);
    EXPECT_EQ(first->collideMask, 0x80);

    Vector4 centre;
    part->GetCentre(0, &centre);
    EXPECT_EQ(centre.x, 2.0f);
    EXPECT_EQ(centre.y, 3.0f);
    EXPECT_EQ(centre.z, 4.0f);
    // Index 1 has no sphere, and the output is overwritten with zeros instead of keeping the
    // centre read just before.
    part->GetCentre(1, &centre);
    EXPECT_EQ(centre.x, 0.0f);
    EXPECT_EQ(centre.y, 0.0f);
    EXPECT_EQ(centre.z, 0.0f);

    // Switched off it stays registered but meets nothing.
    part->SetDisabledAll(true);
    EXPECT_EQ(first->enableMask, 0);
    EXPECT_TRUE(InHitWorld(first));
    part->SetDisabledAll(false);
    EXPECT_EQ(first->enableMask, -1);

    // The part keeps using the model's matrix, so moving the model is enough. After the update the
    // capsule spans x from 2 to 5, covering the path travelled in that frame.
    m_model.GetWorldMatrix()(3, 0) = 5.0f;
    part->UpdateAll(1.0f / 30.0f);
    part->GetCentre(0, &centre);
    EXPECT_EQ(centre.x, 5.0f);
    EXPECT_EQ(first->pointB.x, 2.0f);  // swept from where it was

    // A map hit world made later does not take the removal.
    CMapHitWorld::Create();
    ASSERT_NE(g_mapHitWorld, nullptr);
    // Deleting the part must take its shape out of the world it was registered in. From here on
    // the shape pointer serves only as an address to compare and must not be dereferenced.
    DeleteInHeap(part);
    EXPECT_FALSE(InHitWorld(first));
}

}  // namespace
