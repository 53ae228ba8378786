#include "GraphicsTestSupport.h"

#include "graphics/Camera.h"
#include "graphics/DrawSystem.h"
#include "graphics/FadeSet.h"
#include "graphics/Texture.h"
#include "graphics/TextureImage.h"
#include "image/ImageWriters.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/RenderManager.h"
#include "graphics/SceneLightSystem.h"
#include "graphics/ScreenFilter.h"
#include "graphics/SpriteQuad.h"
#include "graphics/Ortho2D.h"
#include "graphics/GeStateCache.h"
#include "platform/display/Display.h"
#include "platform/display/GeCommands.h"
#include "platform/kernel/Clock.h"

#include <cstdio>
#include <vector>

namespace {

class GraphicsSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::UseVirtualClock(1000000);
        plat::DisplayReset();
        plat::DisplaySetHeadless(true);
        m_heaps.Build();
        g_graphicsSystem.Configure();
        ASSERT_TRUE(g_graphicsSystem.Initialize());
    }
    void TearDown() override
    {
        g_graphicsSystem.Finalize();
        DestroyRenderManager();  // kept by the shutdown, but its heap goes now
        m_heaps.Destroy();
        plat::UseRealClock();
    }

    void Frame()
    {
        g_graphicsSystem.PreFrame();
        g_graphicsSystem.BeginFrame(1);
        g_graphicsSystem.EndFrame(0);
    }

    // What the display shows of a half-intensity colour: doubled, then cut to
    // 5-6-5 after adding the dither value of the pixel, then widened again.
    static uint32_t Shown(uint32_t colour, int x, int y)
    {
        static const int kDither[16] = {0, 4, 1, 5, 6, 2, 7, 3, 1, 5, 0, 4, 7, 3, 6, 2};
        int d = kDither[(y & 3) * 4 + (x & 3)];
        auto channel = [&](int shift, int bits) {
            int v = std::min(255, int(colour >> shift & 0xFF) * 2);
            v = std::min(255, v + d) >> (8 - bits);
            return bits == 5 ? (v << 3 | v >> 2) : (v << 2 | v >> 4);
        };
        return uint32_t(channel(0, 5) | channel(8, 6) << 8 | channel(16, 5) << 16) | 0xFF000000u;
    }

    GraphicsHeaps m_heaps;
};

TEST_F(GraphicsSystemTest, FramesShowTheClearColourDoubledAndDithered)
{
    g_graphicsSystem.SetClearColour(0x80402010);
    for (int i = 0; i < 4; ++i)
        Frame();
    std::vector<uint32_t> picture(480 * 272);
    ASSERT_TRUE(plat::DisplayReadPicture(picture.data()));
    for (int y : {0, 1, 2, 3, 100, 271})
        for (int x : {0, 1, 2, 3, 240, 479})
            EXPECT_EQ(picture[y * 480 + x], Shown(0x80402010, x, y)) << x << "," << y;
}

TEST_F(GraphicsSystemTest, ClearColourAlphaNeverReachesTheEngine)
{
    g_graphicsSystem.SetClearColour(0x80000000);  // the reset colour: black
    for (int i = 0; i < 3; ++i)
        Frame();
    std::vector<uint32_t> picture(480 * 272);
    ASSERT_TRUE(plat::DisplayReadPicture(picture.data()));
    EXPECT_EQ(picture[0], Shown(0, 0, 0));
    EXPECT_EQ(picture[0] & 0xFFFFFF, 0u);
}

TEST_F(GraphicsSystemTest, BuffersTakeTurnsAndFramesPaceAtThirtyPerSecond)
{
    CDrawSystem& draw = *g_graphicsSystem.GetDrawSystem();
    uint32_t shown = draw.GetShownOffset(), work = draw.GetWorkOffset();
    EXPECT_EQ(shown, 0x88000u);
    EXPECT_EQ(work, 0xCC000u);
    Frame();
    EXPECT_EQ(draw.GetShownOffset(), work);
    EXPECT_EQ(draw.GetCurrentHalf(), 1);
    uint64_t t0 = plat::GetSystemTimeWide();
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_NEAR(double(plat::GetSystemTimeWide() - t0), 1e6, 1e6 / 30);
    uint32_t size = 0;
    void* free = draw.GetFreeVideoMemory(&size);
    EXPECT_EQ(size, 0xF0000u);
    EXPECT_EQ(plat::GeDeviceAddress(free), plat::kGeVideoMemoryBase + 0x110000);
}

