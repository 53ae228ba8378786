/*
 * Exercises collect spots through their manager, with a fake standing in for the map objects. The
 * fixture fills the spots' param table, registers the fake and the behaviour maker, and then
 * creates the manager. Each test makes spots through the manager, drives them with gather calls,
 * activation and Update, and reads the outcome from the fake's records, the bag or the behaviour's
 * state. Motions do not end by themselves: PlayMotion clears the fake's finished flag, and a test
 * has to set it before the Update that should see the motion over.
 */
#include "chr/items/FieldItemsTestSupport.h"

#include "chr/items/CollectBehaviours.h"
#include "chr/actor/SmallActionParts.h"
#include "chr/items/DropItemSource.h"
#include "world/CollectSpotManager.h"
#include "foundation/util/LittleEndian.h"
#include "world/MsbEntry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace {

using chrtest::FieldItemsTest;

// Map objects as the spots see them: what was played and shown on each.
class FakeObjects final : public ICollectSpotObjects
{
public:
    struct Object
    {
        // Starts at a value other than 0, so a later check for 0 shows that SetDisplayFlags really
        // ran.
        uint32_t display = 99;
        // Stays -1 until PlayMotion is called, which is how a test sees that no motion was played.
        int32_t motion = -1;
        bool loop = false;
        bool finished = true;
        // 0 is untouched, 1 hidden and 2 shown. A check for 1 therefore tells an actual HideMarker
        // call from a marker nobody ever showed.
        int32_t marker = 0;
        int32_t triggers = 0;
        std::map<int32_t, Matrix44> nodes;
        bool hasBox = false;
        Vector4 box[2] = {};
        // Pending requests as child index and node id, handed over by TakeDropRequests.
        std::vector<std::pair<int32_t, int32_t>> drops;
        Matrix44 matrix;
        int32_t row = -1;
    };

    // Objects a test adds itself keep row -1, while MakeObject passes the row it was given, so the
    // row tells who made an object.
    int32_t Add(int32_t row = -1)
    {
        objects[next].row = row;
        return next++;
    }
    // The count test comes first because operator[] would insert an object for an unknown handle.
    // The setters use the result unchecked, so their handle must come from Add or MakeObject.
    Object* At(int32_t h) { return objects.count(h) != 0 ? &objects[h] : nullptr; }

    bool Exists(int32_t h) const override { return objects.count(h) != 0; }
    void SetDisplayFlags(int32_t h, uint32_t flags) override { At(h)->display = flags; }
    void PlayMotion(int32_t h, int32_t motion, bool loop) override
    {
        At(h)->motion = motion;
        At(h)->loop = loop;
        At(h)->finished = false;
    }
    // A const method cannot use operator[] on the map; at() throws for an unknown handle instead
    // of adding it.
    bool IsMotionFinished(int32_t h) const override { return objects.at(h).finished; }
    void ShowMarker(int32_t h) override { At(h)->marker = 2; }
    void HideMarker(int32_t h) override { At(h)->marker = 1; }
    bool IsMarkerShown(int32_t h) const override { return objects.at(h).marker == 2; }
    bool TriggerMarker(int32_t h) override
    {
        ++At(h)->triggers;
        return true;
    }
    // On a missing node the output matrix is left as the caller had it.
    bool GetNodeMatrix(int32_t h, int32_t node, Matrix44* out) const override
    {
        const auto& nodes = objects.at(h).nodes;
        if (nodes.count(node) == 0)
            return false;
        *out = nodes.at(node);
        return true;
    }
    void SetMatrix(int32_t h, const Matrix44& m) override { At(h)->matrix = m; }
    // Both corners are written even when the result is false, so the caller must go by the return
    // value and not by the corners.
    bool GetBox(int32_t h, Vector4* a, Vector4* b) const override
    {
        const Object& o = objects.at(h);
        *a = o.box[0];
        *b = o.box[1];
        return o.hasBox;
    }
    int32_t MakeObject(int32_t row, const CollectSpotPlacement&) override { return Add(row); }
    int32_t TakeDropRequests(int32_t h, int32_t (*pairs)[2], int32_t capacity) override
    {
        auto& drops = At(h)->drops;
        int32_t n = 0;
        for (; n < int32_t(drops.size()) && n < capacity; ++n) {
            pairs[n][0] = drops[n].first;
            pairs[n][1] = drops[n].second;
        }
        // The whole list is emptied, including requests beyond the capacity, so each one is handed
        // over at most once and a second Update does not see it again.
        drops.clear();
        return n;
    }
    // The view is reduced to a limit on x: with the default of 1000 a spot at x 10 is in view,
    // with a limit of 5 it is not.
    bool IsShownByCamera(const Vector4& p) const override { return p.x < shownBelowX; }

