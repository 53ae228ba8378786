/*
 * Draws menu primitives through the whole graphics path and compares the pixels that end up in the
 * frame. The fixture starts a headless display, opens a frame and begins a menu pass; a test
 * draws, calls Finish to close and present the frame, and then reads pixels from video memory.
 * Colours are written as 0xAABBGGRR, so red is in the low byte.
 */
#include "menu/Menu2DLayer.h"

#include "binder/BinderWriter.h"
#include "font/FontWriter.h"
#include "graphics/DrawSystem.h"
#include "graphics/TextRenderer.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/GraphicsTestSupport.h"
#include "graphics/RenderManager.h"
#include "image/ImageWriters.h"
#include "platform/display/Display.h"
#include "platform/display/GeMemory.h"
#include "platform/kernel/Clock.h"
#include "resource/TextureResource.h"

#include <vector>

namespace {

// Menu primitives drawn by the software engine into a frame, read back from
// the render target after the brightness pass.
class Menu2DLayerPixelTest : public ::testing::Test
{
protected:
    // The order matters: heaps and image memory have to exist before the graphics system is set
    // up, and the menu pass begins inside an open frame. The virtual clock keeps timing out of the
    // results.
    void SetUp() override
    {
        plat::UseVirtualClock(1000000);
        plat::DisplayReset();
        plat::DisplaySetHeadless(true);
        m_heaps.Build();
        m_memory.Install();
        g_graphicsSystem.Configure();
        ASSERT_TRUE(g_graphicsSystem.Initialize());
        g_graphicsSystem.SetClearColour(0x80000000);
        g_graphicsSystem.BeginFrame(0);
        m_layer.Begin();
    }
    // Undone in reverse: the texture is released while the graphics system and the memory it was
    // loaded into are still there.
    void TearDown() override
    {
        m_texture.GetHolder().Release();
        g_graphicsSystem.Finalize();
        DestroyRenderManager();
        m_memory.Remove();
        m_heaps.Destroy();
        plat::UseRealClock();
    }
    // Ends the pass and the frame with its brightness pass.
    void Finish()
    {
        // The pass must end before the frame's list is closed, or its last commands would come too
        // late to be drawn.
        m_layer.End();
        CDrawSystem& draw = *g_graphicsSystem.GetDrawSystem();
        draw.CloseFrameList(0);
        draw.PresentFrame(0);
    }
    // Rows are 512 pixels apart in video memory although 480 are shown. The alpha byte is masked
    // off, so colours compare as 0xBBGGRR.
    static uint32_t Pixel(int x, int y)
    {
        return static_cast<const uint32_t*>(plat::GeEdramGetAddr())[y * 512 + x] & 0xFFFFFFu;
    }

