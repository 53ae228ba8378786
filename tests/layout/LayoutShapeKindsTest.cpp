/*
 * Opens dialogs built from small templates and checks each kind of shape by what it draws into a
 * recording context or reports through its getters. The fixture's Open registers the source and
 * opens one dialog, and ShapeOf then fetches the shape of a named item. Tests that draw more than
 * once clear the recorded primitives in between, so index 0 is the latest draw. The other tests
 * look at embedded dialogs: lists that fail as a whole, and templates that embed themselves and
 * must stop nesting.
 */
#include "layout/LayoutDialogShapes.h"
#include "layout/LayoutPrimitiveShapes.h"

#include "LayoutTestSupport.h"
#include "RecordingDrawContext.h"

#include <algorithm>
#include <limits>

namespace {

using namespace layouttest;

class LayoutShapeKindsTest : public LayoutTest
{
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        manager->plainSets = true;
    }
    CLayoutDialog* Open(const std::string& source, const char* name = "D")
    {
        Register("Set", source);
        manager->OpenLayout(name, name, 0);
        return manager->FindLayout(name);
    }
    // Null means either that the item is missing or that it has no shape.
    static CLayoutShape* ShapeOf(CLayoutDialog* d, const char* item)
    {
        CLayoutControl* c = d->FindItem(item);
        return c != nullptr ? c->GetShape() : nullptr;
    }
};

TEST_F(LayoutShapeKindsTest, SpriteRectanglesAreOrderedThenMirrored)
{
    // The first two rectangles are given with left 100 and right 20. Sorting makes them 20 to 100,
    // and flag -128 then swaps the sides again for drawing. The third uses flag 16 to turn the
    // picture.
    CLayoutDialog* d = Open(R"(dialog D
  item plain
    shape Sprite rect=100,10,20,50 uv=0,0,32,16
    control Static
  item mirrored
    shape Sprite rect=100,10,20,50 uv=0,0,32,16 flags=-128
    control Static
  item turned
    shape Sprite rect=0,0,32,16 uv=0,0,32,16 flags=16
    control Static
)");
    ASSERT_NE(d, nullptr);
    float r[4];
    CRecordingDrawContext layer;
    ShapeOf(d, "plain")->Draw(d->FindItem("plain"), &layer);
    ShapeOf(d, "mirrored")->Draw(d->FindItem("mirrored"), &layer);
    ASSERT_EQ(layer.primitives.size(), 2u);
    EXPECT_EQ(std::vector<float>(layer.primitives[0].rect, layer.primitives[0].rect + 4),
              (std::vector<float>{20, 10, 100, 50}));
    EXPECT_EQ(std::vector<float>(layer.primitives[1].rect, layer.primitives[1].rect + 4),
              (std::vector<float>{100, 10, 20, 50}));
    CLayoutShape* mirrored = ShapeOf(d, "mirrored");
    mirrored->GetRect(r);
    // The getter reports the sorted rectangle; mirroring shows in the drawn one alone.
    EXPECT_EQ(std::vector<float>(r, r + 4), (std::vector<float>{20, 10, 100, 50}));
    // The fractions are cut off: 10.7 becomes 10 and 50.2 becomes 50, and the draw below swaps
    // them to 50 and 10.
    mirrored->SetRect({10.7f, 0, 50.2f, 20});
    layer.primitives.clear();
    mirrored->Draw(d->FindItem("mirrored"), &layer);
    EXPECT_EQ(std::vector<float>(layer.primitives[0].rect, layer.primitives[0].rect + 4),
              (std::vector<float>{50, 0, 10, 20}));

    layer.primitives.clear();
    ShapeOf(d, "turned")->Draw(d->FindItem("turned"), &layer);
    ASSERT_EQ(layer.primitives.size(), 1u);
    const auto& q = layer.primitives[0].quad;
    EXPECT_EQ(layer.primitives[0].op, "SpriteQuad");
    // The order matters as much as the points: the same four corners starting at (0, 0) would be a
    // different turn. A turned sprite is recorded as a quad and not as a rectangle.
    const int16_t expected[4][2] = {{0, 16}, {0, 0}, {32, 0}, {32, 16}};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(q[i][0], expected[i][0]) << i;
        EXPECT_EQ(q[i][1], expected[i][1]) << i;
    }
}