    // A std::map keeps its elements in place, so a pointer from At stays valid while further
    // objects are added.
    std::map<int32_t, Object> objects;
    int32_t next = 500;
    float shownBelowX = 1000.0f;
};

class CollectBehavioursTest : public FieldItemsTest
{
protected:
    static constexpr int32_t kPlain = 1, kMotions = 2, kParent = 3, kEndless = 4, kChild = 5, kWide = 6;

    void SetUp() override
    {
        FieldItemsTest::SetUp();
        // A fatal assertion leaves just the function it is in, so a failed base SetUp returns here
        // normally and has to be checked before going on.
        if (HasFatalFailure())
            return;
        CParamWriter points;
        // Codes of types 1 and 3 are 20 and 10 (10 is type 0's too); type 0
        // draws the item, type 3 fails.
        points.AddRow(kPlain, Point(2)
                                  .S16(8, kDropRow)
                                  .S16(10, 20)
                                  .S16(16, kFailingRow)
                                  .S16(18, 10)
                                  .S16(32, kDropRow)
                                  .S16(40, -1)
                                  .S16(42, -1)
                                  .Bytes());
        // Offset 32 is type 0's drop row, 40 the depleted motion and 42 the found motion; the
        // tests expect motions 4 and 6 back.
        points.AddRow(kMotions, Point(2).S16(32, kDropRow).S16(40, 4).S16(42, 6).Bytes());
        // Offset 36 names the children's row and 38 how many to make.
        points.AddRow(kParent, Point(1).S16(36, kChild).S16(38, 2).Bytes());
        // The same children as the row above, but a budget of -1, which is not counted down.
        points.AddRow(kEndless, Point(-1).S16(36, kChild).S16(38, 2).Bytes());
        points.AddRow(kChild, Point(1).S16(32, kDropRow).Bytes());
        points.AddRow(kWide, Point(1).S16(36, kChild).S16(38, 13).Bytes());
        AttachTable(CCollectSpot::kParamTable, points);
        SetCollectSpotObjects(&m_objects);
        SetCollectBehaviourMaker(&GetCollectPointMaker());
        CCollectSpotManager::Create();
        ASSERT_NE(g_collectSpotManager, nullptr);
    }

    // The manager goes first, while the objects and the maker are still registered. The objects
    // pointer must be cleared because m_objects dies with the fixture.
    void TearDown() override
    {
        CCollectSpotManager::Destroy();
        SetCollectBehaviourMaker(nullptr);
        SetCollectSpotObjects(nullptr);
        FieldItemsTest::TearDown();
    }

    // A row with the given budget and -1, meaning none, for type 0's drop row, the child row and
    // both motions. Callers overwrite the fields they need by chaining further S16 calls.
    static CParamRowBuilder Point(int16_t budget)
    {
        CParamRowBuilder row(44);
        row.S16(6, budget).S16(32, -1).S16(36, -1).S16(40, -1).S16(42, -1);
        return row;
    }

    // A spot part at the position (no type data when bare).
    struct Part
    {
        std::vector<uint8_t> bytes = std::vector<uint8_t>(104, 0);
        Part(const Vector4& at, bool bare = false)
        {
            StoreLe32(&bytes[4], 10);
            std::memcpy(&bytes[20], &at.x, 4);
            std::memcpy(&bytes[24], &at.y, 4);
            std::memcpy(&bytes[28], &at.z, 4);
            // Offset 80 says where the type data starts: 88 leaves 16 zero bytes for it within the
            // 104. Left at 0, the part counts as having none and AddPlainSpot refuses it.
            if (!bare)
                StoreLe32(&bytes[80], 88);
        }
        // The entry is built from pointers into bytes, so callers keep the Part alive next to it.
        MsbPartEntry Entry() const { return MsbPartEntry(bytes.data(), bytes.data() + bytes.size()); }
    };

