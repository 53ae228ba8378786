/*
 * Draws short strings with a CTextRenderer over a font and a texture page built in memory, and
 * judges the result by the GE commands recorded meanwhile. The fixture loads font and page, then
 * marks the list; a test draws between Begin and End, and Quads turns the recorded words back into
 * corners and colours. Table cases pair a draw function with a check on those quads, while the
 * plain tests look at return codes, measurements and copied strings. The last table damages the
 * font image and runs the same calls over it. The renderer gets raw pointers, so the buffers
 * behind them must outlive their use.
 */
#include "GraphicsTestSupport.h"

#include "binder/BinderWriter.h"
#include "font/FontWriter.h"
#include "foundation/util/LittleEndian.h"
#include "graphics/FontRegistry.h"
#include "graphics/GeStateCache.h"
#include "graphics/TextRenderer.h"
#include "image/ImageWriters.h"
#include "platform/display/GeCommands.h"

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A test font of height 10: 'A' to 'Z', '#', space and the full-width space
// with cells as wide as their advance (6), 'W' with bearing 1 and advance 8;
// the circled digits 0x8740..0x8741. One page.
std::vector<uint8_t> TestCcm(uint16_t pages = 1)
{
    std::vector<font::CcmGlyph> glyphs;
    // The cell is narrower than the advance by the bearing: for 'W' 8 - 1 = 7, for the others the
    // full advance. The subtraction needs a bearing no larger than the advance, or the cast to
    // uint16_t wraps.
    auto add = [&](uint32_t code, int16_t bearing, uint16_t advance) {
        font::CcmGlyph g;
        g.code = code;
        g.left = 0.0f;
        g.right = 0.5f;
        g.top = 0.0f;
        g.bottom = 1.0f;
        g.bearing = bearing;
        g.cellWidth = uint16_t(advance - bearing);
        g.advance = advance;
        glyphs.push_back(g);
    };
    for (uint32_t c = 'A'; c <= 'Z'; ++c)
        add(c, c == 'W' ? 1 : 0, c == 'W' ? 8 : 6);
    add('#', 0, 6);
    add(' ', 0, 4);
    add(0x8140, 0, 10);
    add(0x8740, 0, 10);
    add(0x8741, 0, 10);
    return font::WriteCcm(10, 16, pages, glyphs);
}

// A pack with one 16 × 16 page, all white. The checks read vertices and not texels, so the page
// only has to load.
std::vector<uint8_t> TestPages()
{
    image::RgbaImage page;
    page.width = page.height = 16;
    // 256 is 16 × 16: the texel count has to follow the width and height set above.
    page.texels.assign(256, 0xFFFFFFFF);
    std::vector<uint8_t> gim;
    image::WriteGim({{page, 4, 1, 3}}, &gim, nullptr);
    CBinderWriter binder;
    binder.AddEntry(0, "page0.gim", gim);
    return binder.Build();
}

// One glyph as read back from its four vertices. The colour is that of the first vertex, with
// alpha in the top byte.
struct Quad
{
    float x0, y0, x1, y1;  // bottom-left and top-right corners (before the slant)
    uint32_t colour;
};

