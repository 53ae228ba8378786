/*
 * Checks a sprite element's motion, atlas cells, colour, size and the cases in which it does not
 * draw. Sprites are mostly made from a few source lines laid over the fixture's one-sprite effect,
 * then stepped a frame at a time and asked for their state. The expected numbers rest on 30 frames
 * a second and on a step working with the age and speed the sprite had before it. The last test
 * attaches a sprite by hand, to pass a spawn context of its own.
 */
#include "SfxEffectFixture.h"

#include "foundation/memory/HeapAlloc.h"
#include "sfx/elements/SfxSprite.h"

#include <cmath>
#include <set>

namespace {

class SfxSpriteTest : public SfxEffectTest
{
protected:
    // Loads under a fresh id each time, so a test can make sprite after sprite. The handle of the
    // latest one stays in m_handle for tests that change the alpha or scale of the whole effect.
    CSfxSprite* Make(const std::string& lines, const Vector4& at = {0, 0, 0, 1})
    {
        Load(m_id, OneSprite(lines));
        m_handle = Spawn(m_id++, at);
        CSfxInstance* instance = Instance(m_handle);
        return instance != nullptr ? dynamic_cast<CSfxSprite*>(Find(instance, 1)) : nullptr;
    }
    // The atlas cell the sprite shows, from its rectangle on a 4 x 2 atlas.
    static int32_t Cell(const CSfxSprite& sprite)
    {
        // On four columns and two rows a corner of (0.5, 0.5) gives 2 + 4 * 1 = cell 6.
        float cell[4];
        sprite.GetCell(cell);
        return int32_t(std::lround(cell[0] * 4)) + 4 * int32_t(std::lround(cell[1] * 2));
    }
    // The cell shown after the step from each age 0 .. ages-1.
    std::vector<int32_t> Cells(CSfxSprite& sprite, int32_t ages)
    {
        std::vector<int32_t> cells;
        for (int32_t age = 0; age < ages; ++age) {
            // The sprite must be newly made: entry n of the list is the cell for age n, and an
            // older sprite would shift them all.
            EXPECT_EQ(sprite.GetAge(), float(age));
            Step();
            cells.push_back(Cell(sprite));
        }
        return cells;
    }