    static CCollectSpotManager& Spots() { return *g_collectSpotManager; }
    // An object of -2 asks for a new one; the fake's own handles start at 500, so the two cannot
    // clash. The result is the spot's handle, or -1 when it was refused.
    int32_t Plain(int32_t row, const Vector4& at = {10, 0, 5, 1}, int32_t object = -2)
    {
        const Part part(at);
        const MsbPartEntry entry = part.Entry();
        return Spots().AddPlainSpot(&entry, row, object == -2 ? m_objects.Add() : object);
    }
    int32_t Parent(int32_t row)
    {
        const Part part({0, 0, 0, 1});
        const MsbPartEntry entry = part.Entry();
        return Spots().AddParentSpot(&entry, row, m_objects.Add());
    }
    FakeObjects::Object& ObjectOf(int32_t spot) { return *m_objects.At(Spots().GetSpot(spot)->GetObjectHandle()); }

    FakeObjects m_objects;
};

// Making spots: refused creations (a bad row or part, no behaviour) leave
// their element to the next one, a child starts hidden, the manager holds 96 and finds spots by object.
TEST_F(CollectBehavioursTest, TheCreatorsRefuseBadRowsAndPartsAndReuseTheElement)
{
    const Part bare({0, 0, 0, 1}, true);
    const MsbPartEntry bareEntry = bare.Entry();
    EXPECT_EQ(Spots().AddPlainSpot(&bareEntry, kPlain, m_objects.Add()), -1);
    EXPECT_EQ(Spots().AddPlainSpot(nullptr, kPlain, m_objects.Add()), -1);
    EXPECT_EQ(Plain(99), -1);
    EXPECT_EQ(Spots().AddChildSpot(99, m_objects.Add()), -1);
    // Without the characters' behaviours no spot is made.
    SetCollectBehaviourMaker(nullptr);
    EXPECT_EQ(Plain(kPlain), -1);
    EXPECT_EQ(Spots().AddChildSpot(kChild, m_objects.Add()), -1);
    EXPECT_EQ(Spots().AddCharacterSpot(kChild, m_objects.Add(), 9), -1);
    SetCollectBehaviourMaker(&GetCollectPointMaker());
    // None of the refusals above may leave a counted spot behind; the first good one then lands at
    // index 0.
    EXPECT_EQ(Spots().GetCount(), 0);
    const int32_t object = m_objects.Add();
    const int32_t first = Plain(kPlain, {10, 0, 5, 1}, object);
    ASSERT_NE(first, -1);
    EXPECT_EQ(Spots().GetSpotAt(0), Spots().GetSpot(first));
    EXPECT_EQ(HandleKind(uint32_t(first)), 7u);
    EXPECT_EQ(Spots().FindByObject(object), first);
    EXPECT_EQ(Spots().FindByObject(12345), -1);
    EXPECT_TRUE(Spots().IsGatherable(first));

    const int32_t child = Spots().AddChildSpot(kChild, m_objects.Add());
    ASSERT_NE(child, -1);
    EXPECT_FALSE(Spots().IsGatherable(child));
    EXPECT_EQ(ObjectOf(child).display, 0u);
    // Activation is what turns a hidden child into a shown, gatherable one.
    EXPECT_TRUE(Spots().Activate(child));
    EXPECT_TRUE(Spots().IsGatherable(child));
    EXPECT_EQ(ObjectOf(child).display, CCollectSpot::kDisplayShown);

    // Two spots exist already, so this makes 94 more to reach the limit of 96. After that both
    // creators must refuse.
    while (Spots().GetCount() < CCollectSpotManager::kSpotCount)
        ASSERT_NE(Spots().AddChildSpot(kChild, m_objects.Add()), -1);
    EXPECT_EQ(Plain(kPlain), -1);
    EXPECT_EQ(Spots().AddChildSpot(kChild, m_objects.Add()), -1);
}