class TextRendererTest : public ::testing::Test
{
protected:
    // An ASSERT that fails in here makes GoogleTest skip the test body, but TearDown still runs.
    void SetUp() override
    {
        m_heaps.Build();
        m_memory.Install();
        plat::GuInit();
        // Room for the four matrix stacks together: 8 + 8 + 40 + 8 = 64 matrices of 16 floats. It
        // is static because the pointer is still in use after SetUp returns.
        static float stack[64][16];
        plat::GumSetMatrixStack(stack, 8, 8, 40, 8);
        m_list.Start();
        ResetGeState();
        m_ccm = TestCcm();
        m_pages = TestPages();
        ASSERT_EQ(m_renderer.Init(0), CTextRenderer::kOk);
        m_renderer.SetFont(m_ccm.data(), uint32_t(m_ccm.size()), false);
        ASSERT_EQ(m_renderer.LoadTexturePack(m_pages.data(), uint32_t(m_pages.size()), nullptr), CTextRenderer::kOk);
        // Comes after the font and the pack are loaded, so that the mark parts the set-up's
        // commands from the draws of the test.
        m_list.Mark();
    }
    void TearDown() override
    {
        // Undoes SetUp backwards: the renderer gives up what it holds while the image memory and
        // the heaps still exist.
        m_renderer.Release();
        m_memory.Remove();
        m_heaps.Destroy();
    }
    // Every quad the recorded draws hold, in order.
    std::vector<Quad> Quads() const
    {
        std::vector<Quad> quads;
        // Both values carry over from word to word, since a draw uses the last base and vertex
        // address set before it.
        uint32_t base = 0, vertices = 0;
        for (int i = 0; i < m_list.Count(); ++i) {
            const uint32_t word = m_list.Words()[i];
            const uint32_t command = word >> 24, argument = word & 0xFFFFFF;
            if (command == plat::kGeBase)
                base = (argument >> 16 & 0xF) << 24;
            else if (command == plat::kGeVertexAddr)
                vertices = base | argument;
            else if (command == plat::kGePrim) {
                // The draw counts indices, six for the two triangles of a quad, but a quad has
                // only four vertices of 24 bytes, which makes 96 bytes. A full batch of 64 quads
                // is thus 384 indices over 6144 bytes.
                const uint32_t count = argument & 0xFFFF;
                const auto* v = static_cast<const uint8_t*>(plat::GeHostAddress(vertices, count / 6 * 96));
                // An address with no host memory behind it adds no quads, so it shows up as a
                // wrong count in the checks.
                for (uint32_t q = 0; v != nullptr && q < count / 6; ++q) {
                    auto f = [&](uint32_t vertex, uint32_t offset) {
                        float value;
                        // Copied bytewise, as the vertex data is a plain byte pointer that must
                        // not be read through a float pointer.
                        std::memcpy(&value, v + q * 96 + vertex * 24 + offset, 4);
                        return value;
                    };
                    // Vertices 0 and 2 are opposite corners, so they suffice for the rectangle.
                    // Within a vertex the colour is at byte 8, x at 12 and y at 16.
                    quads.push_back({f(0, 12), f(0, 16), f(2, 12), f(2, 16), LoadLe32(v + q * 96 + 8)});
                }
            }
        }
        return quads;
    }
    GraphicsHeaps m_heaps;
    ImageMemory m_memory;
    ListRecorder m_list;
    // Members and not locals of SetUp, because the renderer is given pointers into them and the
    // tests draw after SetUp has returned.
    std::vector<uint8_t> m_ccm, m_pages;
    // Declared last and so destroyed first, ahead of the buffers and the helpers it works with.
    CTextRenderer m_renderer;
};

// One row of the table: draw issues the text, then check gets the quads of everything draw
// recorded, over several Begin and End pairs if it used them.
struct TextCase
{
    const char* name;
    std::function<void(CTextRenderer&)> draw;
    std::function<void(const std::vector<Quad>&, CTextRenderer&)> check;
};

// GoogleTest finds this by argument lookup when it prints a parameter; without it the report shows
// the raw bytes of the struct.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from ::testing::Test, so only the parameter half of TestWithParam is
// added.
class TextRendererCaseTest : public TextRendererTest, public ::testing::WithParamInterface<TextCase>
{};

TEST_P(TextRendererCaseTest, DrawsAsTheCodesSay)
{
    // A failed ASSERT inside draw leaves only that function. The check still runs, on whatever was
    // recorded until then.
    GetParam().draw(m_renderer);
    GetParam().check(Quads(), m_renderer);
}

// Draws one text with the pen at x 100, y 20, the origin the checks count from. It returns void
// because the ASSERT macros need that.
void At(CTextRenderer& r, const char* text, uint32_t alignment = 0)
{
    ASSERT_EQ(r.Begin(), CTextRenderer::kOk);
    // Set between Begin and the draw, the place where the other tests set their shadow, substitute
    // and colour fields too.
    r.alignment = alignment;
    ASSERT_EQ(r.DrawTextAt(text, 100, 20, 0), CTextRenderer::kOk);
    ASSERT_EQ(r.End(), CTextRenderer::kOk);
}

