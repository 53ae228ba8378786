/*
 * Paints the on-screen keyboard into the picture and answers which character sits on a key.
 * DrawOskOverlay lays translucent panels first, then the prompt, the typed text with its caret,
 * and last the key grid, so later layers cover earlier ones. Keys come from OskKeyAt, the same
 * lookup other code can call, so the picture and the characters it reports agree. The font is
 * opened once on first use and kept; without it the text drawing does nothing while the panels
 * still appear.
 */
#include "platform/osk/OskDraw.h"

#include "platform/display/Display.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <mutex>

namespace plat {
namespace {

// Ten columns need eleven units in kKeys because each row literal carries its terminator.
constexpr int32_t kRows = 7;
constexpr int32_t kColumns = 10;
// Half-width rows 3..6 become full-width in the restricted grid.
constexpr char16_t kKeys[kRows][kColumns + 1] = {
    u"あいうえおかきくけこ", u"さしすせそたちつてと", u"なにぬねのはひふへほ", u"ABCDEFGHIJ",
    u"KLMNOPQRST",           u"UVWXYZ0123",           u"456789-!? ",
};
// Tried in order; the first file that opens is used.
constexpr const char* kFontPaths[] = {
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
};
constexpr int32_t kGlyphPixels = 14;
// The panel ends above the bottom 32 rows, where a page keeps its key help
// line in view.
constexpr int32_t kPanelTop = 60;
constexpr int32_t kKeyWidth = 40, kKeyHeight = 20, kGridLeft = 40, kGridTop = 96;
// 96 + 7 × 20 + 2 = 238, which leaves the bottom 32 rows of a 272-row picture clear. Another row
// or a taller key trips the assertion below.
constexpr int32_t kPanelBottom = kGridTop + kRows * kKeyHeight + 2;
static_assert(kPanelBottom <= kDisplayHeight - 32);

struct Font
{
    std::once_flag once;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

// call_once makes later calls reuse the first outcome, so a failed load is not tried again and
// face stays null.
Font& GetFont()
{
    static Font font;
    std::call_once(font.once, [] {
        if (FT_Init_FreeType(&font.library) != 0)
            return;
        for (const char* path : kFontPaths)
            if (FT_New_Face(font.library, path, 0, &font.face) == 0)
                break;
        if (font.face != nullptr)
            FT_Set_Pixel_Sizes(font.face, 0, kGlyphPixels);
    });
    return font;
}

// Mixes the three low channels separately and forces the top byte opaque; the top byte of colour
// is ignored. A channel going from 0 to 192 at alpha 220 gives 192 × 220 / 255 = 165.
uint32_t Blend(uint32_t dst, uint32_t colour, uint32_t alpha)
{
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t d = dst >> shift & 0xFF, c = colour >> shift & 0xFF;
        out |= ((c * alpha + d * (255 - alpha)) / 255) << shift;
    }
    return out;
}

// The rectangle is half-open: x1 and y1 are not painted. Clipping to the picture comes first, so a
// rectangle partly or wholly outside writes no pixel beyond the edge.
void Fill(uint32_t* pixels, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour, uint32_t alpha)
{
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, kDisplayWidth);
    y1 = std::min(y1, kDisplayHeight);
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x)
            pixels[y * kDisplayWidth + x] = Blend(pixels[y * kDisplayWidth + x], colour, alpha);
}

// Four one-pixel strips inside the rectangle. Corners are painted twice, which does not show
// because the strips are opaque.
void Frame(uint32_t* pixels, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour)
{
    Fill(pixels, x0, y0, x1, y0 + 1, colour, 255);
    Fill(pixels, x0, y1 - 1, x1, y1, colour, 255);
    Fill(pixels, x0, y0, x0 + 1, y1, colour, 255);
    Fill(pixels, x1 - 1, y0, x1, y1, colour, 255);
}

// One line of text with its baseline at y; returns the pen's end.
int32_t DrawText(uint32_t* pixels, int32_t x, int32_t y, const std::u16string& text, uint32_t colour)
{
    FT_Face face = GetFont().face;
    if (face == nullptr)
        return x;
    for (char16_t c : text) {
        // A character that fails to load is skipped without moving the pen. The glyph slot belongs
        // to the face and is overwritten by the next load, so it is used up before the loop goes
        // on.
        if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot glyph = face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        for (uint32_t row = 0; row < bitmap.rows; ++row) {
            // bitmap_top counts upwards from the baseline while picture rows grow downwards, hence
            // the subtraction.
            const int32_t py = y - glyph->bitmap_top + int32_t(row);
            if (py < 0 || py >= kDisplayHeight)
                continue;
            for (uint32_t column = 0; column < bitmap.width; ++column) {
                const int32_t px = x + glyph->bitmap_left + int32_t(column);
                if (px < 0 || px >= kDisplayWidth)
                    continue;
                const uint8_t alpha = bitmap.buffer[row * uint32_t(bitmap.pitch) + column];
                if (alpha != 0)
                    pixels[py * kDisplayWidth + px] = Blend(pixels[py * kDisplayWidth + px], colour, alpha);
            }
        }
        // The advance is in 1/64 pixel; the shift drops the fraction.
        x += int32_t(glyph->advance.x >> 6);
    }
    return x;
}

}  // namespace

int32_t OskKeyRowCount() { return kRows; }
int32_t OskKeyColumnCount() { return kColumns; }

char16_t OskKeyAt(int32_t row, int32_t column, bool fullWidth)
{
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns)
        return 0;
    const char16_t c = kKeys[row][column];
    if (!fullWidth || c >= 0x80)
        return c;
    // ASCII maps to the full-width block at a fixed distance: A (0x41) becomes 0xFF21. The space
    // would land on 0xFF00, so it gets the ideographic space instead. Kana are at or above 0x80
    // and have already returned.
    return c == u' ' ? u'\u3000' : char16_t(c - 0x20 + 0xFF00);
}

void DrawOskOverlay(uint32_t* pixels, const OskView& view)
{
    // Red is the low byte, so kPanel is a dark blue and kSelected an amber.
    constexpr uint32_t kPanel = 0x402010, kWhite = 0xFFFFFF, kKey = 0xC0C0C0, kSelected = 0x30C0FF;
    Fill(pixels, 20, kPanelTop - 20, kDisplayWidth - 20, kPanelBottom, kPanel, 220);
    DrawText(pixels, 32, kPanelTop - 4, view.description, kWhite);
    Fill(pixels, 30, kPanelTop + 4, kDisplayWidth - 30, kPanelTop + 26, 0x000000, 200);
    const int32_t end = DrawText(pixels, 36, kPanelTop + 20, view.text, kWhite);
    // The caret follows the pen's end; long text pushes it past the edge, where Fill clips it.
    Fill(pixels, end + 1, kPanelTop + 7, end + 3, kPanelTop + 23, kSelected, 255);
    for (int32_t row = 0; row < kRows; ++row) {
        for (int32_t column = 0; column < kColumns; ++column) {
            const int32_t x = kGridLeft + column * kKeyWidth, y = kGridTop + row * kKeyHeight;
            const bool selected = row == view.cursorRow && column == view.cursorColumn;
            if (selected)
                Fill(pixels, x, y, x + kKeyWidth, y + kKeyHeight, kSelected, 160);
            Frame(pixels, x, y, x + kKeyWidth, y + kKeyHeight, selected ? kSelected : kKey);
            // 13 pixels either side centre a 14-pixel glyph in a 40-pixel key.
            DrawText(pixels, x + 13, y + 15, std::u16string(1, OskKeyAt(row, column, view.fullWidth)), kWhite);
        }
    }
}

}  // namespace plat