// Bounds come from the object's box scaled about the spot; the found
// motion is played only when the row has one, the flag is set either way.
TEST_F(CollectBehavioursTest, BoundsScaleTheBoxAndTheFoundMotionAlwaysMarksItself)
{
    const int32_t h = Plain(kPlain);
    CCollectSpot& spot = *Spots().GetSpot(h);
    Vector4 a, b;
    // Without a box both bounds collapse to the spot's own position.
    spot.GetBounds(&a, &b);
    EXPECT_FLOAT_EQ(a.x, 10.0f);
    EXPECT_FLOAT_EQ(b.z, 5.0f);
    ObjectOf(h).hasBox = true;
    ObjectOf(h).box[0] = {-1, 0, -1, 1};
    ObjectOf(h).box[1] = {1, 2, 1, 1};
    // The scale is 1.2 and the first result is the upper corner. In x the corners are 10 - 1.2 =
    // 8.8 and 10 + 1.2 = 11.2; in y, 0 and 2 * 1.2 = 2.4; in z, 5 - 1.2 = 3.8 and 5 + 1.2 = 6.2.
    spot.GetBounds(&a, &b);
    EXPECT_FLOAT_EQ(b.x, 8.8f);
    EXPECT_FLOAT_EQ(b.y, 0.0f);
    EXPECT_FLOAT_EQ(b.z, 3.8f);
    EXPECT_FLOAT_EQ(a.x, 11.2f);
    EXPECT_FLOAT_EQ(a.y, 2.4f);
    EXPECT_FLOAT_EQ(a.z, 6.2f);

    EXPECT_EQ(spot.GetFlags() & CCollectSpot::kFlagHasFoundMotion, 0u);
    spot.PlayFoundMotion();
    EXPECT_EQ(ObjectOf(h).motion, -1);
    EXPECT_NE(spot.GetFlags() & CCollectSpot::kFlagFoundMotionPlayed, 0u);
    const int32_t found = Plain(kMotions);
    EXPECT_NE(Spots().GetSpot(found)->GetFlags() & CCollectSpot::kFlagHasFoundMotion, 0u);
    Spots().GetSpot(found)->PlayFoundMotion();
    EXPECT_EQ(ObjectOf(found).motion, 6);

    // In view by the position, or else by the nearer of dummies 150 and 151.
    m_objects.shownBelowX = 5.0f;
    Spots().Update(0.0f);
    EXPECT_FALSE(spot.IsInView());
    Matrix44 left, right;
    // Element (3, 0) is the x of the translation. Of the two nodes just this one, at 4, lies below
    // the limit of 5; the other at 30 and the spot itself at 10 do not, so the spot can come into
    // view through node 151 alone.
    left(3, 0) = 4.0f;
    right(3, 0) = 30.0f;
    ObjectOf(h).nodes[150] = right;
    ObjectOf(h).nodes[151] = left;
    Spots().Update(0.0f);
    EXPECT_TRUE(spot.IsInView());
}

// A plain point's budget: the first gather leaves it gatherable, the last
// hides the marker and the spot (or plays the depleted motion). Code 10 is
// type 0 even where another type lists it; unknown codes change nothing.
TEST_F(CollectBehavioursTest, APlainPointGathersItsBudgetThenHidesOrPlaysItsDepletedMotion)
{
    const int32_t h = Plain(kPlain);
    CCollectSpot& spot = *Spots().GetSpot(h);
    spot.ShowMarker();
    // An unknown code must not use up the budget of 2: both gathers that follow still succeed.
    EXPECT_EQ(spot.GatherDrop(-1, 77, nullptr), 0);
    // Type 3 lists code 10 as well, but with the failing row, so a result of 1 proves that type 0
    // was chosen.
    EXPECT_EQ(spot.GatherDrop(-1, 10, nullptr), 1);  // type 0's row draws
    EXPECT_TRUE(spot.IsGatherable());
    EXPECT_TRUE(spot.IsMarkerShown());
    EXPECT_EQ(BagCount(kItem), 1u);
    EXPECT_FLOAT_EQ(LastSoundPlace().x, 10.0f);
    EXPECT_EQ(spot.GatherDrop(-1, 20, nullptr), 1);
    EXPECT_FALSE(spot.IsGatherable());
    EXPECT_FALSE(spot.IsActive());
    EXPECT_EQ(ObjectOf(h).marker, 1);
    EXPECT_EQ(ObjectOf(h).display, 0u);
    EXPECT_EQ(spot.GatherDrop(-1, 10, nullptr), 0);
    // Activation refills the budget.
    EXPECT_TRUE(spot.Activate());
    EXPECT_TRUE(spot.IsGatherable());

    const int32_t m = Plain(kMotions);
    CCollectSpot& moving = *Spots().GetSpot(m);
    // The first of two gathers just uses up budget; the second empties the spot and starts the
    // depleted motion.
    moving.GatherDrop(-1, 10, nullptr);
    EXPECT_EQ(moving.GatherDrop(-1, 10, nullptr), 1);
    // With a depleted motion in its row the spot stays active and visible, where the plain one was
    // hidden.
    EXPECT_TRUE(moving.IsActive());
    EXPECT_EQ(ObjectOf(m).motion, 4);
    EXPECT_FALSE(ObjectOf(m).loop);

    // Into the paws: the cat holds the item, the bag does not.
    CVillager* cat = Villager();
    ASSERT_NE(cat, nullptr);
    EXPECT_TRUE(spot.Activate());
    EXPECT_EQ(spot.GatherToHand(Handle(cat), 10, nullptr), 1);
    EXPECT_EQ(cat->GetRef()->GetStatus()->heldItemId, kItem);
    // Two items came from the plain spot and two from the moving one; the one given to the cat
    // adds nothing.
    EXPECT_EQ(BagCount(kItem), 4u);
}