// The name of a row becomes part of the test's name, so it has to be unique in the table and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextRendererCaseTest,
    ::testing::Values(TextCase{"ColourCodeMakesGoGreen", [](CTextRenderer& r) { At(r, "#C00FF00GO"); },
                               [](const std::vector<Quad>& q, CTextRenderer&) {
                                   // The code takes exactly six hex digits, so "GO" is left to
                                   // draw, and the alpha stays 0xFF.
                                   ASSERT_EQ(q.size(), 2u);
                                   for (const Quad& quad : q)
                                       EXPECT_EQ(quad.colour, 0xFF00FF00u);
                               }},
                      TextCase{"BadHexConsumesTheEscapeAndTheLetter", [](CTextRenderer& r) { At(r, "#CZZ"); },
                               [](const std::vector<Quad>& q, CTextRenderer&) {
                                   ASSERT_EQ(q.size(), 2u);  // "ZZ"
                                   EXPECT_EQ(q[0].colour, 0xFFFFFFFFu);
                                   EXPECT_FLOAT_EQ(q[1].x0 - q[0].x0, 6.0f);
                               }},
                      TextCase{"TwoEscapesAreNoCode", [](CTextRenderer& r) { At(r, "##G"); },
                               [](const std::vector<Quad>& q, CTextRenderer&) { EXPECT_EQ(q.size(), 3u); }},
                      TextCase{"AlphaBoldAndResets", [](CTextRenderer& r) { At(r, "#A80#BA#b#aA"); },
                               [](const std::vector<Quad>& q, CTextRenderer&) {
                                   // "#A80" sets the alpha, "#B" and "#b" enclose the bold A, and
                                   // "#a" restores the alpha before the last A: two quads and then
                                   // one.
                                   ASSERT_EQ(q.size(), 3u);  // bold draws twice, half a pixel apart
                                   EXPECT_EQ(q[0].colour >> 24, 0x80u);
                                   EXPECT_FLOAT_EQ(q[1].x0 - q[0].x0, 0.5f);
                                   EXPECT_EQ(q[2].colour >> 24, 0xFFu);
                                   // The bold A moves the pen by its advance of 6 plus the half
                                   // pixel of its second copy.
                                   EXPECT_FLOAT_EQ(q[2].x0, 100.0f + 6.5f);
                               }},
                      TextCase{"RightAlignedLinesEndAtThePen",
                               [](CTextRenderer& r) { At(r, "AB\nWA", CTextRenderer::kAlignRight); },
                               [](const std::vector<Quad>& q, CTextRenderer&) {
                                   ASSERT_EQ(q.size(), 4u);
                                   // Each line is aligned by its own width: "AB" is 12 wide, so A
                                   // starts at 88 and B ends at 100.
                                   EXPECT_FLOAT_EQ(q[1].x1, 100.0f);
                                   EXPECT_FLOAT_EQ(q[3].x1, 100.0f);
                                   EXPECT_FLOAT_EQ(q[2].y1 - q[0].y1, 11.0f);  // height plus line spacing
                               }},
                      TextCase{"FullWidthSpaceOnlyAdvances",
                               [](CTextRenderer& r) {
                                   // The literal is split because a hex escape takes every hex
                                   // digit that follows: "\x40A" would be read as one number, A
                                   // included.
                                   At(r, "A\x81\x40"
                                         "A");
                               },
                               [](const std::vector<Quad>& q, CTextRenderer&) {
                                   ASSERT_EQ(q.size(), 2u);
                                   // 6 for the first A and 10 for the space, which adds no quad of
                                   // its own.
                                   EXPECT_FLOAT_EQ(q[1].x0 - q[0].x0, 16.0f);
                               }},
                      TextCase{"SixtyFifthGlyphStartsANewBatch",
                               [](CTextRenderer& r) { At(r, std::string(65, 'A').c_str()); },
                               [](const std::vector<Quad>& q, CTextRenderer& r) {
                                   // A batch takes 64 quads, so 65 letters make one draw of 64 and
                                   // one of 1.
                                   EXPECT_EQ(q.size(), 65u);
                                   EXPECT_EQ(r.GetDrawCalls(), 2u);
                               }},
                      TextCase{"MissingGlyphsAreSkippedOrSubstituted",
                               [](CTextRenderer& r) {
                                   // The font has neither 'a' nor '1', so this text yields one
                                   // quad, for the A.
                                   At(r, "a1A");
                                   r.Begin();
                                   // With a substitute the missing 'a' is drawn as '#', which the
                                   // font has; that is the second quad of the recording.
                                   r.substitute = '#';
                                   r.DrawTextAt("a", 0, 0, 0);
                                   r.End();
                               },
                               [](const std::vector<Quad>& q, CTextRenderer&) { EXPECT_EQ(q.size(), 2u); }},
                      TextCase{"LeadByteBeforeTheEndStopsTheText", [](CTextRenderer& r) { At(r, "A\x81"); },
                               [](const std::vector<Quad>& q, CTextRenderer&) { EXPECT_EQ(q.size(), 1u); }},
                      TextCase{"ShadowDrawsBlackFirst",
                               [](CTextRenderer& r) {
                                   r.Begin();
                                   r.shadow = 1;
                                   // Shadow and glyph stay 2 apart, but neither goes left of the
                                   // pen: the shadow is at 10 and the glyph at 12.
                                   r.shadowX = -2;
                                   r.DrawTextAt("A", 10, 10, 0);
                                   r.End();
                               },
                               [](const std::vector<Quad>& q, CTextRenderer&) {
                                   ASSERT_EQ(q.size(), 2u);
                                   // The shadow comes first in the list so that the glyph is drawn
                                   // over it.
                                   EXPECT_EQ(q[0].colour, 0xFF000000u);
                                   EXPECT_FLOAT_EQ(q[0].x0, 10.0f);  // a negative offset moves the glyph instead
                                   EXPECT_FLOAT_EQ(q[1].x0, 12.0f);
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextRendererTest, MeasuresTheFirstLineOrTheWholeText)
{
    float width = 0, height = 0;
    // With the last argument true the measure stops at the newline: A and B make 6 + 6, one line
    // high.
    ASSERT_EQ(m_renderer.MeasureText("AB\nWAAA", &width, &height, true), CTextRenderer::kOk);
    EXPECT_FLOAT_EQ(width, 12.0f);
    EXPECT_FLOAT_EQ(height, 10.0f);
    ASSERT_EQ(m_renderer.MeasureText("AB\nWAAA", &width, &height, false), CTextRenderer::kOk);
    EXPECT_FLOAT_EQ(width, 9.0f + 18.0f);  // W counts its bearing and advance
    // Two lines of 10 and the line spacing of 1 between them.
    EXPECT_FLOAT_EQ(height, 21.0f);
    EXPECT_EQ(m_renderer.MeasureText(nullptr, &width, &height, false), CTextRenderer::kInvalidArgument);
}

TEST_F(TextRendererTest, EndWithoutBeginFailsAndNoFontFailsBegin)
{
    EXPECT_EQ(m_renderer.End(), CTextRenderer::kFail);
    // Has a vertex buffer but no font. The local renderers end with the test body, while the heaps
    // of the fixture are still there.
    CTextRenderer empty;
    ASSERT_EQ(empty.Init(0), CTextRenderer::kOk);
    EXPECT_EQ(empty.Begin(), CTextRenderer::kFail);
    EXPECT_EQ(empty.DrawText("A"), CTextRenderer::kFail);
    CTextRenderer none;
    // A quad needs 4 × 24 = 96 bytes. Init(0) succeeds above, so 0 is not taken as a size of no
    // bytes.
    EXPECT_EQ(none.Init(95), CTextRenderer::kFail);  // room for no quad
}

TEST_F(TextRendererTest, CopiesStayInsideTheirBuffers)
{
    char out[8];
    EXPECT_STREQ(m_renderer.StripControlCodes(out, sizeof(out), "#C112233AB#bCD"), "ABCD");
    // The size counts the terminator: 4 bytes hold three letters and the zero.
    EXPECT_STREQ(m_renderer.StripControlCodes(out, 4, "ABCDEFG"), "ABC");
    // The answer is the length without the terminator. The newline passes through although the
    // font has no glyph for it.
    EXPECT_EQ(m_renderer.ReplaceMissingGlyphs(out, sizeof(out), "Aa\nB", '#'), 4);
    EXPECT_STREQ(out, "A#\nB");
    // A substitute of 0 drops the missing glyph, which leaves two characters.
    EXPECT_EQ(m_renderer.ReplaceMissingGlyphs(out, sizeof(out), "AaB", 0), 2);
    EXPECT_STREQ(out, "AB");
    // Four letters and a terminator do not fit into 3 bytes: the answer is -1, and out still reads
    // as a terminated string.
    EXPECT_EQ(m_renderer.ReplaceMissingGlyphs(out, 3, "ABCD", 0), -1);
    EXPECT_STREQ(out, "AB");
}

TEST_F(TextRendererTest, MainFontCallbackDrawsCircledDigitsNeutral)
{
    m_renderer.SetCharCallback(MainFontGlyphColour);
    ASSERT_EQ(m_renderer.Begin(), CTextRenderer::kOk);
    // Both colours get the same value, so a quad in another colour can only have it from the
    // callback.
    m_renderer.defaultColour = 0xFF0000FF;
    m_renderer.colour = 0xFF0000FF;
    // 0x8740 is a circled digit of the test font. The literal is split so that the A after it does
    // not join the hex escape.
    m_renderer.DrawTextAt("A\x87\x40"
                          "A",
                          0, 0, 0);
    m_renderer.End();
    const std::vector<Quad> q = Quads();
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0].colour, 0xFF0000FFu);
    EXPECT_EQ(q[1].colour, 0xFF808080u);
    EXPECT_EQ(q[2].colour, 0xFF0000FFu);  // the neutral colour does not stay
}

