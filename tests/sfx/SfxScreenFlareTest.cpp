/*
 * Checks where a screen flare lands, which atlas cell it shows and what it finally draws. Each
 * test writes a one-flare effect, spawns it through the effect fixture, steps the player and then
 * asks the flare itself, or the shared sprite after a draw. An identity camera makes the expected
 * pixels easy to work out by hand: the centre is (240, 136), x = 1 lies 240 pixels to the right
 * and y = 1 lies 136 pixels up.
 */
#include "SfxEffectFixture.h"

#include "sfx/SfxDrawSupport.h"
#include "sfx/elements/SfxScreenFlare.h"

#include <cmath>

namespace {

// A camera whose view and projection are the identity: a world point's x
// and y are its normalised screen coordinates.
class SfxScreenFlareTest : public SfxEffectTest
{
protected:
    // The flat camera is set after the base set-up, so it is the current one when the test starts.
    void SetUp() override
    {
        SfxEffectTest::SetUp();
        g_graphicsSystem.SetCurrentCamera(&m_flat);
    }
    // Each call loads under a new id, so several flares can live in one test. Null means that the
    // spawn failed or that record 1 is not a flare.
    CSfxScreenFlare* Make(const std::string& lines, const Vector4& origin = {0, 0, 0, 1})
    {
        Load(m_id, "record root\nrecord screenflare\n" + lines);
        CSfxInstance* instance = Instance(Spawn(m_id++, origin));
        return instance != nullptr ? dynamic_cast<CSfxScreenFlare*>(Find(instance, 1)) : nullptr;
    }
    // Turns the cell's corner back into its number on a 2 x 2 atlas: corner (0.5, 0.5) gives 1 + 2
    // * 1 = 3.
    static int32_t Cell(const CSfxScreenFlare& flare)
    {
        float cell[4];
        flare.GetCell(cell);
        return int32_t(std::lround(cell[0] * 2)) + 2 * int32_t(std::lround(cell[1] * 2));
    }

    CCamera m_flat;
    int32_t m_id = 1;
};

TEST_F(SfxScreenFlareTest, TheFlareStandsOnTheLineThroughTheScreenCentre)
{
    struct Case
    {
        const char* name;
        float x, y, along, across;
        float screenX, screenY;
    };
    // A shift of 1 along the line carries the flare from its origin to the mirrored point: x = 0.5
    // is pixel 360, so 0.5 ends at 240 and 1 at 120. The shift across is measured before scaling
    // to pixels: from y = 0.5 the full length is 1, a quarter of it is 0.25, and 0.25 * 240 = 60
    // puts the flare at 300.
    for (const Case& c : {Case{"origin at the centre: no shift applies", 0, 0, 0.5f, 0.5f, 240, 136},
                          Case{"half-way to the centre", 0.5f, 0, 0.5f, 0, 240, 136},
                          Case{"mirrored through the centre", 0.5f, 0, 1.0f, 0, 120, 136},
                          Case{"across the line", 0, 0.5f, 0, 0.25f, 300, 68}}) {
        SCOPED_TRACE(c.name);
        CSfxScreenFlare* flare =
            Make("shiftalong " + std::to_string(c.along) + "\nshiftacross " + std::to_string(c.across) + "\n",
                 Vector4{c.x, c.y, 0, 1});
        ASSERT_NE(flare, nullptr);
        Step(2);
        EXPECT_NEAR(flare->GetScreenX(), c.screenX, 1e-3f);
        EXPECT_NEAR(flare->GetScreenY(), c.screenY, 1e-3f);
    }
}

TEST_F(SfxScreenFlareTest, CellsLoopHoldOrEndTheFlare)
{
    {
        SCOPED_TRACE("2 x 2 loop at 3 frames a cell: 0, 1, 2 every 9 frames, never 3");
        CSfxScreenFlare* flare = Make("columns 2\nrows 2\nframespercell 3\n");
        ASSERT_NE(flare, nullptr);
        for (int32_t update = 0; update < 27; ++update) {
            Step();
            const int32_t age = int32_t(flare->GetAge()) - 1;  // the age the update saw
            if (age >= 0) {
                // Ages 0 to 2 show cell 0, 3 to 5 cell 1, 6 to 8 cell 2, and age 9 starts again;
                // the last cell is left out of the loop.
                EXPECT_EQ(Cell(*flare), age / 3 % 3) << age;
            }
        }
    }
    {
        SCOPED_TRACE("hold with the first cell past the last: the last");
        // First cell 5 lies beyond cell 3, the last of a 2 x 2 atlas, so holding means falling
        // back to 3.
        CSfxScreenFlare* flare = Make("columns 2\nrows 2\nfirstcell 5\ncellmode 1\n");
        ASSERT_NE(flare, nullptr);
        Step(2);
        EXPECT_EQ(Cell(*flare), 3);
    }
    {
        SCOPED_TRACE("mode 2 with the first cell past the last ends the flare");
        CSfxScreenFlare* flare = Make("columns 2\nrows 2\nfirstcell 5\ncellmode 2\n");
        ASSERT_NE(flare, nullptr);
        Step();
        EXPECT_EQ(flare->GetState(), CSfxElement::kStateEnded);
    }
    {
        SCOPED_TRACE("a loop of no cells, and no columns: the first cell, the whole picture");
        // First and last cell are both 3, which leaves a loop of length 0; it must show the first
        // cell and not divide by that length.
        CSfxScreenFlare* loop = Make("columns 2\nrows 2\nfirstcell 3\nframespercell 1\n");
        CSfxScreenFlare* whole = Make("rows 2\n");
        ASSERT_NE(loop, nullptr);
        ASSERT_NE(whole, nullptr);
        Step(5);
        EXPECT_EQ(Cell(*loop), 3);
        float cell[4];
        whole->GetCell(cell);
        EXPECT_EQ(cell[2], 1.0f);
        EXPECT_EQ(cell[0], 0.0f);
    }
}

TEST_F(SfxScreenFlareTest, TheFlareIsDrawnInPixelsWithItsTrackColours)
{
    CSfxScreenFlare* flare = Make("shiftalong 1\ntrack width 0 0 16\ntrack height 0 0 8\ntrack red 0 0 10\n"
                                  "track alpha 0 0 20\n",
                                  Vector4{0.5f, 0, 0, 1});
    ASSERT_NE(flare, nullptr);
    Instance(Player()->GetFirstHandle())->SetAlpha(0.5f);  // not applied to flares
    Step(2);
    // From the top byte down: alpha 20 (14), blue and green at 255 for want of a track, red 10
    // (0A). Had the effect's alpha counted, the top byte would be 0A.
    EXPECT_EQ(flare->ColourWord(), 0x14FFFF0Au);
    m_list.Start();
    m_render->BeginFrame(&m_flat);
    Player()->Draw();
    ASSERT_EQ(m_render->GetCount(6), 1);
    m_render->Flush();
    // Read after the flush, when the queued flare has been drawn. The place is that of the
    // mirrored case above.
    const SfxSpriteRecord& quad = GetSfxSharedSprite();
    EXPECT_EQ(quad.position.x, 120.0f);
    EXPECT_EQ(quad.position.y, 136.0f);
    EXPECT_EQ(quad.size[0], 16.0f);
    EXPECT_EQ(quad.size[1], 8.0f);
}

}  // namespace