// A hidden spot gathers nothing, even through a handle kept from before.
TEST_F(CollectBehavioursTest, AHiddenSpotGathersNothingThroughAStaleTarget)
{
    const int32_t child = Spots().AddChildSpot(kChild, m_objects.Add());
    CCollectSpot& spot = *Spots().GetSpot(child);
    EXPECT_EQ(spot.GatherDrop(-1, 10, nullptr), 0);
    EXPECT_EQ(spot.GatherToHand(-1, 10, nullptr), 0);
    EXPECT_EQ(BagCount(kItem), 0u);
    // Refused gathers leave the budget alone, so the child still has its drop once it is
    // activated.
    EXPECT_TRUE(spot.HasRemaining());
}

// A tree: a gather shakes it; with budget 1 it then stays empty, with -1 it
// settles and can be shaken again. Its drop requests place its children.
TEST_F(CollectBehavioursTest, AParentShakesPlacesItsChildrenAndRunsOutByItsBudget)
{
    const int32_t h = Parent(kParent);
    ASSERT_NE(h, -1);
    CCollectSpot& tree = *Spots().GetSpot(h);
    auto* parent = dynamic_cast<CParentCollectPoint*>(tree.GetBehaviour());
    ASSERT_NE(parent, nullptr);
    const int32_t child0 = parent->GetChild(0);
    ASSERT_NE(child0, -1);
    ASSERT_NE(parent->GetChild(1), -1);
    EXPECT_EQ(parent->GetChild(2), -1);
    EXPECT_FALSE(Spots().IsGatherable(child0));
    EXPECT_EQ(m_objects.At(Spots().GetSpot(child0)->GetObjectHandle())->row, 0);

    EXPECT_EQ(tree.GatherDrop(-1, 10, nullptr), 1);
    EXPECT_EQ(ObjectOf(h).motion, 1);
    // While the tree is still shaking, a further gather is refused.
    EXPECT_EQ(tree.GatherToHand(-1, 10, nullptr), 0);
    // Its motion asks for child 0 at node 7, an unmade child 5 and a node
    // the model lacks.
    Matrix44 node;
    node(3, 0) = 2.0f;
    ObjectOf(h).nodes[7] = node;
    // The two requests that cannot be met come first, so child 0 being placed also shows that they
    // do not stop the rest.
    ObjectOf(h).drops = {{5, 7}, {1, 9}, {0, 7}};
    Spots().Update(0.0f);
    EXPECT_TRUE(Spots().IsGatherable(child0));
    EXPECT_FALSE(Spots().IsGatherable(parent->GetChild(1)));
    EXPECT_FLOAT_EQ(m_objects.At(Spots().GetSpot(child0)->GetObjectHandle())->matrix(3, 0), 2.0f);
    // PlayMotion cleared the finished flag, so this Update handles the requests but leaves the
    // tree shaking.
    EXPECT_EQ(parent->GetState(), CParentCollectPoint::kShaking);
    ObjectOf(h).finished = true;
    Spots().Update(0.0f);
    // The budget of 1 is spent, so the end of the shake leads to the empty state and its looping
    // motion instead of back to idle.
    EXPECT_EQ(parent->GetState(), CParentCollectPoint::kEmpty);
    EXPECT_EQ(ObjectOf(h).motion, 3);
    EXPECT_TRUE(ObjectOf(h).loop);
    EXPECT_EQ(tree.GatherDrop(-1, 10, nullptr), 0);
    EXPECT_FALSE(tree.IsGatherable());

    const int32_t e = Parent(kEndless);
    auto* endless = dynamic_cast<CParentCollectPoint*>(Spots().GetSpot(e)->GetBehaviour());
    // One round takes two updates, the first ending the shake and the second the settling. The
    // flag is set before each, and a tree that failed to return to idle would refuse the next
    // round's gather.
    for (int32_t round = 0; round < 3; ++round) {
        ASSERT_EQ(Spots().GetSpot(e)->GatherDrop(-1, 10, nullptr), 1) << round;
        ObjectOf(e).finished = true;
        Spots().Update(0.0f);
        EXPECT_EQ(endless->GetState(), CParentCollectPoint::kSettling);
        ObjectOf(e).finished = true;
        Spots().Update(0.0f);
        EXPECT_EQ(endless->GetState(), CParentCollectPoint::kIdle);
    }
    EXPECT_EQ(endless->GetRemaining(), -1);

    // A row naming 13 children gets 12.
    const int32_t wide = Parent(kWide);
    auto* many = dynamic_cast<CParentCollectPoint*>(Spots().GetSpot(wide)->GetBehaviour());
    EXPECT_NE(many->GetChild(11), -1);
    // Three trees, two children for each of the first two, and the twelve that the wide row is cut
    // to: 19 spots.
    EXPECT_EQ(Spots().GetCount(), 3 + 2 + 2 + 12);
}