// Broken CCM images: the renderer reads nothing outside them (AddressSanitizer
// watches the exact-size copy) and finds no glyph where the tables fail.
struct BrokenFont
{
    // Serves as the test's name. breakIt changes a freshly written, valid image in place and may
    // shorten it.
    const char* name;
    std::function<void(std::vector<uint8_t>&)> breakIt;
};

void PrintTo(const BrokenFont& c, std::ostream* os) { *os << c.name; }

class TextRendererBrokenFontTest : public TextRendererTest, public ::testing::WithParamInterface<BrokenFont>
{};

// Expects no particular widths or quads; the case passes if the calls return and Begin still
// accepts the font.
TEST_P(TextRendererBrokenFontTest, NeverReadsOutsideTheImage)
{
    std::vector<uint8_t> ccm = TestCcm();
    GetParam().breakIt(ccm);
    m_renderer.SetFont(ccm.data(), uint32_t(ccm.size()), false);
    float width = 0, height = 0;
    // The text mixes letters, '#' and a two-byte code, so that lookups go to different ranges of
    // the table.
    m_renderer.MeasureText("ABZ#W\x81\x40", &width, &height, false);
    ASSERT_EQ(m_renderer.Begin(), CTextRenderer::kOk);
    m_renderer.DrawTextAt("ABZ#W\x81\x40\x87\x41", 0, 0, 0);
    m_renderer.End();
    char out[32];
    m_renderer.ReplaceMissingGlyphs(out, sizeof(out), "ABZ", '#');
    // The image is a local that dies with this body, whereas the renderer is released later, in
    // TearDown. Without this line it would keep a pointer to freed memory until then.
    m_renderer.SetFont(nullptr, 0, false);
}

