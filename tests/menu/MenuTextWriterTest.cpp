/*
 * Checks how the menu text writer picks a font for a style and passes colour, spacing and
 * alignment on to it. The fixture builds a tiny font in memory, serves it through a replaced font
 * lookup and records the graphics command list. A test takes a writer from the layer's BeginText,
 * sets it up, then compares the font's fields or the recorded vertices. The lookup is a plain
 * function, so the font it serves and the slot last asked for are file-level variables; a test
 * that swaps the font must put it back.
 */
#include "menu/MenuTextWriter.h"

#include "binder/BinderWriter.h"
#include "font/FontWriter.h"
#include "graphics/GeStateCache.h"
#include "graphics/GraphicsTestSupport.h"
#include "graphics/TextRenderer.h"
#include "image/ImageWriters.h"
#include "menu/Menu2DLayer.h"
#include "platform/display/GeCommands.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// A font of height 10 with 'A' to 'Z' (advance 6) on one white page.
std::vector<uint8_t> TestCcm()
{
    // The letters share one texture rectangle, as no test depends on which letter is drawn. The
    // fixed advance makes widths easy to predict: five letters are 5 * 6 = 30 wide.
    std::vector<font::CcmGlyph> glyphs;
    for (uint32_t c = 'A'; c <= 'Z'; ++c) {
        font::CcmGlyph g;
        g.code = c;
        g.right = 0.5f;
        g.bottom = 1.0f;
        g.cellWidth = 6;
        g.advance = 6;
        glyphs.push_back(g);
    }
    return font::WriteCcm(10, 16, 1, glyphs);
}

// One page of 16 x 16 = 256 white texels, wrapped in a binder because the font loads its textures
// as a pack.
std::vector<uint8_t> TestPages()
{
    image::RgbaImage page;
    page.width = page.height = 16;
    page.texels.assign(256, 0xFFFFFFFF);
    std::vector<uint8_t> gim;
    image::WriteGim({{page, 4, 1, 3}}, &gim, nullptr);
    CBinderWriter binder;
    binder.AddEntry(0, "page0.gim", gim);
    return binder.Build();
}

CTextRenderer* s_font = nullptr;
int32_t s_lastSlot = -1;

// Notes the slot before answering, so a test can see what a style asked for.
CTextRenderer* TestLookup(int32_t slot)
{
    s_lastSlot = slot;
    return slot == 0 ? s_font : nullptr;  // slot 1 is always empty, 2 has no title font here
}

class MenuTextWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_heaps.Build();
        m_memory.Install();
        plat::GuInit();
        // Static because the matrices are still used after SetUp returns. The depths 8 + 8 + 40 +
        // 8 add up to its 64 matrices.
        static float stack[64][16];
        plat::GumSetMatrixStack(stack, 8, 8, 40, 8);
        m_list.Start();
        ResetGeState();
        // Both buffers are fixture members because the font is given bare pointers to them and is
        // used until TearDown.
        m_ccm = TestCcm();
        m_pages = TestPages();
        ASSERT_EQ(m_font.Init(0), CTextRenderer::kOk);
        m_font.SetFont(m_ccm.data(), uint32_t(m_ccm.size()), false);
        ASSERT_EQ(m_font.LoadTexturePack(m_pages.data(), uint32_t(m_pages.size()), nullptr), CTextRenderer::kOk);
        s_font = &m_font;
        CMenuTextWriter::SetFontLookup(TestLookup);
        m_layer.Begin();
        // Marking comes last, so the commands recorded by the set-up do not count as drawn text.
        m_list.Mark();
    }
    void TearDown() override
    {
        m_layer.End();
        // The lookup goes before the font, so no writer is handed a released one, and the font is
        // released while its memory and heaps still exist.
        CMenuTextWriter::SetFontLookup(nullptr);
        s_font = nullptr;
        m_font.Release();
        m_memory.Remove();
        m_heaps.Destroy();
    }
    // Bounds {x0, y0, x1, y1} of every vertex the recorded draws hold.
    std::vector<float> Bounds() const
    {
        // Starts inside out, with the minimum above the maximum, and stays so when nothing was
        // drawn.
        std::vector<float> b = {1e9f, 1e9f, -1e9f, -1e9f};
        uint32_t base = 0, vertices = 0;
        for (int i = 0; i < m_list.Count(); ++i) {
            const uint32_t word = m_list.Words()[i];
            // A word has its command in the top 8 bits and its argument in the low 24. Addresses
            // need more bits, so the base command supplies bits 24 to 27 beforehand: base argument
            // 0x080000 gives 0x08000000, and vertex argument 0x123456 then makes 0x08123456.
            const uint32_t command = word >> 24, argument = word & 0xFFFFFF;
            if (command == plat::kGeBase)
                base = (argument >> 16 & 0xF) << 24;
            else if (command == plat::kGeVertexAddr)
                vertices = base | argument;
            else if (command == plat::kGePrim) {
                // The draw counts indices, six to a quad, while a quad stores four vertices of 24
                // bytes: 30 indices are 5 quads and 5 * 96 = 480 bytes. In a vertex, x is at byte
                // 12 and y at byte 16.
                const uint32_t quads = (argument & 0xFFFF) / 6;
                const auto* v = static_cast<const uint8_t*>(plat::GeHostAddress(vertices, quads * 96));
                for (uint32_t k = 0; v != nullptr && k < quads * 4; ++k) {
                    float x, y;
                    std::memcpy(&x, v + k * 24 + 12, 4);
                    std::memcpy(&y, v + k * 24 + 16, 4);
                    b[0] = std::min(b[0], x);
                    b[1] = std::min(b[1], y);
                    b[2] = std::max(b[2], x);
                    b[3] = std::max(b[3], y);
                }
            }
        }
        return b;
    }

    GraphicsHeaps m_heaps;
    ImageMemory m_memory;
    ListRecorder m_list;
    std::vector<uint8_t> m_ccm, m_pages;
    CTextRenderer m_font;
    CMenu2DLayer m_layer;
};

