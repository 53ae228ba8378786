/*
 * Draws whole dialogs into a recording context and checks the primitives that come out: their
 * order, colours, matrices and matrix flag. Open registers a layout source and opens a dialog from
 * it, Draw fills the fixture's layer, and ExpectPoint sends template points through a recorded
 * matrix to compare them with hand-worked screen positions. Schedules are started and stepped
 * before drawing where a test needs an animated item. The recording accumulates, so a test that
 * draws twice has to clear it in between.
 */
#include "layout/LayoutDialog.h"

#include "LayoutTestSupport.h"
#include "RecordingDrawContext.h"
#include "layout/LayoutTransform.h"

#include <cmath>

namespace {

using namespace layouttest;

class LayoutDrawTest : public LayoutTest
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
    // Valid once Open has registered a set; the tests use it to reach a schedule by index and
    // start it by hand.
    CLayout* Set() const { return manager->GetSetEntryAt(0)->set; }

    CRecordingDrawContext layer;
};

// Apply overwrites x and y, which are copies here, so the caller's values are untouched. The
// operation name is printed on failure to tell the primitives apart.
void ExpectPoint(const CRecordingDrawContext::Primitive& p, float x, float y, float ex, float ey)
{
    CRecordingDrawContext::Apply(p, x, y);
    EXPECT_NEAR(x, ex, 1e-3f) << p.op;
    EXPECT_NEAR(y, ey, 1e-3f) << p.op;
}

// One item for each shape kind, plus "moving", which is the target of the schedule. The dialog
// names no schedules itself, so nothing moves until a test calls PlaySchedule.
constexpr const char* kEveryKind = R"(texture cat cat.gim
dialog D rect=0,0,240,136
  shape MonoRect rect=0,0,240,136 colour=#FF202020
  item mono
    shape MonoRect rect=10,10,20,20 colour=#FFFF0000
    control Static
  item frame
    shape MonoFrame rect=10,10,20,20 line=2 colour=#FF00FF00
    control Static
  item gouraud
    shape GouraudRect rect=30,10,40,20 colours=#FF000001,#FF000002,#FF000003,#FF000004
    control Static
  item gframe
    shape GouraudFrame rect=30,10,40,20 line=1
    control Static
  item sprite
    shape Sprite rect=50,10,82,42 uv=0,0,32,32 texture=cat blend=1 colour=#80FFFFFF
    control Static
  item gsprite
    shape GouraudSprite rect=90,10,122,42 uv=0,0,32,32 texture=cat flags=32
    control Static
  item null
    shape Null rect=0,0,5,5
    control Static
  item moving
    shape MonoRect rect=100,100,110,110 colour=#FFFFFFFF
    control Static
animation slide length=30 position-anchor=0
  track position
    key frame=0 mode=1 curve=linear value=0,0
    key frame=30 mode=1 curve=linear value=100,0
  track colour
    key frame=0 mode=1 type=0 alpha=128
schedule open length=30
  target moving
    key start=0 length=30 kind=animation play=repeat target=slide
)";

