/*
 * Draws one layout holding rectangles, a sprite, text, an animated item and a rotated embedded
 * dialog, then checks single pixels of the finished frame. The fixture brings up clock, display,
 * heaps and graphics, while the test builds a texture and a font in memory, hands both to the
 * layout engine, runs half a second of animation and presents one frame. Everything the layout
 * borrowed is taken back before the checks, which read only frame memory and therefore have to
 * come before the fixture shuts graphics down.
 */
#include "menu/Menu2DLayer.h"

#include "binder/BinderWriter.h"
#include "font/FontWriter.h"
#include "graphics/DrawSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/GraphicsTestSupport.h"
#include "graphics/RenderManager.h"
#include "graphics/TextRenderer.h"
#include "image/ImageWriters.h"
#include "layout/LayoutTestSupport.h"
#include "platform/display/Display.h"
#include "platform/display/GeMemory.h"
#include "platform/kernel/Clock.h"
#include "resource/TextureResource.h"

#include <fstream>
#include <vector>

namespace {

using namespace layouttest;

// The font lookup lambda captures nothing and so reaches the font through this pointer. It points
// at a local of the test, so the lookup must be removed before that renderer is released.
CTextRenderer* s_font = nullptr;

// One layout of every drawing kind, drawn by the layout engine through the
// menu 2D layer and the software engine into a 480 × 272 frame.
class MenuLayoutPixelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Virtual time keeps the run independent of the machine's real clock.
        plat::UseVirtualClock(1000000);
        plat::DisplayReset();
        plat::DisplaySetHeadless(true);
        m_heaps.Build();
        m_memory.Install();
        g_graphicsSystem.Configure();
        ASSERT_TRUE(g_graphicsSystem.Initialize());
        // The colour bits are zero, so a pixel nothing was drawn on reads as 0 through Pixel.
        g_graphicsSystem.SetClearColour(0x80000000);
    }
    void TearDown() override
    {
        // The texture goes first, while graphics and the heaps still exist.
        m_texture.GetHolder().Release();
        g_graphicsSystem.Finalize();
        DestroyRenderManager();
        m_memory.Remove();
        m_heaps.Destroy();
        plat::UseRealClock();
    }
    // Rows are 512 pixels apart although only 480 are shown, so (35, 35) is element 35 * 512 + 35
    // = 17955. The top byte is masked off, and red is the lowest byte: the layout's #FFFF0000
    // reads back as 0x0000FF.
    static uint32_t Pixel(int x, int y)
    {
        return static_cast<const uint32_t*>(plat::GeEdramGetAddr())[y * 512 + x] & 0xFFFFFFu;
    }

    GraphicsHeaps m_heaps;
    ImageMemory m_memory;
    CTextureResource m_texture;
};

constexpr const char* kLayout = R"(dialog D rect=0,0,480,272 schedules=walk,-,-,-,-
  item red
    shape MonoRect rect=10,10,60,60 colour=#FFFF0000
    control Static
  item green
    shape GouraudRect rect=70,10,120,60 colours=#FF00FF00,#FF00FF00,#FF00FF00,#FF00FF00
    control Static
  item sprite
    shape Sprite rect=130,10,194,74 uv=0,0,8,8 texture=31100
    control Static
  item text
    shape Text rect=10,100,200,140 source=text text="Hello" font=0 align=centre
    control Static
  item walker
    shape MonoRect rect=10,200,30,220 colour=#FFFFFFFF
    control Static
  item turned
    shape Dialog rect=300,100,340,120 dialog=Inner rotation=20,10,1.5707964
    control Static
dialog Inner rect=0,0,40,20
  item blue
    shape MonoRect rect=0,0,40,20 colour=#FF0000FF
    control Static
animation move length=30
  track position
    key frame=0 mode=1 curve=linear value=0,0
    key frame=30 mode=1 curve=linear value=100,0
schedule walk length=30
  target walker
    key start=0 length=30 kind=animation play=loop target=move
)";