TEST_F(MenuTextWriterTest, StylesChooseTheirRegistrySlots)
{
    CMenuTextWriter* writer = m_layer.BeginText(1, 0, 0, 0);
    EXPECT_EQ(s_lastSlot, 0);  // style 1 draws with font 0, as style 0
    EXPECT_EQ(writer->GetFont(), &m_font);
    // writer points to the layer's own text writer, so ending it through GetTextWriter() also
    // empties the font seen through writer. End returns 1 when it had a font to end.
    EXPECT_EQ(m_layer.GetTextWriter().End(), 1);
    EXPECT_EQ(writer->GetFont(), nullptr);
    // Style 2 takes slot 2, empty here; style 3 takes none.
    for (int32_t style : {2, 3, -1}) {
        writer = m_layer.BeginText(style, 0, 0, 0);
        EXPECT_EQ(writer->GetFont(), nullptr) << style;
        // Without a font these setters and Draw must do nothing, down to recording no command.
        writer->SetColor(0xFF00FF00u);
        writer->SetCharSpacing(4);
        writer->SetAlignment(10);
        m_list.Mark();
        writer->Draw({0, 0, 100, 20}, "AB", 1);
        EXPECT_EQ(m_list.Count(), 0) << style;
        EXPECT_EQ(writer->End(), 0) << style;
    }
    // The green set in the loop has not leaked into the font that style 1 used before.
    EXPECT_EQ(m_font.colour, 0xFFFFFFFFu);

    // A font that cannot begin (no CCM) is not kept: End ends nothing.
    CTextRenderer empty;
    // Init succeeds but no SetFont follows, so it is the begin that fails, not the lookup.
    ASSERT_EQ(empty.Init(0), CTextRenderer::kOk);
    s_font = &empty;
    writer = m_layer.BeginText(0, 0, 0, 0);
    EXPECT_EQ(writer->GetFont(), nullptr);
    EXPECT_EQ(writer->End(), 0);
    empty.Release();
    // s_font must stop pointing at the local font, which dies with this test.
    s_font = &m_font;
}