// The edits use the image's layout: the range count is a u16 at 16, the range and glyph table
// offsets are at 20 and 24, the ranges start at 32, and a glyph keeps its page 22 bytes in. Page 5
// is out of range as the font has one page. As a signed 16-bit count 0x8000 is -32768 and 0x7FFF
// is 32767. Cutting to 20 bytes removes both table offsets.
INSTANTIATE_TEST_SUITE_P(
    Images, TextRendererBrokenFontTest,
    ::testing::Values(
        BrokenFont{"RangeTablePastTheEnd", [](auto& b) { StoreLe32(b.data() + 20, uint32_t(b.size() - 4)); }},
        BrokenFont{"GlyphTablePastTheEnd", [](auto& b) { StoreLe32(b.data() + 24, 0xFFFFFF00u); }},
        BrokenFont{"GlyphIndexPastTheFile", [](auto& b) { StoreLe32(b.data() + 32 + 8, 0x7FFFFFFFu); }},
        BrokenFont{"PageBeyondThePages", [](auto& b) { StoreLe16(b.data() + LoadLe32(b.data() + 24) + 22, 5); }},
        BrokenFont{"NegativeRangeCount", [](auto& b) { StoreLe16(b.data() + 16, 0x8000); }},
        BrokenFont{"HugeRangeCount", [](auto& b) { StoreLe16(b.data() + 16, 0x7FFF); }},
        BrokenFont{"UnsortedRanges", [](auto& b) { StoreLe32(b.data() + 32, 0xFFFF); }},
        BrokenFont{"CutInsideTheGlyphs", [](auto& b) { b.resize(b.size() - 30); }},
        BrokenFont{"HeaderOnly", [](auto& b) { b.resize(20); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
