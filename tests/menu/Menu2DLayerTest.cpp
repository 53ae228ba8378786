/*
 * Compares the exact display-list commands and vertices that the menu layer records, without
 * drawing them. A test marks the list, calls a primitive, then decodes the words since the mark
 * with Commands and prints the vertices just written with Strip. The layer keeps its vertices in
 * chunks inside the list and jumps over them, which is why the decoder has to follow jumps. State
 * such as texturing and blending goes through a cache, so the expected text also depends on what
 * was set before the mark.
 */
#include "menu/Menu2DLayer.h"

#include "graphics/GeStateCache.h"
#include "graphics/GraphicsTestSupport.h"
#include "graphics/TextureImage.h"
#include "image/ImageWriters.h"
#include "platform/display/GeCommands.h"
#include "platform/display/GeExecute.h"
#include "resource/TextureResource.h"

#include <string>
#include <vector>

namespace {

class Menu2DLayerTest : public ::testing::Test
{
protected:
    // The state cache is reset after the list starts, so each test begins from the same known
    // state. The mark comes after Begin, which keeps the commands that open the pass out of the
    // expected text.
    void SetUp() override
    {
        m_heaps.Build();
        m_memory.Install();
        plat::GuInit();
        m_list.Start();
        ResetGeState();
        m_layer.Begin();
        m_list.Mark();
    }
    // The pass is ended while the list is still usable, and the texture is released before the
    // memory under it goes.
    void TearDown() override
    {
        m_layer.End();
        m_texture.GetHolder().Release();
        m_memory.Remove();
        m_heaps.Destroy();
    }

    // The commands recorded since the mark, one decoded line each, with the
    // vertex memory the list jumps over left out.
    std::string Commands() const
    {
        std::string out;
        const uint32_t* w = m_list.Words();
        const uint32_t* end = plat::GuGetCursor();
        uint32_t base = 0;
        // Walks the words up to the cursor. Each word holds its command in the top 8 bits and its
        // argument in the lower 24.
        while (w < end) {
            const uint32_t word = *w;
            const uint32_t command = word >> 24;
            // Addresses depend on where the list lies: only the command is kept.
            if (command == plat::kGeJump || command == plat::kGeVertexAddr)
                out += plat::GeDecodeCommand(word).substr(0, plat::GeDecodeCommand(word).find(' ')) + " @\n";
            else
                out += plat::GeDecodeCommand(word) + "\n";
            if (word >> 24 == plat::kGeBase)
                base = word & 0xFFFFFF;
            if (word >> 24 == plat::kGeJump) {
                // A jump carries just the low 24 bits of its target. The upper bits come from the
                // last base command: base 0x080000 gives 0x08000000, to which the argument is
                // added.
                const uint32_t target = (base & 0x0F0000) << 8 | (word & 0xFFFFFF);
                w = static_cast<const uint32_t*>(plat::GeHostAddress(target, 4));
                // Carries on at the target without stepping to the next word, because what lies
                // between is vertex data and would decode as nonsense commands.
                continue;
            }
            ++w;
        }
        return out;
    }
    // Binds a 100 × 40 texture.
    void BindTexture()
    {
        // Neither side is a power of two, so the tests can tell the picture's size from that of
        // the texture that holds it.
        image::RgbaImage picture;
        picture.width = 100;
        picture.height = 40;
        picture.texels.assign(100 * 40, 0xFFFFFFFFu);
        std::vector<uint8_t> gim;
        ASSERT_TRUE(image::WriteGim({{picture, 3, 1, 3}}, &gim, nullptr));
        ASSERT_EQ(m_texture.GetHolder().Load(gim.data(), static_cast<int32_t>(gim.size()), 0, false, nullptr), 1);
        m_layer.SetTexture(&m_texture);
    }
    // Prints the four vertices in strip order: top left, top right, bottom left, bottom right. The
    // %g format drops trailing zeros, so whole coordinates appear without a decimal point.
    static std::string Strip(const Menu2DVertex* v)
    {
        std::string out;
        char line[96];
        for (int i = 0; i < 4; ++i) {
            std::snprintf(line, sizeof(line), "(%g,%g) #%08X uv(%g,%g)\n", double{v[i].x}, double{v[i].y}, v[i].color,
                          double{v[i].u}, double{v[i].v});
            out += line;
        }
        return out;
    }