TEST_F(MenuLayoutPixelTest, EveryKindReachesThePixels)
{
    // Sprite texture: 8 × 8 texels in quadrants red, green / blue, white.
    image::RgbaImage picture;
    picture.width = picture.height = 8;
    const uint32_t quadrants[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};
    // Integer division picks the quadrant: texel (5, 2) gives 0 * 2 + 1 = 1, green.
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x)
            picture.texels.push_back(quadrants[(y / 4) * 2 + x / 4]);
    std::vector<uint8_t> gim;
    ASSERT_TRUE(image::WriteGim({{picture, 3, 1, 3}}, &gim, nullptr));
    ASSERT_EQ(m_texture.GetHolder().Load(gim.data(), static_cast<int32_t>(gim.size()), 0, false, nullptr), 1);

    // The font the sample disc's fonts are made from.
    std::vector<uint32_t> codes;
    std::string error;
    // Only the characters of the layout's text are rasterized, so other text in the layout needs
    // its characters added here.
    ASSERT_TRUE(font::SjisCodesOfText("Hello", &codes, &error)) << error;
    font::RasterFont raster;
    // Needs this font file on the machine; without it the test stops here.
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
    s_font = &font;
    // Slot 0 matches font=0 of the text item; other slots get no font.
    CMenuTextWriter::SetFontLookup([](int32_t slot) { return slot == 0 ? s_font : nullptr; });

    CHeap* heap = GetHeap(kHeapSystem);
    auto* manager = NewInHeap<CTestManager>(heap, heap);
    ASSERT_NE(manager, nullptr);
    manager->Init(nullptr);
    manager->plainSets = true;
    manager->files["Set.drb"] = Image(kLayout);
    ASSERT_EQ(manager->RegisterSet("Set", "Set.drb", nullptr), 1);
    CLayout* set = manager->GetSetEntryAt(0)->set;
    // The number has to match texture=31100 of the sprite item. The texture stays the fixture's,
    // so it is taken out again below, before the set is released.
    ASSERT_TRUE(set->SetSetTexture(31100, &m_texture, nullptr));
    manager->OpenLayout("D", "D", 0);
    CLayoutDialog* dialog = manager->FindLayout("D");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->PlayPrimaryAnimation(0));
    // Fifteen steps of 1/30 s reach frame 15 of the 30-frame move, so the walker is at 100 * 15 /
    // 30 = 50 px.
    for (int32_t i = 0; i < 15; ++i)
        manager->UpdateLayouts(1.0f / 30);

    g_graphicsSystem.BeginFrame(0);
    CMenu2DLayer layer;
    layer.Begin();
    manager->DrawLayouts(&layer);
    layer.End();
    CDrawSystem& draw = *g_graphicsSystem.GetDrawSystem();
    draw.CloseFrameList(0);
    draw.PresentFrame(0);

    // From here the borrowed objects are undone: lookup, texture, layout, set, manager, then the
    // font itself.
    CMenuTextWriter::SetFontLookup(nullptr);
    CTextureResource* taken = nullptr;
    LayoutTextureRelease release = nullptr;
    set->TakeSetTexture(31100, &taken, &release);
    manager->CloseLayout("D", 0, true);
    manager->PurgeClosedLayouts();
    EXPECT_EQ(manager->ReleaseSet("Set", true), 1);
    DeleteInHeap(manager);
    font.Release();

    // The frame as a PNG beside the test, for a look.
    image::RgbaImage frame;
    frame.width = 480;
    frame.height = 272;
    // Pixel drops the top byte, so alpha is set to full to make the picture opaque. The file is
    // written before the pixel checks and so exists when one of them fails.
    for (int y = 0; y < 272; ++y)
        for (int x = 0; x < 480; ++x)
            frame.texels.push_back(Pixel(x, y) | 0xFF000000u);
    const std::vector<uint8_t> png = image::WritePng(frame);
    std::ofstream("MenuLayoutPixelTest.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

    EXPECT_EQ(Pixel(35, 35), 0x0000FFu);   // red rectangle
    EXPECT_EQ(Pixel(95, 35), 0x00FF00u);   // green gouraud rectangle
    // Eight texels span 64 pixels, 8 each: (146, 26) is 16 px in from the corner, texel (2, 2),
    // and x = 178 gives texel column 6. Each probe is thus well inside its quadrant.
    EXPECT_EQ(Pixel(146, 26), 0x0000FFu);  // sprite texels: red top-left
    EXPECT_EQ(Pixel(178, 26), 0x00FF00u);
    EXPECT_EQ(Pixel(146, 58), 0xFF0000u);
    EXPECT_EQ(Pixel(178, 58), 0xFFFFFFu);
    // The walker moved 50 px on: now at 60..80.
    EXPECT_EQ(Pixel(70, 210), 0xFFFFFFu);
    // The walker's starting place must be empty, so it was moved and not drawn twice.
    EXPECT_EQ(Pixel(20, 210), 0u);
    // The embedded dialog turned a quarter about (320, 110): 310..330 × 90..130.
    EXPECT_EQ(Pixel(320, 95), 0xFF0000u);
    // This and y = 95 lie outside the unturned rectangle (y 100..120), while (305, 110) lies
    // inside it but outside the turned one, so a missing rotation fails all three.
    EXPECT_EQ(Pixel(320, 125), 0xFF0000u);
    EXPECT_EQ(Pixel(305, 110), 0u);
    // Glyph pixels only inside the text item.
    int inside = 0, outside = 0;
    // The scanned area starts below the sprite, which ends at y = 74, and stops left of the turned
    // dialog at x = 310. The walker is the only other shape in it and is skipped by its moved
    // position, so that skip must follow any change to the animation.
    for (int y = 80; y < 272; ++y)
        for (int x = 0; x < 290; ++x) {
            const uint32_t p = Pixel(x, y);
            if (p == 0 || (x >= 60 && x < 80 && y >= 200 && y < 220))
                continue;
            const bool in = x >= 10 && x < 200 && y >= 100 && y < 140;
            (in ? inside : outside) += 1;
        }
    // A lower bound and not an exact count, which would depend on the glyph shapes.
    EXPECT_GT(inside, 30);
    EXPECT_EQ(outside, 0);
}

}  // namespace
