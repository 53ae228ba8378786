#pragma once

#include <cstdint>
#include <string>

// The keyboard's picture and key grid (the README's key map).
namespace plat {

struct OskView
{
    const std::u16string& description;
    const std::u16string& text;
    bool fullWidth;
    int32_t cursorRow;
    int32_t cursorColumn;
};

int32_t OskKeyRowCount();
int32_t OskKeyColumnCount();
// The character of the key; the full-width grid with fullWidth.
char16_t OskKeyAt(int32_t row, int32_t column, bool fullWidth);

// Draws the keyboard over a 480 × 272 picture of 8-8-8-8 pixels (R low):
// the prompt, the text with its cursor and the key grid with the selected
// key. Glyphs come from the Japanese gothic font through FreeType; without
// the font only the panels and key frames are drawn.
void DrawOskOverlay(uint32_t* pixels, const OskView& view);

}  // namespace plat