TEST_F(LayoutShapeKindsTest, ColourIndicesAndCorners)
{
    // Source colours are written alpha, red, green, blue, but the stored word has red in its low
    // byte, so #FFFF0000 reads back as 0xFF0000FF.
    CLayoutDialog* d = Open(R"(dialog D
  item mono
    shape MonoRect rect=0,0,10,10 index=2 colour=#FFFF0000
    control Static
  item literal
    shape MonoFrame rect=0,0,10,10 index=-1 colour=#FF00FF00 line=3
    control Static
  item gouraud
    shape GouraudRect rect=0,0,10,10 colours=#FF000001,#FF000002,#FF000003,#FF000004
    control Static
)");
    ASSERT_NE(d, nullptr);
    uint32_t c = 0;
    CLayoutShape* mono = ShapeOf(d, "mono");
    // An index of 0 or more, here 2, wins over the stored colour. The corner getter below skips
    // the lookup and shows the literal.
    mono->GetColor(&c);
    EXPECT_EQ(c, 0xFFFF00FFu);  // magenta under the default manager
    mono->GetCornerColor(&c, 0);
    EXPECT_EQ(c, 0xFF0000FFu);  // red, as stored
    // Blue in the stored order, where the third byte is blue.
    const uint32_t blue = 0xFFFF0000u;
    mono->SetColor(&blue);
    mono->GetColor(&c);
    EXPECT_EQ(c, blue);  // the index is dropped

    CRecordingDrawContext layer;
    ShapeOf(d, "literal")->Draw(d->FindItem("literal"), &layer);
    ASSERT_EQ(layer.primitives.size(), 1u);
    EXPECT_EQ(layer.primitives[0].op, "Frame");
    EXPECT_EQ(layer.primitives[0].colors[0], 0xFF00FF00u);
    // The recorder keeps a frame's line width in the first texel slot.
    EXPECT_EQ(layer.primitives[0].texels[0], 3);  // the line width

    CLayoutShape* gouraud = ShapeOf(d, "gouraud");
    const uint32_t white = 0xFFFFFFFFu;
    // On a gouraud shape SetColor changes corner 0 alone, as the checks on corners 1 and 3 show.
    gouraud->SetColor(&white);
    gouraud->SetCornerColor(&white, 7);  // ignored
    gouraud->SetCornerColor(&white, -1);
    layer.primitives.clear();
    gouraud->Draw(d->FindItem("gouraud"), &layer);
    ASSERT_EQ(layer.primitives.size(), 1u);
    EXPECT_EQ(layer.primitives[0].op, "GouraudFill");
    EXPECT_EQ(layer.primitives[0].colors[0], white);
    // #FF000002 has blue 2, which moves to the third byte of the stored word.
    EXPECT_EQ(layer.primitives[0].colors[1], 0xFF020000u);
    EXPECT_EQ(layer.primitives[0].colors[3], 0xFF040000u);
}

TEST_F(LayoutShapeKindsTest, DialogListsKeepAllOrNothing)
{
    CLayoutDialog* d = Open(R"(dialog D
  item none
    shape DialogCollect
    control Static
  item two
    shape DialogCollect dialogs=A,B
    control Static
  item broken
    shape DialogCollect dialogs=A,B
    control Static
dialog A rect=0,0,10,10
  item x
    control Static
dialog B rect=0,0,20,20
)");
    ASSERT_NE(d, nullptr);
    // A list without dialogs still makes a shape, with no children, unlike a list that names a bad
    // template.
    EXPECT_EQ(ShapeOf(d, "none")->GetChildCount(), 0);
    EXPECT_EQ(ShapeOf(d, "none")->GetChild(0), nullptr);
    CLayoutShape* two = ShapeOf(d, "two");
    ASSERT_EQ(two->GetChildCount(), 2);
    EXPECT_EQ(two->GetChild(0)->GetItemCount(), 1);
    // Valid children are 0 and 1, and asking past the end gives null.
    EXPECT_EQ(two->GetChild(2), nullptr);
    EXPECT_TRUE(two->NeedsUpdate());
}

TEST_F(LayoutShapeKindsTest, DialogListWithAMissingTemplateMakesNothing)
{
    std::vector<uint8_t> image = Image(R"(dialog D
  item broken
    shape DialogCollect dialogs=A,A
    control Static
dialog A rect=0,0,10,10
  item x
    control Static
)");
    // The second index names a template past the two there are.
    const int64_t shpr = drbtool::FindChunk(image, "SHPR");
    ASSERT_GE(shpr, 0);
    // Little-endian 16-bit words: length 2, then template index 1 twice, since A follows D.
    const uint8_t record[6] = {2, 0, 1, 0, 1, 0};
    const auto at = std::search(image.begin() + shpr, image.end(), record, record + 6);
    ASSERT_NE(at, image.end());
    // Changes the low byte of the second index. The first stays valid, so its dialog may already
    // exist when the second fails, and it must then be released.
    at[4] = 9;
    manager->files["Set.drb"] = image;
    // Registration accepts the file; the bad index is met when the dialog is built.
    ASSERT_EQ(manager->RegisterSet("Set", "Set.drb", nullptr), 1);
    // Measured after registration, so the set's own memory is in the figure and the comparison at
    // the end covers just opening and closing.
    const uint32_t used = heap->GetUsedSize();
    manager->OpenLayout("D", "D", 0);
    CLayoutDialog* d = manager->FindLayout("D");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->FindItem("broken")->GetShape(), nullptr);
    manager->CloseLayout("D", 0, true);
    // The heap is compared after the purge, so that closed layouts still waiting for it do not
    // count as leaks.
    manager->PurgeClosedLayouts();
    EXPECT_EQ(heap->GetUsedSize(), used);  // no dialog was left behind
}

