#include "menu/Menu2DLayer.h"

#include "graphics/DrawSystem.h"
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
        m_layer.End();
        CDrawSystem& draw = *g_graphicsSystem.GetDrawSystem();
        draw.CloseFrameList(0);
        draw.PresentFrame(0);
    }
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
    m_layer.DrawSpriteQuad({0, 0, 64, 64}, quad, 0xFFFFFFFFu);
    Finish();
    EXPECT_EQ(Pixel(16, 16), 0xFF0000u);  // blue
    EXPECT_EQ(Pixel(48, 16), 0x0000FFu);  // red
    EXPECT_EQ(Pixel(48, 48), 0x00FF00u);  // green
    EXPECT_EQ(Pixel(16, 48), 0xFFFFFFu);  // white
}

}  // namespace
