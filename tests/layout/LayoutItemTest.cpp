/*
 * Tests the animation slots, evaluation and pooled transform of a layout item, then the rectangle,
 * colour and creation helpers of shapes. The fixture relocates a small image, builds two
 * animations of 10 and 20 frames from it and attaches them to a counting item, which records each
 * report that the item began or ceased animating. Tests play, stop or clear slots and then read
 * times, flags and that record. The shape tests at the end are mostly independent of the item and
 * work on plain values.
 */
#include "layout/LayoutItem.h"

#include "LayoutTestSupport.h"
#include "layout/LayoutAnimation.h"
#include "layout/LayoutShape.h"

namespace {

using namespace layouttest;

// An item of the test manager counting its animating changes.
class CCountingItem : public CLayoutItem
{
public:
    explicit CCountingItem(CLayoutManager* manager) : m_manager(manager) {}
    // Release has to run here: once the base destructor has begun, a virtual call to GetManager no
    // longer reaches this class.
    ~CCountingItem() override { Release(); }
    bool OnAnimatingChanged(bool animating) override
    {
        changes.push_back(animating);
        // Forwards to the base so that recording a change does not replace the normal handling or
        // its result.
        return CLayoutItem::OnAnimatingChanged(animating);
    }
    void TransformToScreen(float (&)[4]) override {}
    void BringToFront() override {}
    void SendToBack() override {}
    CLayoutManager* GetManager() override { return m_manager; }

    std::vector<bool> changes;

private:
    CLayoutManager* m_manager;
};

class LayoutItemTest : public LayoutTest
{
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        m_image = Image("animation a10 length=10\n  track position\n    key frame=0 mode=1 value=0,0\n"
                        "    key frame=10 mode=1 value=20,0\nanimation b length=20\n");
        // The file works on the bytes of m_image, so the vector must stay alive and unresized
        // while the records are in use.
        ASSERT_TRUE(RelocateDrb(m_file, m_image.data(), static_cast<uint32_t>(m_image.size())));
        a10 = NewInHeap<CLayoutAnimation>(heap, heap);
        b20 = NewInHeap<CLayoutAnimation>(heap, heap);
        a10->Init(m_file, m_file.AnimationRecord(0));
        b20->Init(m_file, m_file.AnimationRecord(1));
        item = NewInHeap<CCountingItem>(heap, manager);
    }
    void TearDown() override
    {
        // The item goes first because its slots point at the animations. The base teardown comes
        // last, as everything has to be back in the heap by then.
        DeleteInHeap(item);
        DeleteInHeap(a10);
        DeleteInHeap(b20);
        LayoutTest::TearDown();
    }

    std::vector<uint8_t> m_image;
    CDrbFile m_file;
    CLayoutAnimation* a10 = nullptr;
    CLayoutAnimation* b20 = nullptr;
    CCountingItem* item = nullptr;
};

TEST_F(LayoutItemTest, ClearingTheLastAnimationFreesTheTable)
{
    EXPECT_TRUE(item->PlayItemAnimation(a10, 0, 0, 1));
    // The item is already animating through slot 0, so this second play reports no change.
    EXPECT_TRUE(item->PlayItemAnimation(b20, 3, 0, 1));
    item->ClearItemAnimation(3);
    // Slot 0 is still in use, so the table survives the first clear.
    EXPECT_TRUE(item->HasAnimationTable());
    EXPECT_EQ(item->GetItemAnimation(0), a10);
    item->ClearItemAnimation(0);
    EXPECT_FALSE(item->HasAnimationTable());
    EXPECT_FALSE(item->IsAnimating());
    EXPECT_EQ(item->changes, (std::vector<bool>{true, false}));  // balanced for the owner's count
    EXPECT_EQ(item->GetItemAnimation(0), nullptr);
}

TEST_F(LayoutItemTest, AnimationsStopAtTheirEnds)
{
    item->PlayItemAnimation(a10, 0, 0.2f, -1);
    item->PlayItemAnimation(a10, 1, 0.2f, 1);
    // Slot 0 would run to 0.2 - 0.5 = -0.3 and is held at 0; slot 1 would run to 0.7 and is held
    // at its end, 10 / 30.
    item->Update(0.5f);
    EXPECT_EQ(item->GetItemAnimationTime(0), 0);
    EXPECT_EQ(item->GetItemAnimationTime(1), 10.0f / 30);
    EXPECT_TRUE(item->IsItemAnimationStopped(0));
    EXPECT_TRUE(item->IsItemAnimationStopped(1));
    EXPECT_FALSE(item->IsAnimating());
    // Stopping at an end keeps the table and the animation in it, unlike clearing the slot.
    EXPECT_TRUE(item->HasAnimationTable());
}