TEST_F(LayoutShapeKindsTest, DialogShapeAnglesKeepTheirConstants)
{
    CLayoutDialog* d = Open(R"(dialog D
  item host
    shape Dialog rect=0,0,64,64 dialog=A value=1
    control Static
  item turned
    shape Dialog rect=0,0,64,64 dialog=A rotation=4,-4,0.5
    control Static
dialog A rect=0,0,64,64
)");
    ASSERT_NE(d, nullptr);
    auto* host = static_cast<CLayoutDialogShape*>(ShapeOf(d, "host"));
    ASSERT_NE(host, nullptr);
    // The value=1 from the template reaches the embedded dialog as its fit setting.
    EXPECT_EQ(host->GetChild(0)->GetFitDrawing(), 1);
    EXPECT_EQ(host->GetStoredAngle(), 0.0f);
    host->SetRotationDegrees(90);
    // The stored angle runs the other way, as a full turn less the angle: 360 - 90 = 270 degrees,
    // about 4.712388 radians.
    EXPECT_NEAR(host->GetStoredAngle(), 4.712388f, 1e-6f);
    EXPECT_EQ(host->GetRotationDegrees(), 90);
    host->SetRotation(0);
    // Setting radians uses a full turn of 6.283904, slightly more than two pi (6.283185).
    // GetRotation has to use the same constant, or the 0 set here would not come back as 0.
    EXPECT_FLOAT_EQ(host->GetStoredAngle(), 6.283904f);
    EXPECT_FLOAT_EQ(host->GetRotation(), 0);
    // An angle from the template is kept as written, without being turned round.
    EXPECT_FLOAT_EQ(static_cast<CLayoutDialogShape*>(ShapeOf(d, "turned"))->GetStoredAngle(), 0.5f);
}

TEST_F(LayoutShapeKindsTest, MasksClipWhatTheyWereDrawnUnder)
{
    CLayoutDialog* d = Open(R"(dialog D
  item mask
    shape Mask rect=10,20,110,70 target=a
    control Static
  item a
    control Static
)");
    ASSERT_NE(d, nullptr);
    auto* mask = static_cast<CLayoutMaskShape*>(ShapeOf(d, "mask"));
    ASSERT_NE(mask, nullptr);
    EXPECT_STREQ(mask->GetTargetName(), "a");
    mask->Update(0.1f);
    float clip[4];
    mask->GetClipRect(clip);
    // After an update with no draw yet, all four clip values are the largest float.
    for (float v : clip)
        EXPECT_EQ(v, std::numeric_limits<float>::max());
    CRecordingDrawContext layer;
    // An identity matrix with a translation of 5, 5 in elements 12 and 13. The mask's rectangle is
    // moved by it when drawn, so 10, 20, 110, 70 becomes 15, 25, 115, 75.
    float moved[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 5, 0, 1};
    layer.SetMatrix(moved);
    mask->Draw(d->FindItem("mask"), &layer);
    mask->GetClipRect(clip);
    EXPECT_EQ(std::vector<float>(clip, clip + 4), (std::vector<float>{15, 25, 115, 75}));
}

TEST_F(LayoutShapeKindsTest, SelfEmbeddingTemplatesStopAtTheNestingBound)
{
    // Two ways to recurse: D holds itself directly, and D holds E, which holds D. Opening D has to
    // end for both.
    CLayoutDialog* d = Open(R"(dialog D
  item self
    shape Dialog rect=0,0,10,10 dialog=D
    control Static
  item cycle
    shape Dialog rect=0,0,10,10 dialog=E
    control Static
dialog E rect=0,0,10,10
  item back
    shape Dialog rect=0,0,10,10 dialog=D
    control Static
)");
    ASSERT_NE(d, nullptr);
    // Follow the first embedding down: it ends within the bound.
    int32_t depth = 0;
    // Counts the dialogs on the way down, D included. The limit of 100 keeps the walk finite even
    // if the chain does not end.
    for (CLayoutDialog* at = d; at != nullptr && depth < 100; ++depth) {
        CLayoutControl* item = at->GetItem(0);
        at = item != nullptr ? item->GetChildDialog() : nullptr;
    }
    // More than 1 proves that embedding works at all, so refusing every nested dialog would not
    // pass.
    EXPECT_GT(depth, 1);
    EXPECT_LE(depth, kMaxDialogNesting);
}

TEST_F(LayoutShapeKindsTest, ADialogWhoseOwnShapeEmbedsItselfStopsToo)
{
    // D embeds itself both through its own shape and through an item's list, so each level built
    // opens two routes to the next.
    CLayoutDialog* d = Open(R"(dialog D
  shape Dialog rect=0,0,10,10 dialog=D
  item x
    shape DialogCollect dialogs=D
    control Static
)");
    ASSERT_NE(d, nullptr);
    int32_t depth = 0;
    // Follows the dialogs' own shapes. The chain ends at a dialog without such a shape, or at a
    // shape with no child.
    for (CLayoutDialog* at = d; at != nullptr && depth < 100; ++depth)
        at = at->GetOwnShape() != nullptr ? at->GetOwnShape()->GetChild(0) : nullptr;
    EXPECT_GT(depth, 1);
    // The bound allowed on this route is twice that for embedding through items.
    EXPECT_LE(depth, 2 * kMaxDialogNesting);
}

}  // namespace