TEST_F(LayoutDrawTest, EveryKindDrawsInItemOrderWithCombinedColoursAndMatrices)
{
    CLayoutDialog* d = Open(kEveryKind);
    ASSERT_NE(d, nullptr);
    // Screen twice the design: D scales by 2 and moves to (20, 8).
    d->SetRect({20, 8, 500, 280});
    d->SetAlpha(0x80);
    CLayoutSchedule* open = Set()->GetSchedule(0);
    ASSERT_TRUE(d->PlaySchedule(open, 0, 0, 1));
    // Fifteen steps of one frame reach the middle of the 30-frame slide from 0 to 100, hence 50.
    for (int32_t i = 0; i < 15; ++i)
        manager->UpdateLayouts(1.0f / 30);  // the moving item is 50 on
    // A pure translation by (3, 4), held in elements 12 and 13. It stands for a transform the
    // caller had already set on the layer, which the dialog's own must be combined with.
    const float outer[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 4, 0, 1};
    layer.SetMatrix(outer);
    layer.SetColor(0x80FFFFFFu);
    d->Draw(&layer);

    std::vector<std::string> ops;
    for (const auto& p : layer.primitives)
        ops.push_back(p.op);
    // The first Fill is the dialog's own background and the last is "moving". The Null shape
    // records nothing, so nine shapes give eight primitives.
    EXPECT_EQ(ops, (std::vector<std::string>{"Fill", "Fill", "Frame", "GouraudFill", "GouraudFrame", "Sprite",
                                             "GouraudSpriteQuad", "Fill"}));
    ASSERT_EQ(layer.primitives.size(), 8u);
    // C × Cd: layer alpha 0x80 times dialog alpha 0x80.
    const uint32_t cd = layout::MultiplyColors(0x80FFFFFFu, 0x80FFFFFFu);
    // Stops one short, because the last primitive has an animated colour and offset of its own.
    // For the others, template (10, 10) gives 2 * 10 + 23 = 43 and 2 * 10 + 12 = 32.
    for (size_t i = 0; i + 1 < layer.primitives.size(); ++i) {
        EXPECT_EQ(layer.primitives[i].layerColor, cd) << i;
        EXPECT_EQ(layer.primitives[i].matrixFlag, 0);
        // I · D · L: template (x, y) lands at 2x + 20 + 3, 2y + 8 + 4.
        ExpectPoint(layer.primitives[i], 10, 10, 43, 32);
    }
    // The animated item: colour Ci (alpha 128) on top, moved 50 in design space.
    const auto& moving = layer.primitives.back();
    EXPECT_EQ(moving.layerColor, layout::MultiplyColors(cd, 0x80FFFFFFu));
    // The slide's offset is added before the dialog's scale: (100 + 50) * 2 + 23 = 323, not 100 *
    // 2 + 50 + 23 = 273.
    ExpectPoint(moving, 100, 100, 2 * 150 + 23, 2 * 100 + 12);
    EXPECT_EQ(layer.primitives[5].blend, 1);
    EXPECT_EQ(layer.primitives[5].colors[0], 0x80FFFFFFu);
    // The layer comes back as it was.
    uint32_t c = 0;
    layer.GetColor(&c);
    EXPECT_EQ(c, 0x80FFFFFFu);
    // Element 12 is the x translation of the outer matrix, so Draw has put back the matrix it
    // found and not an identity.
    EXPECT_EQ(layer.GetMatrixConst()[12], 3);
    EXPECT_EQ(layer.GetMatrixDirty(), 0);
}

TEST_F(LayoutDrawTest, AlphaZeroStillDrawsAndScreenEqualToDesignIsTheTemplate)
{
    CLayoutDialog* d = Open(kEveryKind);
    ASSERT_NE(d, nullptr);
    d->SetAlpha(0);
    d->Draw(&layer);
    ASSERT_EQ(layer.primitives.size(), 8u);
    // Two separate points that map to themselves rule out both an offset and a scale. No schedule
    // was started, so "moving" is at its template place too.
    for (const auto& p : layer.primitives) {
        EXPECT_EQ(p.layerColor >> 24, 0u);
        ExpectPoint(p, 10, 10, 10, 10);
        ExpectPoint(p, 120, 42, 120, 42);
    }
    // Visibility, unlike alpha 0, keeps the primitives from being issued at all.
    d->SetVisible(0);
    // Drops the eight primitives of the first Draw, which would otherwise still be in the list.
    layer.primitives.clear();
    d->Draw(&layer);
    EXPECT_TRUE(layer.primitives.empty());
}

TEST_F(LayoutDrawTest, TurnedItemsSetTheMatrixFlagAndTurnAboutTheirPivot)
{
    CLayoutDialog* d = Open(R"(dialog D rect=0,0,480,272
  item still
    shape MonoRect rect=0,0,10,10
    control Static
  item turned
    shape MonoRect rect=100,100,140,120
    control Static
animation spin length=1 rotation-anchor=4
  track scale
    key frame=0 mode=1 value=200,200
  track rotation
    key frame=0 mode=1 value=1.5707964
schedule open length=1
  target turned
    key start=0 length=1 kind=animation play=loop target=spin
)");
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->PlaySchedule(Set()->GetSchedule(0), 0, 0, 1));
    manager->UpdateLayouts(1.0f / 30);
    d->Draw(&layer);
    ASSERT_EQ(layer.primitives.size(), 2u);
    EXPECT_EQ(layer.primitives[0].matrixFlag, 0);
    // Scaling alone leaves the flag at 0, as the doubled dialog of the first test shows; the
    // rotation is what sets it.
    EXPECT_EQ(layer.primitives[1].matrixFlag, 1);
    // Scaled about its top-left to 80 × 40, the centre (140, 120) stays put
    // under the quarter turn; the top-left corner swings about it.
    ExpectPoint(layer.primitives[1], 120, 110, 140, 120);
}