TEST_F(GraphicsSystemTest, BeginAndEndAreGuardedByTheInFrameFlag)
{
    g_graphicsSystem.EndFrame(0);  // no frame open: nothing
    EXPECT_EQ(g_graphicsSystem.GetDrawSystem()->GetCurrentHalf(), 0);
    g_graphicsSystem.BeginFrame(0);
    EXPECT_FALSE(GetRenderManager()->IsFrameOpen());
    g_graphicsSystem.BeginFrame(1);  // second begin: nothing
    EXPECT_FALSE(GetRenderManager()->IsFrameOpen());
    g_graphicsSystem.EndFrame(0);
    EXPECT_FALSE(g_graphicsSystem.IsInFrame());
    EXPECT_EQ(g_graphicsSystem.GetDrawSystem()->GetCurrentHalf(), 1);
    g_graphicsSystem.BeginFrame(1);
    EXPECT_TRUE(GetRenderManager()->IsFrameOpen());
    EXPECT_EQ(g_sceneLightSystem->GetCurrentLightSet(), -2);
    g_graphicsSystem.EndFrame(0);
    EXPECT_FALSE(GetRenderManager()->IsFrameOpen());
}

TEST_F(GraphicsSystemTest, TexturedSpriteQuadInTwoDModeLandsInTheRenderTarget)
{
    // A 2 × 2 texture of four colours drawn over (8, 8)-(10, 10) at half
    // intensity with nearest filtering and read back from the render target.
    auto* texels = static_cast<uint32_t*>(plat::GeMainArenaAlloc(64, 16));
    const uint32_t colours[4] = {0xFF000080, 0xFF008000, 0xFF800000, 0xFF808080};
    texels[0] = colours[0];
    texels[1] = colours[1];
    texels[4] = colours[2];
    texels[5] = colours[3];
    g_graphicsSystem.SetClearColour(0x80000000);
    g_graphicsSystem.BeginFrame(0);
    BeginOrtho2D(0, 0, 1);
    CGeStateCache& cache = *g_geStateCache;
    cache.Disable(plat::kGuLighting);
    cache.Disable(plat::kGuDepthTest);
    cache.Enable(plat::kGuTexture2D);
    plat::GuTexMode(plat::kGePixel8888, 0, 0, 0);
    plat::GuTexImage(0, 2, 2, 4, texels);
    plat::GuTexFilter(0, 0);
    cache.SetTextureFunction(0, 1);
    CSpriteQuad quad;
    quad.SetRect(8, 8, 2, 2);
    quad.SetUV(0, 0, 1, 1);
    quad.Draw(0);
    EndOrtho2D();
    CDrawSystem& draw = *g_graphicsSystem.GetDrawSystem();
    draw.CloseFrameList(2);  // no brightness pass: the target keeps half intensity
    draw.PresentFrame(0);
    const auto* target = static_cast<const uint32_t*>(plat::GeEdramGetAddr());
    EXPECT_EQ(target[8 * 512 + 8] & 0xFFFFFF, colours[0] & 0xFFFFFF);
    EXPECT_EQ(target[8 * 512 + 9] & 0xFFFFFF, colours[1] & 0xFFFFFF);
    EXPECT_EQ(target[9 * 512 + 8] & 0xFFFFFF, colours[2] & 0xFFFFFF);
    EXPECT_EQ(target[9 * 512 + 9] & 0xFFFFFF, colours[3] & 0xFFFFFF);
    EXPECT_EQ(target[10 * 512 + 10] & 0xFFFFFF, 0u);
}