    GraphicsHeaps m_heaps;
    ImageMemory m_memory;
    ListRecorder m_list;
    CMenu2DLayer m_layer;
    CTextureResource m_texture;
};

// Golden lists: the commands each primitive records and the strip it writes.
TEST_F(Menu2DLayerTest, FillRectIsOneUntexturedStripWithHalvedColours)
{
    // Each colour channel is halved, 0xFF to 0x80, while alpha keeps its 0xFF. The list first
    // turns texturing off, then jumps over a new vertex chunk, and then draws one strip of four
    // vertices.
    m_layer.FillRect({10, 20, 30, 40}, 0xFF0000FFu);
    EXPECT_EQ(Commands(), "texture 0x000000\n"
                          "base 0x080000\n"
                          "jump @\n"
                          "vtype 0x00019F\n"
                          "base 0x080000\n"
                          "vaddr @\n"
                          "prim 4 4\n");
    EXPECT_EQ(Strip(m_layer.GetLastStrip()), "(10,20) #FF000080 uv(0,0)\n"
                                             "(30,20) #FF000080 uv(0,0)\n"
                                             "(10,40) #FF000080 uv(0,0)\n"
                                             "(30,40) #FF000080 uv(0,0)\n");
}

TEST_F(Menu2DLayerTest, HalfWidthFrameDrawsOnePixelBars)
{
    // A width of 0.5 gives bars one pixel thick. They are drawn in the order top, left, bottom,
    // right, and the side bars run only from 1 to 19. The corners are therefore covered once; an
    // overlap would show, because this colour is half transparent.
    m_layer.DrawFrame({0, 0, 50, 20}, 0x80FFFFFFu, 0.5f);
    EXPECT_EQ(Commands(), "texture 0x000000\n"
                          "base 0x080000\n"
                          "jump @\n"
                          "vtype 0x00019F\n"
                          "base 0x080000\n"
                          "vaddr @\n"
                          "prim 4 4\n"
                          "vtype 0x00019F\n"
                          "base 0x080000\n"
                          "vaddr @\n"
                          "prim 4 4\n"
                          "vtype 0x00019F\n"
                          "base 0x080000\n"
                          "vaddr @\n"
                          "prim 4 4\n"
                          "vtype 0x00019F\n"
                          "base 0x080000\n"
                          "vaddr @\n"
                          "prim 4 4\n");
    const Menu2DVertex* last = m_layer.GetLastStrip();
    std::string strips;
    // GetLastStrip points to the newest strip, and strips in one chunk follow each other, four
    // vertices each. Stepping back 12 vertices reaches the first of the four, so the text comes
    // out in drawing order.
    for (int i = 3; i >= 0; --i)
        strips += Strip(last - 4 * i);
    EXPECT_EQ(strips, "(0,0) #80808080 uv(0,0)\n"
                      "(50,0) #80808080 uv(0,0)\n"
                      "(0,1) #80808080 uv(0,0)\n"
                      "(50,1) #80808080 uv(0,0)\n"
                      "(0,1) #80808080 uv(0,0)\n"
                      "(1,1) #80808080 uv(0,0)\n"
                      "(0,19) #80808080 uv(0,0)\n"
                      "(1,19) #80808080 uv(0,0)\n"
                      "(0,19) #80808080 uv(0,0)\n"
                      "(50,19) #80808080 uv(0,0)\n"
                      "(0,20) #80808080 uv(0,0)\n"
                      "(50,20) #80808080 uv(0,0)\n"
                      "(49,1) #80808080 uv(0,0)\n"
                      "(50,1) #80808080 uv(0,0)\n"
                      "(49,19) #80808080 uv(0,0)\n"
                      "(50,19) #80808080 uv(0,0)\n");
}

TEST_F(Menu2DLayerTest, GouraudFrameBandsAreOneWider)
{
    // With the same width of 0.5 the bands are 2 pixels wide, not 1. The four colours belong to
    // the corners, clockwise from the top left: red, green, blue, white. The left band therefore
    // runs from red at the top to white at the bottom.
    m_layer.DrawGouraudFrame({0, 0, 50, 20}, {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu}, 0.5f);
    EXPECT_EQ(Commands(), "texture 0x000000\n"
                          "base 0x080000\n"
                          "jump @\n"
                          "vtype 0x00019F\n"
                          "base 0x080000\n"
                          "vaddr @\n"
                          "prim 4 4\n"
                          "vtype 0x00019F\n"
                          "base 0x080000\n"
                          "vaddr @\n"
                          "prim 4 4\n"
                          "vtype 0x00019F\n"
                          "base 0x080000\n"
                          "vaddr @\n"
                          "prim 4 4\n"
                          "vtype 0x00019F\n"
                          "base 0x080000\n"
                          "vaddr @\n"
                          "prim 4 4\n"
                          "vtype 0x00019F\n"
                          "base 0x080000\n"
                          "vaddr @\n"
                          "prim 4 4\n"
                          "vtype 0x00019F\n"
                          "base 0x080000\n"
                          "vaddr @\n"
                          "prim 4 4\n"
                          "vtype 0x00019F\n"
                          "base 0x080000\n"
                          "vaddr @\n"
                          "prim 4 4\n"
                          "vtype 0x00019F\n"
                          "base 0x080000\n"
                          "vaddr @\n"
                          "prim 4 4\n");
    const Menu2DVertex* last = m_layer.GetLastStrip();
    std::string strips;
    // Eight strips: the four bands in the order top, left, bottom, right, then four corner squares
    // clockwise from the top left. Each square has a single colour, and each band blends between
    // the colours of the corners it joins. The list above has one jump, so the eight lie in one
    // chunk and can be reached by stepping back.
    for (int i = 7; i >= 0; --i)
        strips += Strip(last - 4 * i);
    EXPECT_EQ(strips, "(2,0) #FF000080 uv(0,0)\n"
                      "(48,0) #FF008000 uv(0,0)\n"
                      "(2,2) #FF000080 uv(0,0)\n"
                      "(48,2) #FF008000 uv(0,0)\n"
                      "(0,2) #FF000080 uv(0,0)\n"
                      "(2,2) #FF000080 uv(0,0)\n"
                      "(0,18) #FF808080 uv(0,0)\n"
                      "(2,18) #FF808080 uv(0,0)\n"
                      "(2,18) #FF808080 uv(0,0)\n"
                      "(48,18) #FF800000 uv(0,0)\n"
                      "(2,20) #FF808080 uv(0,0)\n"
                      "(48,20) #FF800000 uv(0,0)\n"
                      "(48,2) #FF008000 uv(0,0)\n"
                      "(50,2) #FF008000 uv(0,0)\n"
                      "(48,18) #FF800000 uv(0,0)\n"
                      "(50,18) #FF800000 uv(0,0)\n"
                      "(0,0) #FF000080 uv(0,0)\n"
                      "(2,0) #FF000080 uv(0,0)\n"
                      "(0,2) #FF000080 uv(0,0)\n"
                      "(2,2) #FF000080 uv(0,0)\n"
                      "(48,0) #FF008000 uv(0,0)\n"
                      "(50,0) #FF008000 uv(0,0)\n"
                      "(48,2) #FF008000 uv(0,0)\n"
                      "(50,2) #FF008000 uv(0,0)\n"
                      "(48,18) #FF800000 uv(0,0)\n"
                      "(50,18) #FF800000 uv(0,0)\n"
                      "(48,20) #FF800000 uv(0,0)\n"
                      "(50,20) #FF800000 uv(0,0)\n"
                      "(0,18) #FF808080 uv(0,0)\n"
                      "(2,18) #FF808080 uv(0,0)\n"
                      "(0,20) #FF808080 uv(0,0)\n"
                      "(2,20) #FF808080 uv(0,0)\n");
}

TEST_F(Menu2DLayerTest, SpriteOnA100By40Texture)
{
    BindTexture();
    // The scales come from the texture's storage size, 128 by 64, the next powers of two above 100
    // by 40. The far corner is thus 100 / 128 = 0.78125 and 40 / 64 = 0.625, not 1.
    EXPECT_EQ(m_layer.GetScaleU(), 1.0f / 128);
    EXPECT_EQ(m_layer.GetScaleV(), 1.0f / 64);
    float u = 0, v = 0;
    m_layer.TexelToUv(100, 40, &u, &v);
    EXPECT_EQ(u, 0.78125f);
    EXPECT_EQ(v, 0.625f);
    // Marked again after the texture is bound, so the binding commands stay out. Texturing is then
    // already on, and the sprite records no texture command of its own.
    m_list.Mark();
    m_layer.DrawSprite({0, 0, 100, 40}, {0, 0, 100, 40}, 0xFFFFFFFFu);
    EXPECT_EQ(Commands(), "base 0x080000\n"
                          "jump @\n"
                          "vtype 0x00019F\n"
                          "base 0x080000\n"
                          "vaddr @\n"
                          "prim 4 4\n");
    EXPECT_EQ(Strip(m_layer.GetLastStrip()), "(0,0) #FF808080 uv(0,0)\n"
                                             "(100,0) #FF808080 uv(0.78125,0)\n"
                                             "(0,40) #FF808080 uv(0,0.625)\n"
                                             "(100,40) #FF808080 uv(0.78125,0.625)\n");
}

TEST_F(Menu2DLayerTest, SpriteQuadMapsTurnedTexelCorners)
{
    BindTexture();
    m_list.Mark();
    // A quarter turn: the rectangle's top-left shows the texture's bottom-left.
    const int16_t quad[4][2] = {{0, 40}, {0, 0}, {100, 0}, {100, 40}};
    // The quad lists its corners clockwise, but a strip needs them in zigzag order, so the last
    // two change places. The third entry, (100,0), goes to the bottom right, and the fourth,
    // (100,40), to the bottom left.
    m_layer.DrawSpriteQuad({0, 0, 40, 100}, quad, 0xFFFFFFFFu);
    EXPECT_EQ(Commands(), "base 0x080000\n"
                          "jump @\n"
                          "vtype 0x00019F\n"
                          "base 0x080000\n"
                          "vaddr @\n"
                          "prim 4 4\n");
    EXPECT_EQ(Strip(m_layer.GetLastStrip()), "(0,0) #FF808080 uv(0,0.625)\n"
                                             "(40,0) #FF808080 uv(0,0)\n"
                                             "(0,100) #FF808080 uv(0.78125,0.625)\n"
                                             "(40,100) #FF808080 uv(0.78125,0)\n");
}

TEST_F(Menu2DLayerTest, LayerColourModulatesBeforeHalving)
{
    // The two colours are multiplied first: white times 0x80FFFFFF leaves 0x80FFFFFF. Halving then
    // changes just the three colour channels to 0x80, and alpha is 0x80 from the product.
    EXPECT_EQ(CMenu2DLayer::VertexColor(0xFFFFFFFFu, 0x80FFFFFFu), 0x80808080u);
    m_layer.SetColor(0x80FFFFFFu);
    m_layer.FillRect({0, 0, 1, 1}, 0xFFFFFFFFu);
    // The last vertex is checked, which shows that the layer colour reaches the end of the strip.
    EXPECT_EQ(m_layer.GetLastStrip()[3].color, 0x80808080u);
    m_layer.SetColor(0xFFFFFFFFu);
}

// One chunk holds the eight strips of the shaded frame above, but not eleven, so a second has to
// be taken. The difference is counted because chunks may have been taken before the loop.
TEST_F(Menu2DLayerTest, ElevenPrimitivesTakeTwoChunks)
{
    const uint32_t before = m_layer.GetChunksTaken();
    for (int i = 0; i < 11; ++i)
        m_layer.FillRect({0, 0, 1, 1}, 0xFFFFFFFFu);
    EXPECT_EQ(m_layer.GetChunksTaken() - before, 2u);
}

TEST_F(Menu2DLayerTest, BlendModeSwitchesAreSentOnce)
{
    // Brings the mode to a known value before the mark. Setting the same mode again then has to
    // record nothing.
    m_layer.SetBlendMode(0);
    m_list.Mark();
    m_layer.SetBlendMode(0);
    EXPECT_EQ(Commands(), "");
    // A real change sends the blend switch, the factors and both fixed colours together, so the
    // new mode does not depend on values left by the old one.
    m_layer.SetBlendMode(2);
    EXPECT_EQ(Commands(), "blend 0x000001\n"
                          "blendmode 0x0000A2\n"
                          "blendsrcfix 0x000000\n"
                          "blenddstfix 0xFFFFFF\n");
    // A null texture turns texturing off in the state cache, so later primitives are drawn in
    // plain colour.
    m_layer.SetTexture(nullptr);
    EXPECT_FALSE(g_geStateCache->IsEnabled(plat::kGuTexture2D));
}

TEST_F(Menu2DLayerTest, NothingIsDrawnOutsideAPass)
{
    // Closes the pass opened in SetUp. The mark follows it, so whatever End itself records does
    // not count as output of the calls below.
    m_layer.End();
    m_list.Mark();
    m_layer.End();  // at nesting 0: nothing
    m_layer.FillRect({0, 0, 1, 1}, 0xFFFFFFFFu);
    m_layer.DrawSprite({0, 0, 1, 1}, {0, 0, 1, 1}, 0xFFFFFFFFu);
    // State changes are dropped outside a pass too, not just primitives.
    m_layer.SetBlendMode(3);
    EXPECT_EQ(Commands(), "");
    EXPECT_FALSE(m_layer.IsDrawing());
    // Opens a pass again, so that the End in TearDown has one to close.
    m_layer.Begin();
}

}  // namespace
