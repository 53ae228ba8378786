#pragma once

#include <cstdint>
#include <string_view>

// Drawing of the save-data utility's screens into a 480 × 272 picture
// (8-8-8-8, red low), text through FreeType.
namespace plat::savedata {

constexpr int32_t kPictureWidth = 480;
constexpr int32_t kPictureHeight = 272;
constexpr int32_t kLineHeight = 16;

// Opens the font at path, or with an empty path the first usual host font
// that exists. False when none opens: text is then left out, boxes are
// still drawn.
bool OpenUtilityFont(std::string_view path);
void CloseUtilityFont();

// Blends colour (alpha in the top byte) over the rectangle, clipped.
void FillRect(uint32_t* pixels, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour);
// Draws UTF-8 text with its baseline at y; stops at the right edge. Invalid
// UTF-8 bytes are drawn as '?'.
void DrawText(uint32_t* pixels, int32_t x, int32_t y, std::string_view text, uint32_t colour);

}  // namespace plat::savedata