TEST_F(GraphicsSystemTest, CameraViewFoldedIntoTheModelPlacesGeometry)
{
    // The camera sits 10 units behind the origin looking down −z; the view is
    // folded into the model matrix, the engine's view stays identity.
    CCamera camera;
    camera.view(3, 2) = -10;
    g_graphicsSystem.SetCurrentCamera(&camera);
    g_graphicsSystem.SetClearColour(0x80000000);
    g_graphicsSystem.BeginFrame(1);
    CGeStateCache& cache = *g_geStateCache;
    cache.Disable(plat::kGuLighting);
    cache.Disable(plat::kGuTexture2D);
    cache.Disable(plat::kGuCullFace);
    struct Vertex
    {
        uint32_t colour;
        float x, y, z;
    };
    auto* v = static_cast<Vertex*>(plat::GuGetMemory(3 * sizeof(Vertex)));
    ASSERT_NE(v, nullptr);
    v[0] = {0xFF0000FF, -1, -1, 0};
    v[1] = {0xFF0000FF, 1, -1, 0};
    v[2] = {0xFF0000FF, 0, 1, 0};
    CDrawSystem& draw = *g_graphicsSystem.GetDrawSystem();
    plat::GumMatrixMode(plat::kGuModel);
    plat::GumLoadMatrix(draw.GetViewMatrix().m);
    plat::GumDrawArray(plat::kGePrimTriangles, 7u << plat::kGeVertexColourShift | 3u << plat::kGeVertexPosShift, 3,
                       nullptr, v);
    draw.CloseFrameList(2);
    draw.PresentFrame(0);
    g_graphicsSystem.EndFrame(0);
    g_graphicsSystem.SetCurrentCamera(nullptr);
    const auto* target = static_cast<const uint32_t*>(plat::GeEdramGetAddr());
    EXPECT_EQ(target[136 * 512 + 240] & 0xFFFFFF, 0x0000FFu);
    // 45° field of view: a half-height of 1 at distance 10 spans 136 / (10 tan 22.5°) ≈ 33 rows.
    EXPECT_EQ(target[(136 - 28) * 512 + 240] & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(target[(136 - 38) * 512 + 240] & 0xFFFFFF, 0u);
}

TEST_F(GraphicsSystemTest, ScreenFilterOfAlpha80CoversTheFrame)
{
    g_graphicsSystem.SetClearColour(0x80000000);
    for (int i = 0; i < 2; ++i) {
        g_graphicsSystem.BeginFrame(1);
        g_graphicsSystem.GetScreenFilter()->SetColour(0x80FF0000);  // blue, opaque
        g_graphicsSystem.EndFrame(0);
    }
    std::vector<uint32_t> picture(480 * 272);
    ASSERT_TRUE(plat::DisplayReadPicture(picture.data()));
    EXPECT_EQ(picture[0], 0xFFFF0000u);
    EXPECT_EQ(picture[136 * 480 + 240], 0xFFFF0000u);
}

// One frame over a grey clear colour whose items draw through the render
// buckets; the render target is read at half intensity (no brightness pass).
// The clear colour reaches the draw system after the frame's clear, so the
// grey needs a frame before.
uint32_t RenderTargetAfter(void (*draw)())
{
    g_graphicsSystem.SetClearColour(0x80404040);
    g_graphicsSystem.BeginFrame(1);
    g_graphicsSystem.EndFrame(0);
    g_graphicsSystem.BeginFrame(1);
    draw();
    GetRenderManager()->Flush();
    if (g_graphicsSystem.GetScreenFilter() != nullptr)
        g_graphicsSystem.GetScreenFilter()->Draw();
    CDrawSystem& system = *g_graphicsSystem.GetDrawSystem();
    system.CloseFrameList(2);
    system.PresentFrame(0);
    g_graphicsSystem.EndFrame(0);
    return static_cast<const uint32_t*>(plat::GeEdramGetAddr())[100 * 512 + 200];
}

#define ExpectGrey(pixel, level) ExpectGreyAt(__LINE__, pixel, level)
void ExpectGreyAt(int line, uint32_t pixel, int level)
{
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(int(pixel >> shift & 0xFF), level, 2) << std::hex << pixel << " line " << std::dec << line;
}

TEST_F(GraphicsSystemTest, HalfFadeDarkensThePictureByHalf)
{
    ExpectGrey(RenderTargetAfter([] {}), 0x40);
    ASSERT_TRUE(FadeOut(1, 0.0f));
    GetFadeSet()->GetLayer(1)->level = 0.5f;  // black at alpha 127
    ExpectGrey(RenderTargetAfter([] { GetFadeSet()->Draw(); }), 0x40 * 128 / 255);
    // Layer 3 covered draws at half opacity: alpha 127 too.
    ClearAllFades();
    ASSERT_TRUE(FadeOut(3, 0.0f));
    ExpectGrey(RenderTargetAfter([] { GetFadeSet()->Draw(); }), 0x40 * 128 / 255);
    ClearAllFades();
    ExpectGrey(RenderTargetAfter([] { GetFadeSet()->Draw(); }), 0x40);  // clear layers submit nothing
}

TEST_F(GraphicsSystemTest, TintAddsItsColourTimesItsAlpha)
{
    static CScreenTint tint;
    tint.colour = 0x7F202020;
    ExpectGrey(RenderTargetAfter([] { tint.Submit(); }), 0x40 + 0x20 * 127 / 255);
    int32_t blend[5];
    g_geStateCache->GetBlendFunc(blend);
    EXPECT_EQ(blend[1], 2);
}

TEST_F(GraphicsSystemTest, FilterBelowOpaqueBlendsByItsAlpha)
{
    // Alpha 0x40 is half of opaque 0x80: white at half intensity (0x80) blended at 127.
    ExpectGrey(RenderTargetAfter([] { g_graphicsSystem.GetScreenFilter()->SetColour(0x40FFFFFF); }),
               (0x80 * 127 + 0x40 * 128) / 255);
}

// Decoded textures of each indexed kind and TIM2 drawn 2 × 2 at (8, 8)
// with nearest filtering, read back from the render target.
TEST_F(GraphicsSystemTest, DecodedTexturesDrawTheirTexels)
{
    ImageMemory memory;
    memory.Install();
    image::RgbaImage picture;
    picture.width = 2;
    picture.height = 2;
    picture.texels = {0xFF0000C0, 0xFF00C000, 0xFFC00000, 0xFF404040};
    std::vector<std::vector<uint8_t>> files(3);
    ASSERT_TRUE(image::WriteGim({{picture, 4, 1, 3}}, &files[0], nullptr));
    ASSERT_TRUE(image::WriteGim({{picture, 5, 1, 3}}, &files[1], nullptr));
    ASSERT_TRUE(image::WriteTim2({{picture, 2, 1, 3, false}}, false, &files[2], nullptr));
    for (const std::vector<uint8_t>& file : files) {
        CTexture texture;
        ASSERT_EQ(texture.Load(file.data(), int32_t(file.size()), 0, false, nullptr), 1);
        g_graphicsSystem.SetClearColour(0x80000000);
        g_graphicsSystem.BeginFrame(0);
        BeginOrtho2D(0, 0, 1);
        CGeStateCache& cache = *g_geStateCache;
        cache.Disable(plat::kGuLighting);
        cache.Disable(plat::kGuDepthTest);
        cache.Enable(plat::kGuTexture2D);
        plat::GuTexFilter(0, 0);
        cache.SetTextureFunction(0, 1);
        CSpriteQuad quad;
        quad.SetTexture(&texture);
        quad.SetRect(8, 8, 2, 2);
        quad.SetUV(0, 0, 1, 1);
        quad.Draw(0);
        EndOrtho2D();
        CDrawSystem& draw = *g_graphicsSystem.GetDrawSystem();
        draw.CloseFrameList(2);
        draw.PresentFrame(0);
        g_graphicsSystem.EndFrame(0);
        const auto* target = static_cast<const uint32_t*>(plat::GeEdramGetAddr());
        EXPECT_EQ(target[8 * 512 + 8] & 0xFFFFFF, picture.texels[0] & 0xFFFFFF);
        EXPECT_EQ(target[8 * 512 + 9] & 0xFFFFFF, picture.texels[1] & 0xFFFFFF);
        EXPECT_EQ(target[9 * 512 + 8] & 0xFFFFFF, picture.texels[2] & 0xFFFFFF);
        EXPECT_EQ(target[9 * 512 + 9] & 0xFFFFFF, picture.texels[3] & 0xFFFFFF);
    }
    memory.Remove();
}

// Draws a texture over (8, 8) at size w × h from texel (0, 0) to (tw, th),
// with the frame's filter (linear unless nearest), and returns the render
// target (kept at half intensity).
const uint32_t* DrawTexture(CTexture& texture, float w, float h, float tw, float th, bool nearest)
{
    g_graphicsSystem.SetClearColour(0x80000000);
    g_graphicsSystem.BeginFrame(0);
    BeginOrtho2D(0, 0, 1);
    CGeStateCache& cache = *g_geStateCache;
    cache.Disable(plat::kGuLighting);
    cache.Disable(plat::kGuDepthTest);
    cache.Enable(plat::kGuTexture2D);
    if (nearest)
        plat::GuTexFilter(0, 0);
    cache.SetTextureFunction(0, 1);
    CSpriteQuad quad;
    quad.SetTexture(&texture);
    quad.SetRect(8, 8, w, h);
    // Texel coordinates through the image's scale onto the bound size.
    const float su = texture.GetImage()->uvScale[0] / float(texture.GetWidth());
    const float sv = texture.GetImage()->uvScale[1] / float(texture.GetHeight());
    quad.SetUV(0, 0, tw * su, th * sv);
    quad.Draw(0);
    EndOrtho2D();
    CDrawSystem& draw = *g_graphicsSystem.GetDrawSystem();
    draw.CloseFrameList(2);
    draw.PresentFrame(0);
    g_graphicsSystem.EndFrame(0);
    return static_cast<const uint32_t*>(plat::GeEdramGetAddr());
}

TEST_F(GraphicsSystemTest, PicturesOfNoPowerOfTwoSizeDrawOnlyTheirOwnTexels)
{
    ImageMemory memory;
    memory.Install();
    // 1 × 3 rows red, green, blue (24-bit BMP, and a 4-bit GIM whose stored
    // rows are copied into the bound layout), drawn three times larger under
    // the linear filter: the bottom rows blend with the padding below the
    // picture, which must repeat its last row.
    image::RgbaImage column;
    column.width = 1;
    column.height = 3;
    column.texels = {0xFF0000C0, 0xFF00C000, 0xFFC00000};
    std::vector<std::vector<uint8_t>> files(2);
    ASSERT_TRUE(image::WriteBmp(column, {24, false, false, false}, &files[0], nullptr));
    ASSERT_TRUE(image::WriteGim({{column, 4, 1, 3}}, &files[1], nullptr));
    for (const std::vector<uint8_t>& file : files) {
        CTexture texture;
        ASSERT_EQ(texture.Load(file.data(), int32_t(file.size()), 0, false, nullptr), 1);
        const uint32_t* target = DrawTexture(texture, 3, 9, 1, 3, false);
        for (int x = 8; x < 11; ++x) {
            EXPECT_EQ(target[16 * 512 + x] & 0xFFFFFF, 0xC00000u) << "bottom row at " << x;
            EXPECT_EQ(target[12 * 512 + x] & 0xFFFFFF, 0x00C000u) << "middle row at " << x;
        }
    }

    // 33 × 3 texels of 16 bits: rows are read with the stride they were
    // written with, wider than the picture's own pitch.
    image::RgbaImage wide;
    wide.width = 33;
    wide.height = 3;
    const uint32_t colours[7] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFF00FFFF, 0xFFFF00FF, 0xFFFFFF00, 0xFFFFFFFF};
    for (uint32_t y = 0; y < wide.height; ++y)
        for (uint32_t x = 0; x < wide.width; ++x)
            wide.texels.push_back(colours[(x + 3 * y) % 7]);
    std::vector<uint8_t> bmp;
    ASSERT_TRUE(image::WriteBmp(wide, {16, false, false, false}, &bmp, nullptr));
    {
        CTexture texture;
        ASSERT_EQ(texture.Load(bmp.data(), int32_t(bmp.size()), 0, false, nullptr), 1);
        const uint32_t* target = DrawTexture(texture, 33, 3, 33, 3, true);
        for (uint32_t y = 0; y < wide.height; ++y)
            for (uint32_t x = 0; x < wide.width; ++x)
                ASSERT_EQ(target[(8 + y) * 512 + 8 + x] & 0xFFFFFF, wide.At(x, y) & 0xFFFFFF) << x << "," << y;
    }
    memory.Remove();
}

TEST_F(GraphicsSystemTest, ScreenshotIsAPngOfThePicture)
{
    Frame();
    Frame();
    const char* path = "graphics_screenshot_test.png";
    ASSERT_TRUE(plat::DisplayWriteScreenshot(path));
    FILE* file = std::fopen(path, "rb");
    ASSERT_NE(file, nullptr);
    unsigned char header[8] = {};
    EXPECT_EQ(std::fread(header, 1, 8, file), 8u);
    std::fclose(file);
    std::remove(path);
    EXPECT_EQ(header[1], 'P');
    EXPECT_EQ(header[2], 'N');
    EXPECT_EQ(header[3], 'G');

    // The host script's verb writes the same file.
    const std::string_view args[] = {path};
    EXPECT_TRUE(plat::DisplayHandleScriptEvent("screenshot", args));
    file = std::fopen(path, "rb");
    EXPECT_NE(file, nullptr);
    if (file != nullptr)
        std::fclose(file);
    std::remove(path);
    EXPECT_TRUE(plat::DisplayHandleScriptEvent("screenshot", {}));
    EXPECT_FALSE(plat::DisplayHandleScriptEvent("press", args));
}

}  // namespace