    int32_t m_id = 1;
    SfxHandle m_handle = kSfxHandleEmpty;
};

TEST_F(SfxSpriteTest, MotionOfTheSprite)
{
    {
        SCOPED_TRACE("static: no speed and flat zero curves");
        CSfxSprite* sprite = Make("", Vector4{1, 2, 3, 1});
        ASSERT_NE(sprite, nullptr);
        EXPECT_TRUE(sprite->IsStatic());
        Step(30);
        EXPECT_EQ(sprite->GetWorldPosition().x, 1.0f);
        EXPECT_EQ(sprite->GetWorldPosition().y, 2.0f);
        EXPECT_EQ(sprite->GetWorldPosition().z, 3.0f);
    }
    {
        SCOPED_TRACE("falling: at rest, then down");
        CSfxSprite* sprite = Make("track fall 0 0 3\n");
        ASSERT_NE(sprite, nullptr);
        EXPECT_FALSE(sprite->IsStatic());
        Step();
        EXPECT_EQ(sprite->GetWorldPosition().y, 0.0f);  // the first step moves by the speed it had: none
        // Thirty steps in all, each adding 3/30 = 0.1 to the fall speed, which makes 3 at the end.
        Step(29);
        EXPECT_LT(sprite->GetWorldPosition().y, -1.0f);
        EXPECT_NEAR(sprite->GetMotion().velocityB.y, -3.0f, 1e-4f);
    }
    {
        SCOPED_TRACE("a start speed along the emission direction");
        CSfxSprite* sprite = Make("speed 3\n");
        ASSERT_NE(sprite, nullptr);
        // Ten frames are a third of a second, so 3 a second covers 1.
        Step(10);
        EXPECT_NEAR(sprite->GetLocalPosition().z, 1.0f, 1e-4f);  // 3 a second, +z
    }
    {
        SCOPED_TRACE("spin 0.1 a frame for 40 frames");
        CSfxSprite* sprite = Make("track spinspeed 0 0 0.1\n");
        Step(40);
        // 40 * 0.1 = 4 radians is more than half a turn, so the spin is kept as 4 - 2 pi, about
        // -2.28.
        EXPECT_NEAR(sprite->GetSpin(), 4.0f - 2.0f * 3.14159265f, 1e-4f);
    }
}

TEST_F(SfxSpriteTest, AtlasCellsOfTheTimeDrivenLoop)
{
    {
        SCOPED_TRACE("4 x 2 from cell 1, two frames a cell");
        // With no last cell given, the atlas's own, 7, is taken. The loop leaves it out and runs
        // over cells 1 to 6, two frames each, so age 12 is back at cell 1.
        CSfxSprite* sprite = Make("columns 4\nrows 2\nfirstcell 1\nframespercell 2\n");
        ASSERT_NE(sprite, nullptr);
        const std::vector<int32_t> cells = Cells(*sprite, 40);
        EXPECT_EQ(cells[0], 1);
        EXPECT_EQ(cells[1], 1);
        EXPECT_EQ(cells[2], 2);
        EXPECT_EQ(cells[3], 2);
        EXPECT_EQ(cells[12], 1);
        EXPECT_EQ(cells[13], 1);
        EXPECT_EQ(std::set<int32_t>(cells.begin(), cells.end()), (std::set<int32_t>{1, 2, 3, 4, 5, 6}));
    }
    {
        SCOPED_TRACE("the loop takes in the last cell");
        // Cell 7 now belongs to the loop: seven cells at two frames fill 14 ages.
        CSfxSprite* sprite = Make("columns 4\nrows 2\nfirstcell 1\nframespercell 2\nloopincludeslast 1\n");
        const std::vector<int32_t> cells = Cells(*sprite, 14);
        EXPECT_EQ(cells, (std::vector<int32_t>{1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7}));
    }
    {
        SCOPED_TRACE("a loop of no cells shows its first");
        // First and last are the same cell and the last is left out, so the loop has length 0 and
        // the sprite stays on cell 3.
        CSfxSprite* sprite = Make("columns 4\nrows 2\nfirstcell 3\nlastcell 3\nframespercell 1\n");
        const std::vector<int32_t> cells = Cells(*sprite, 5);
        EXPECT_EQ(cells, (std::vector<int32_t>(5, 3)));
    }
}

TEST_F(SfxSpriteTest, AtlasCellsOfTheCellTrack)
{
    // Each key is three numbers, the age first and the value last: the track climbs from 0 at age
    // 0 to 10 at age 10. Its value is added to the first cell, so age 2 gives 5 + 2 = 7, the last
    // cell, and age 3 would give 8.
    const char* rising = "columns 4\nrows 2\nfirstcell 5\ntrack cell 0 0 0 10 0 10\n";
    {
        SCOPED_TRACE("mode 1 holds the last cell");
        CSfxSprite* sprite = Make(std::string(rising) + "cellmode 1\n");
        const std::vector<int32_t> cells = Cells(*sprite, 6);
        EXPECT_EQ(cells, (std::vector<int32_t>{5, 6, 7, 7, 7, 7}));
        EXPECT_EQ(sprite->GetState(), CSfxElement::kStateRunning);
    }
    {
        SCOPED_TRACE("mode 2 ends on the frame the cell passes the last");
        CSfxSprite* sprite = Make(std::string(rising) + "cellmode 2\n");
        // These steps see ages 0, 1 and 2, and cell 7 is still allowed; the fourth sees age 3 and
        // ends the sprite.
        Step(3);
        EXPECT_EQ(sprite->GetState(), CSfxElement::kStateRunning);
        Step();
        EXPECT_EQ(sprite->GetState(), CSfxElement::kStateEnded);
    }
    {
        SCOPED_TRACE("no columns: the track scrolls the picture");
        // The track rises by 0.1 a frame. The sixth step sees age 5, so the picture is shifted by
        // half its width.
        CSfxSprite* sprite = Make("cellmode 1\ncolumns 0\nrows 2\ntrack cell 0 0 0 10 0 1\n");
        Step(6);
        float cell[4];
        sprite->GetCell(cell);
        EXPECT_NEAR(cell[0], 0.5f, 1e-5f);
        EXPECT_EQ(cell[1], 0.0f);
    }
    {
        SCOPED_TRACE("mode 2 without rows draws nothing");
        CSfxSprite* sprite = Make("cellmode 2\ncolumns 4\nrows 0\n");
        EXPECT_FALSE(sprite->Draws());
    }
}

TEST_F(SfxSpriteTest, ColourAndSize)
{
    struct Case
    {
        const char* name;
        const char* lines;
        float effectAlpha;
        uint32_t colour;
    };
    // The word holds alpha, blue, green and red from the top byte down, with 255 for a colour
    // without a track. Brightness scales the three colours but not the alpha, and the results are
    // held to 0..255: red 200 * 2 = 400 becomes 255, while green 10 * 2 = 20 is 14 in hex.
    const Case cases[] = {
        {"tracks as they are", "track alpha 0 0 10\ntrack red 0 0 20\ntrack green 0 0 30\ntrack blue 0 0 40\n", 1.0f,
         0x0A281E14u},
        {"effect alpha halves the alpha", "track alpha 0 0 200\n", 0.5f, 0x64FFFFFFu},
        {"brightness 2 holds red at 255", "track red 0 0 200\ntrack green 0 0 10\ntrack brightness 0 0 2\n", 1.0f,
         0xFFFF14FFu},
        {"a negative brightness gives black", "track brightness 0 0 -4\n", 1.0f, 0xFF000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSfxSprite* sprite = Make(c.lines);
        ASSERT_NE(sprite, nullptr);
        // The effect's alpha is taken in when the colour is asked for, so no step is needed
        // between the two.
        Instance(m_handle)->SetAlpha(c.effectAlpha);
        EXPECT_EQ(sprite->ColourWord(), c.colour);
    }
    CSfxSprite* sprite = Make("track width 0 0 2\ntrack height 0 0 3\n");
    // The scale of the effect multiplies both tracks: 2 * 0.5 = 1 and 3 * 0.5 = 1.5.
    Instance(m_handle)->SetScale(0.5f);
    EXPECT_EQ(sprite->GetWidth(), 1.0f);
    EXPECT_EQ(sprite->GetHeight(), 1.5f);
}

TEST_F(SfxSpriteTest, DrawModeThreeLivesWithoutDrawing)
{
    CSfxSprite* sprite = Make("drawmode 3\nspeed 3\n");
    ASSERT_NE(sprite, nullptr);
    Step(3);
    EXPECT_GT(sprite->GetWorldPosition().z, 0.0f);
    EXPECT_FALSE(sprite->Draws());
    // The mark sets the point from which Count measures, so 0 means that Render added nothing to
    // the display list.
    m_list.Mark();
    sprite->Render();
    EXPECT_EQ(m_list.Count(), 0);
}

TEST_F(SfxSpriteTest, AnInheritedFactorOfZeroNeverDraws)
{
    Load(1, "record root\nrecord root\nrecord sprite\ntrack width 0 0 1\n");
    CSfxInstance* instance = Instance(Spawn(1));
    // Made in the effect heap and hung under the instance before Attach; from then on the
    // instance's update handles it like any child.
    CSfxSprite* sprite = NewInHeap<CSfxSprite>(GetSfxHeap());
    instance->SetFirstChild(sprite);
    SfxSpawnContext context;
    context.effectId = 1;
    context.recordIndex = 2;
    context.inheritedFactor = 0.0f;
    // A factor of 0 ends the sprite already while it is being attached. The next step then takes
    // it out of the child list, so it never gets as far as drawing.
    CSfxElement::Attach(sprite, context, &instance->GetEffectContext(), instance);
    EXPECT_EQ(sprite->GetState(), CSfxElement::kStateEnded);
    Step();
    EXPECT_EQ(instance->GetFirstChild(), nullptr);
    EXPECT_TRUE(Draw().empty());
}

}  // namespace