TEST_F(LayoutDrawTest, FitDrawingKeepsEdgePiecesAtTheirSize)
{
    // A 3 × 3 frame: 10-pixel corners and edges round a centre, in 30 × 30.
    CLayoutDialog* d = Open(R"(dialog D rect=0,0,480,272
  item host
    shape Dialog rect=0,0,60,60 dialog=Frame value=1
    control Static
dialog Frame rect=0,0,30,30
  item tl
    shape MonoRect rect=0,0,10,10
    control Static
  item tc
    shape MonoRect rect=10,0,20,10
    control Static
  item br
    shape MonoRect rect=20,20,30,30
    control Static
  item centre
    shape MonoRect rect=10,10,20,20
    control Static
  item empty
    shape MonoRect rect=5,5,5,25
    control Static
)");
    ASSERT_NE(d, nullptr);
    d->Draw(&layer);
    ASSERT_EQ(layer.primitives.size(), 4u);  // the empty item is skipped
    // Sends the primitive's own corners through its recorded matrix, so the check holds however
    // the fitting is split between rectangle and matrix.
    const auto corner = [&](size_t i, float x0, float y0, float x1, float y1) {
        const auto& p = layer.primitives[i];
        ExpectPoint(p, p.rect[0], p.rect[1], x0, y0);
        ExpectPoint(p, p.rect[2], p.rect[3], x1, y1);
    };
    corner(0, 0, 0, 10, 10);    // top-left corner keeps 10 × 10
    corner(1, 10, 0, 50, 10);   // top edge stretches across
    corner(2, 50, 50, 60, 60);  // bottom-right corner keeps 10 × 10
    corner(3, 10, 10, 50, 50);  // the centre takes the rest
}

TEST_F(LayoutDrawTest, EmbeddedDialogsTurnAboutTheirPivotAndMapControlsToTheScreen)
{
    CLayoutDialog* d = Open(R"(dialog D rect=0,0,480,272
  item host
    shape Dialog rect=100,100,140,120 dialog=Inner rotation=20,10,1.5707964 colour=#80FFFFFF
    control Static
dialog Inner rect=0,0,40,20
  item box
    shape MonoRect rect=0,0,40,20
    control Static
)");
    ASSERT_NE(d, nullptr);
    d->Draw(&layer);
    ASSERT_EQ(layer.primitives.size(), 1u);
    const auto& p = layer.primitives[0];
    // The turn comes from the shape that embeds the dialog, yet the flag is set on the primitive
    // of the item inside it.
    EXPECT_EQ(p.matrixFlag, 1);
    EXPECT_EQ(p.layerColor >> 24, 0x80u);  // tinted by the shape's colour
    // The pivot (120, 110) stays; the top-left (100, 100) turns a quarter.
    ExpectPoint(p, 20, 10, 120, 110);
    float x = 0, y = 0;
    CRecordingDrawContext::Apply(p, x, y);
    // A turn keeps the distance to the pivot, about 22.36 here; a stray scale or offset would
    // change it.
    EXPECT_NEAR(std::hypot(x - 120, y - 110), std::hypot(20.0f, 10.0f), 1e-3f);
    // (x, y) · R(a) turns (−20, −10) to (−10, 20).
    EXPECT_NEAR(x, 110, 1e-3f);
    EXPECT_NEAR(y, 130, 1e-3f);

    // An item of the embedded dialog, in its own space, to the screen.
    CLayoutControl* box = d->FindItem("host")->GetChildDialog()->FindItem("box");
    float r[4] = {0, 0, 40, 20};
    box->TransformToScreen(r);
    // The result is the host's upright rectangle: the inner (0, 0, 40, 20) is moved by (100, 100)
    // and the quarter turn is left out.
    EXPECT_EQ(std::vector<float>(r, r + 4), (std::vector<float>{100, 100, 140, 120}));
}

}  // namespace