    GraphicsHeaps m_heaps;
    ImageMemory m_memory;
    CMenu2DLayer m_layer;
    CTextureResource m_texture;
};

TEST_F(Menu2DLayerPixelTest, RedFillShowsFullRed)
{
    m_layer.FillRect({0, 0, 64, 64}, 0xFF0000FFu);
    Finish();
    // The layer writes red to its vertices as 0x80, so full 0xFF here shows that the later steps
    // bring the halved colour back. The right and bottom edges are exclusive: 63 is filled and 64
    // is not.
    EXPECT_EQ(Pixel(0, 0), 0x0000FFu);
    EXPECT_EQ(Pixel(63, 63), 0x0000FFu);
    EXPECT_EQ(Pixel(64, 10), 0u);
    EXPECT_EQ(Pixel(10, 64), 0u);
}

TEST_F(Menu2DLayerPixelTest, HalfAlphaWhiteOverBlackIsHalfGrey)
{
    m_layer.FillRect({0, 0, 64, 64}, 0x80FFFFFFu);
    Finish();
    const uint32_t grey = Pixel(32, 32);
    // White at alpha 0x80 over black gives 255 * 128 / 255 = 128 in each channel. The tolerance of
    // 2 allows for rounding when colours are halved and restored.
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(static_cast<int>(grey >> shift & 0xFF), 0x80, 2) << shift;
}

TEST_F(Menu2DLayerPixelTest, QuarterTurnedSpriteShowsTheTextureTurned)
{
    // 8 × 8 texels in quadrants: red, green / blue, white (quadrant centres
    // stay pure under filtering).
    image::RgbaImage picture;
    picture.width = picture.height = 8;
    const uint32_t quadrants[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x)
            picture.texels.push_back(quadrants[(y / 4) * 2 + x / 4]);
    std::vector<uint8_t> gim;
    ASSERT_TRUE(image::WriteGim({{picture, 3, 1, 3}}, &gim, nullptr));
    ASSERT_EQ(m_texture.GetHolder().Load(gim.data(), static_cast<int32_t>(gim.size()), 0, false, nullptr), 1);
    m_layer.SetTexture(&m_texture);
    // Turned a quarter clockwise: the top-left corner shows the bottom-left texel.
    const int16_t quad[4][2] = {{0, 8}, {0, 0}, {8, 0}, {8, 8}};
    // The corners run clockwise from the top left. The sprite is enlarged eight times, so pixel
    // (16,16) falls on texel 2, the middle of a quadrant, where filtering mixes in no neighbour.
    m_layer.DrawSpriteQuad({0, 0, 64, 64}, quad, 0xFFFFFFFFu);
    Finish();
    EXPECT_EQ(Pixel(16, 16), 0xFF0000u);  // blue
    EXPECT_EQ(Pixel(48, 16), 0x0000FFu);  // red
    EXPECT_EQ(Pixel(48, 48), 0x00FF00u);  // green
    EXPECT_EQ(Pixel(16, 48), 0xFFFFFFu);  // white
}

// Held in a static because the lookup lambda has no captures and could not reach a font local to
// the test.
CTextRenderer* s_kanaFont = nullptr;

TEST_F(Menu2DLayerPixelTest, CentredKanaDrawOnlyInsideTheirMeasuredBox)
{
    // The IPA Gothic font the sample disc's fonts are made from.
    std::vector<uint32_t> codes;
    std::string error;
    // Only the characters of this text are rasterised, which keeps the font to a few pages.
    ASSERT_TRUE(font::SjisCodesOfText("はじめから", &codes, &error)) << error;
    font::RasterFont raster;
    ASSERT_TRUE(font::RasterizeFont("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", 24, codes, &raster, &error))
        << error;
    CBinderWriter pages;
    for (size_t i = 0; i < raster.pages.size(); ++i)
        pages.AddEntry(uint16_t(i), ("page" + std::to_string(i) + ".gim").c_str(), raster.pages[i]);
    const std::vector<uint8_t> pack = pages.Build();
    CTextRenderer font;
    ASSERT_EQ(font.Init(0), CTextRenderer::kOk);
    font.SetFont(raster.ccm.data(), uint32_t(raster.ccm.size()), false);
    ASSERT_EQ(font.LoadTexturePack(pack.data(), uint32_t(pack.size()), nullptr), CTextRenderer::kOk);
    s_kanaFont = &font;
    CMenuTextWriter::SetFontLookup([](int32_t slot) { return slot == 0 ? s_kanaFont : nullptr; });

    const char* text = "\x82\xCD\x82\xB6\x82\xDF\x82\xA9\x82\xE7";  // はじめから in Shift-JIS
    CMenuTextWriter* writer = m_layer.BeginText(0, 0, 0, 0);
    ASSERT_NE(writer->GetFont(), nullptr);
    float size[2];
    writer->Measure(size, text);
    writer->SetColor(0xFFFFFFFFu);
    // Alignment 10 centres the text both ways in the given rectangle, so the box expected below
    // lies around (240,136).
    writer->SetAlignment(10);
    writer->Draw({0, 0, 480, 272}, text, 1);
    m_layer.EndText();
    Finish();
    // The lookup is removed before the font is released, since the font is a local and later
    // lookups would return a dead pointer.
    CMenuTextWriter::SetFontLookup(nullptr);
    font.Release();

    // Half the measured size on each side of the centre, plus one pixel for filtering at the
    // edges.
    const float x0 = 240 - size[0] / 2 - 1, x1 = 240 + size[0] / 2 + 1;
    const float y0 = 136 - size[1] / 2 - 1, y1 = 136 + size[1] / 2 + 1;
    int inside = 0, outside = 0;
    for (int y = 0; y < 272; ++y)
        for (int x = 0; x < 480; ++x)
            if (Pixel(x, y) != 0) {
                const bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
                (in ? inside : outside) += 1;
            }
    EXPECT_GT(size[0], 4 * size[1]);  // five wide characters
    // Without this lower bound, a frame with no text at all would pass the check on outside
    // pixels.
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
}

}  // namespace