// A spot carried by an enemy: found by its key, hidden until the enemy
// signals; a signal at a node its model lacks is cleared and the spot stays
// hidden; a hide signal or the enemy gone hides it again.
TEST_F(CollectBehavioursTest, ACarriedSpotFollowsItsCharactersSignals)
{
    CParamWriter enemies;
    enemies.AddRow(200, CParamRowBuilder(132).S16(8, 10).S32(76, -1).F32(124, 1.0f).S16(130, -1).Bytes());
    AttachTable(3, enemies);
    // Empty binders are cached under the names the enemy is made with. The model has no nodes,
    // which the signal at node 33 below depends on.
    Cache(g_chrModelManager, NewInHeap<CChrModelBinder>(GetHeap(kHeapGameResource)), "e0200");
    Cache(g_chrAnimBinderManager, NewInHeap<CChrAnimBinder>(GetHeap(kHeapGameResource)), "e0200_01");
    CEnemy* enemy = Add<CEnemy>(200, 3.0f, "e0200");
    ASSERT_NE(enemy, nullptr);
    // The key ties the two together: the spot made below is given the same 9 and looks for the
    // character that has it.
    dynamic_cast<CEnemyStatus*>(enemy->GetRef()->GetStatus())->key = 9;
    ASSERT_TRUE(CCharacterManager::Get()->AddToOthers(enemy));
    CCollectSignalPart* signal = enemy->GetComponents()->GetCollectSignal();
    ASSERT_NE(signal, nullptr);

    const int32_t h = Spots().AddCharacterSpot(kChild, m_objects.Add(), 9);
    ASSERT_NE(h, -1);
    auto* carried = dynamic_cast<CCharacterCollectPoint*>(Spots().GetSpot(h)->GetBehaviour());
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->GetKey(), 9);
    // The first Update finds the enemy by its key, which moves the spot from looking to hidden.
    Spots().Update(0.0f);
    EXPECT_EQ(carried->GetState(), CCharacterCollectPoint::kHidden);
    EXPECT_EQ(carried->GetCharacterHandle(), Handle(enemy));
    signal->Signal(33);
    Spots().Update(0.0f);
    // The signal is used up even though it could not be met, so it is not tried again at each
    // Update.
    EXPECT_EQ(signal->GetState(), CCollectSignalPart::kNothing);
    EXPECT_EQ(carried->GetState(), CCharacterCollectPoint::kHidden);
    EXPECT_FALSE(Spots().IsGatherable(h));
    signal->Hide();
    Spots().Update(0.0f);
    EXPECT_EQ(signal->GetState(), CCollectSignalPart::kNothing);
    EXPECT_EQ(carried->GetState(), CCharacterCollectPoint::kHidden);
    // With the enemy gone from the manager, the next Update drops the kept handle and the spot
    // goes back to looking for its key.
    CCharacterManager::Get()->RemoveCharacter(enemy);
    Spots().Update(0.0f);
    EXPECT_EQ(carried->GetState(), CCharacterCollectPoint::kLooking);
    EXPECT_EQ(carried->GetCharacterHandle(), -1);
}

}  // namespace