TEST_F(MenuTextWriterTest, ColourSpacingAndScaleReachTheFont)
{
    m_layer.SetColor(0xFFFFFFFFu);
    CMenuTextWriter* writer = m_layer.BeginText(0, 0, 0, 0);
    EXPECT_EQ(writer->IsScalable(), 0);
    EXPECT_EQ(m_font.scaleX, 1.0f);
    EXPECT_EQ(m_font.letterSpacing, 0.0f);
    writer->SetCharSpacing(0);
    EXPECT_EQ(m_font.letterSpacing, 0.0f);
    writer->SetCharSpacing(0x10003);  // taken as int16: 3
    EXPECT_EQ(m_font.letterSpacing, 3.0f);
    // Colours are halved; alpha is used as it is (glyph pages reach 255).
    writer->SetColor(0x60FF8040u);
    // Halves round up: FF gives 80, 80 gives 40 and 40 gives 20.
    EXPECT_EQ(m_font.colour & 0xFFFFFFu, 0x804020u);
    EXPECT_EQ(m_font.defaultColour, m_font.colour);
    EXPECT_EQ(m_font.alpha, 0x60);
    writer->SetColor(0x90FFFFFFu);
    EXPECT_EQ(m_font.defaultAlpha, 0x90);
    m_layer.EndText();
    // The layer's colour modulates the writer's.
    m_layer.SetColor(0x80FFFFFFu);
    writer = m_layer.BeginText(0, 0, 0, 0);
    writer->SetColor(0xFFFFFFFFu);
    // The alphas multiply as fractions of 255: 0xFF * 0x80 / 0xFF = 0x80.
    EXPECT_EQ(m_font.alpha, 0x80);
    m_layer.EndText();
    m_layer.SetColor(0xFFFFFFFFu);
}

TEST_F(MenuTextWriterTest, AlignmentCodesPickAnchorsAndFontCodes)
{
    struct Case
    {
        int32_t code;
        float x, y;
        uint32_t font;
    };
    // In a menu code 1 means right, 2 centre, 4 bottom and 8 middle; the font swaps the vertical
    // pair, with 8 for bottom and 4 for middle. Code 10 = 8 + 2 therefore anchors at (50, 10) and
    // becomes 4 + 2 = 6. Code 3, with both horizontal bits set, falls back to the top left.
    const Case cases[] = {{0, 0, 0, 0},    {1, 100, 0, 1}, {2, 50, 0, 2},   {4, 0, 20, 8},   {5, 100, 20, 9},
                          {6, 50, 20, 10}, {8, 0, 10, 4},  {9, 100, 10, 5}, {10, 50, 10, 6}, {3, 0, 0, 0}};
    for (const Case& c : cases) {
        float x = -1, y = -1;
        EXPECT_EQ(CMenuTextWriter::Anchor(c.code, {0, 0, 100, 20}, &x, &y), c.font) << c.code;
        EXPECT_EQ(x, c.x) << c.code;
        EXPECT_EQ(y, c.y) << c.code;
    }
    CMenuTextWriter* writer = m_layer.BeginText(0, 0, 0, 0);
    writer->SetAlignment(10);
    writer->Draw({0, 0, 100, 20}, "AB", 1);
    // Drawing adds the two snap flags to the font code, which Anchor alone does not return.
    EXPECT_EQ(m_font.alignment, 6u | CTextRenderer::kSnapY | CTextRenderer::kSnapLineX);
    m_layer.EndText();
}

TEST_F(MenuTextWriterTest, CentredTextLiesInsideItsMeasuredBox)
{
    CMenuTextWriter* writer = m_layer.BeginText(0, 0, 0, 0);
    float size[2];
    writer->Measure(size, "HELLO");
    EXPECT_EQ(size[0], 30);
    EXPECT_EQ(size[1], 10);
    writer->SetAlignment(10);
    // Measuring comes before the mark, so Bounds sees nothing but this one text.
    m_list.Mark();
    writer->Draw({0, 0, 480, 272}, "HELLO", 1);
    m_layer.EndText();
    const std::vector<float> b = Bounds();
    // The centre of the rect is (240, 136), so the 30 x 10 text should span 225 to 255 and 131 to
    // 141, with one unit of slack on each side.
    EXPECT_GE(b[0], 240 - size[0] / 2 - 1);
    EXPECT_LE(b[2], 240 + size[0] / 2 + 1);
    EXPECT_GE(b[1], 136 - size[1] / 2 - 1);
    EXPECT_LE(b[3], 136 + size[1] / 2 + 1);
    // Needed because an empty list would pass the four checks above: its bounds are still 1e9 and
    // -1e9.
    EXPECT_LT(b[0], b[2]);  // something was drawn
}

}  // namespace