TEST_F(LayoutItemTest, StoppingAndResumingReportOneChangeEach)
{
    item->PlayItemAnimation(a10, 0, 0, 1);
    item->PlayItemAnimation(b20, 1, 0, 1);
    item->StopItemAnimation(0);
    item->StopItemAnimation(1);
    item->ResumeItemAnimation(1);
    item->ResumeItemAnimation(0);
    // Only going from none running to some, or back, is reported. Stopping slot 0 is silent
    // because slot 1 still runs, and resuming slot 0 is silent because slot 1 already does.
    EXPECT_EQ(item->changes, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(item->IsDirty());
}

TEST_F(LayoutItemTest, SlotsOutsideTheTableAreRefused)
{
    EXPECT_FALSE(item->PlayItemAnimation(a10, 8, 0, 1));
    EXPECT_FALSE(item->PlayItemAnimation(a10, -1, 0, 1));
    // The slot is checked before the table is allocated, so a refused play leaves nothing behind.
    EXPECT_FALSE(item->HasAnimationTable());
    item->StopItemAnimation(9);
    // With no table, setting a frame is ignored even for slot 3, which a play would accept.
    item->SetItemAnimationFrame(3, 100);
    EXPECT_EQ(item->GetItemAnimation(12), nullptr);
}

TEST_F(LayoutItemTest, EvaluationMovesAndScalesTheRectangle)
{
    // Speed 0 holds the time at frame 5 of 10, halfway from 0 to 20, so the offset is 10.
    item->PlayItemAnimation(a10, 0, 5.0f / 30, 0);
    float rect[4] = {0, 0, 10, 10};
    // Changes rect in place as well as returning the offset, so the caller needs a copy if the
    // original still matters.
    const CLayoutItem::Evaluation e = item->EvaluateItemAnimations(rect);
    EXPECT_FLOAT_EQ(e.offset[0], 10);
    EXPECT_FLOAT_EQ(rect[0], 10);
    EXPECT_FLOAT_EQ(rect[2], 20);
    float out[4];
    const float in[4] = {1, 2, 3, 4};
    item->ApplyItemAnimationsToRect(out, in);
    EXPECT_FLOAT_EQ(out[0], 11);
    EXPECT_FLOAT_EQ(out[3], 4);
    // a10 has no colour track, so the base colour comes back unchanged.
    EXPECT_EQ(item->EvaluateItemAnimationColor(0x01020304u, 0), 0x01020304u);
}

TEST_F(LayoutItemTest, TransformsComeFromThePoolAndGoBack)
{
    item->AcquireTransform();
    ASSERT_NE(item->GetTransform(), nullptr);
    EXPECT_EQ(item->GetTransform()->m[5], 1);
    EXPECT_EQ(manager->GetMatrixBlockCount(), 1u);
    item->Release();
    EXPECT_EQ(item->GetTransform(), nullptr);
    // The matrix was the only one in use, so giving it back frees its whole block.
    EXPECT_EQ(manager->GetMatrixBlockCount(), 0u);
    LayoutMatrix m;
    CLayoutItem::MakeScaleTranslate({3, 4, 2, 5}, m);
    EXPECT_EQ(m.m[0], 2);
    EXPECT_EQ(m.m[5], 5);
    EXPECT_EQ(m.m[12], 3);
    EXPECT_EQ(m.m[13], 4);
    EXPECT_EQ(m.m[15], 1);
}

TEST(LayoutItemCornersTest, StartIndexRotatesTheCorners)
{
    int16_t corners[4][2];
    CLayoutItem::RectCorners(corners, {1, 2, 3, 4}, 2);
    // Unrotated, the corners run (1, 2), (3, 2), (3, 4), (1, 4). Start index 2 begins at the third
    // and wraps round.
    const int16_t expected[4][2] = {{3, 4}, {1, 4}, {1, 2}, {3, 2}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(corners[i][0], expected[i][0]) << i;
        EXPECT_EQ(corners[i][1], expected[i][1]) << i;
    }
}

// ---- shapes ----

struct FitCase
{
    int32_t rect[4];
    int32_t out[4];
};

class FitRectTest : public ::testing::TestWithParam<FitCase>
{};

// Old parent (0, 0, 100, 50), new parent (10, 20, 210, 120), extents (5, 6, 7, 8).
TEST_P(FitRectTest, EdgesOnTheOldParentStayOnTheNew)
{
    const int32_t oldParent[4] = {0, 0, 100, 50}, newParent[4] = {10, 20, 210, 120};
    // The bottom extent tells truncation from flooring: a bottom-only top edge is 120 - (-8) =
    // 128, where flooring to -9 would give 129.
    const float extent[4] = {5.9f, 6.2f, 7.5f, -8.9f};  // truncated towards zero: 5, 6, 7, -8
    int32_t out[4];
    // An edge on the old parent takes the new parent's edge; a free one is placed from the
    // opposite side by the extent. For {0, 0, 90, 50} the left stays on the parent at 10 and the
    // right becomes 10 + 5 = 15.
    FitRectToParent(out, newParent, oldParent, GetParam().rect, extent);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(out[i], GetParam().out[i]) << i;
}

// Horizontal: L and R (10, 210), L only (10, 15), R only (203, 210), neither
// (15, 203). Vertical: T and B (20, 120), T only (20, 26), B only (128, 120),
// neither (26, 128).
INSTANTIATE_TEST_SUITE_P(
    SixteenCases, FitRectTest,
    ::testing::Values(FitCase{{0, 0, 100, 50}, {10, 20, 210, 120}}, FitCase{{0, 0, 90, 50}, {10, 20, 15, 120}},
                      FitCase{{5, 0, 100, 50}, {203, 20, 210, 120}}, FitCase{{5, 0, 90, 50}, {15, 20, 203, 120}},
                      FitCase{{0, 0, 100, 40}, {10, 20, 210, 26}}, FitCase{{0, 0, 90, 40}, {10, 20, 15, 26}},
                      FitCase{{5, 0, 100, 40}, {203, 20, 210, 26}}, FitCase{{5, 0, 90, 40}, {15, 20, 203, 26}},
                      FitCase{{0, 5, 100, 50}, {10, 128, 210, 120}}, FitCase{{0, 5, 90, 50}, {10, 128, 15, 120}},
                      FitCase{{5, 5, 100, 50}, {203, 128, 210, 120}}, FitCase{{5, 5, 90, 50}, {15, 128, 203, 120}},
                      FitCase{{0, 5, 100, 40}, {10, 26, 210, 128}}, FitCase{{0, 5, 90, 40}, {10, 26, 15, 128}},
                      FitCase{{5, 5, 100, 40}, {203, 26, 210, 128}}, FitCase{{5, 5, 90, 40}, {15, 26, 203, 128}}));

TEST_F(LayoutItemTest, ShapeColoursAndKinds)
{
    class CPlainShape : public CLayoutShape
    {
    public:
        using CLayoutShape::CLayoutShape;
        // The test needs only the base's colour and rectangle, so drawing is left empty.
        void Draw(CLayoutItem*, CDrawContext2D*) override {}
    };
    CPlainShape shape(manager);
    const uint32_t literal = 0x11223344u;
    uint32_t out = 0;
    // Index 0 and negative indices both mean that the literal colour is used as it stands.
    for (int32_t index : {0, -1}) {
        ResolveShapeColor(&shape, &out, index, &literal);
        EXPECT_EQ(out, literal) << index;
    }
    ResolveShapeColor(&shape, &out, 1, &literal);
    EXPECT_EQ(out, 0xFFFF00FFu);
    shape.GetColor(&out);
    EXPECT_EQ(out, kLayoutDefaultColor);
    // Filled with ones, so that the zero read back shows GetRect has written to it.
    float rect[4] = {1, 1, 1, 1};
    shape.GetRect(rect);
    EXPECT_EQ(rect[2], 0);

    // A type name differing only in case makes no shape; neither (yet) do the kinds.
    Register("Set", "dialog D\n  item a\n    shape sprite\n  item b\n    shape Sprite\n");
    CLayout* set = manager->FindSet("Set");
    const CDrbFile& file = set->GetFile();
    // Leads from the dialog record to its first item, "a", whose shape type is the lower-case
    // "sprite".
    const uint8_t* item = file.Ref(file.DialogRecord(0), drb::kDlgItems, DrbChunk::Dlgo);
    EXPECT_EQ(CreateLayoutShape(set, file.Ref(item, drb::kDlgoShape, DrbChunk::Shap), nullptr, manager), nullptr);
}

}  // namespace
