/*
 * Paints boxes and text into a caller's picture by blending over the pixels already there. One
 * FreeType library and one face serve all callers under g_mutex: opening sets them, closing
 * releases them, and DrawText returns at once while no face is open. Text runs from bytes to code
 * points to rendered glyphs, whose coverage sets the strength of each blend.
 */
#include "platform/savedata/UtilityText.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>
#include <string>
#include <unistd.h>

namespace plat::savedata {
namespace {

constexpr const char* kHostFonts[] = {
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

std::mutex g_mutex;
FT_Library g_library = nullptr;
FT_Face g_face = nullptr;

// Mixes the low three bytes separately; adding 127 makes the division round to nearest, so white
// over black at alpha 128 gives 32767 / 255 = 128. The result is opaque whatever top byte under
// had.
uint32_t Blend(uint32_t under, uint32_t over, uint32_t alpha)
{
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t a = (under >> shift) & 0xFF;
        uint32_t b = (over >> shift) & 0xFF;
        out |= ((a * (255 - alpha) + b * alpha + 127) / 255) << shift;
    }
    return out;
}

// One code point from text at i (advancing i); '?' for a malformed sequence.
uint32_t NextCodePoint(std::string_view text, size_t& i)
{
    uint8_t lead = uint8_t(text[i++]);
    if (lead < 0x80)
        return lead;
    // Stray continuation bytes and the leads C0 and C1 give -1. F8 and above come out as 2 here,
    // which is why the next line tests for them again.
    int extra = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : -1;
    if (extra < 0 || lead >= 0xF8)
        return '?';
    // The mask keeps 5, 4 or 3 payload bits: E3 81 82 goes 3, 193, 12354 (U+3042).
    uint32_t code = lead & (0x3Fu >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks a sequence is not consumed; the next call reads it as a lead.
        if (i >= text.size() || (uint8_t(text[i]) & 0xC0) != 0x80)
            return '?';
        code = code << 6 | (uint8_t(text[i++]) & 0x3F);
    }
    return code;
}

}  // namespace

bool OpenUtilityFont(std::string_view path)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // While a face is open, path is not looked at; changing fonts takes CloseUtilityFont first.
    if (g_face != nullptr)
        return true;
    if (g_library == nullptr && FT_Init_FreeType(&g_library) != 0) {
        g_library = nullptr;
        return false;
    }
    auto tryOpen = [](const std::string& file) {
        if (access(file.c_str(), R_OK) != 0)
            return false;
        if (FT_New_Face(g_library, file.c_str(), 0, &g_face) != 0) {
            g_face = nullptr;
            return false;
        }
        FT_Set_Pixel_Sizes(g_face, 0, 13);
        return true;
    };
    if (!path.empty())
        return tryOpen(std::string(path));
    for (const char* file : kHostFonts)
        if (tryOpen(file))
            return true;
    return false;
}

void CloseUtilityFont()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // The face goes first, because FT_Done_FreeType also frees the faces the library still holds.
    if (g_face != nullptr)
        FT_Done_Face(g_face);
    if (g_library != nullptr)
        FT_Done_FreeType(g_library);
    g_face = nullptr;
    g_library = nullptr;
}

void FillRect(uint32_t* pixels, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour)
{
    uint32_t alpha = colour >> 24;
    for (int32_t row = y < 0 ? 0 : y; row < y + height && row < kPictureHeight; ++row)
        for (int32_t column = x < 0 ? 0 : x; column < x + width && column < kPictureWidth; ++column) {
            uint32_t& pixel = pixels[row * kPictureWidth + column];
            pixel = Blend(pixel, colour, alpha);
        }
}

void DrawText(uint32_t* pixels, int32_t x, int32_t y, std::string_view text, uint32_t colour)
{
    // Held for the whole text, since each load overwrites the face's one glyph slot.
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_face == nullptr)
        return;
    int32_t penX = x;
    for (size_t i = 0; i < text.size();) {
        uint32_t code = NextCodePoint(text, i);
        if (FT_Load_Char(g_face, code, FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot glyph = g_face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        // Advances are in 1/64 pixel. A glyph that would cross the right edge ends the text
        // undrawn.
        if (penX + int32_t(glyph->advance.x >> 6) > kPictureWidth)
            break;
        for (uint32_t row = 0; row < bitmap.rows; ++row)
            for (uint32_t column = 0; column < bitmap.width; ++column) {
                int32_t px = penX + glyph->bitmap_left + int32_t(column);
                int32_t py = y - glyph->bitmap_top + int32_t(row);
                if (px < 0 || py < 0 || px >= kPictureWidth || py >= kPictureHeight)
                    continue;
                uint32_t coverage = bitmap.buffer[row * uint32_t(bitmap.pitch) + column];
                uint32_t alpha = coverage * (colour >> 24) / 255;
                uint32_t& pixel = pixels[py * kPictureWidth + px];
                pixel = Blend(pixel, colour, alpha);
            }
        penX += int32_t(glyph->advance.x >> 6);
    }
}

}  // namespace plat::savedata
