#pragma once

#include "image/ImageWriters.h"

#include <string>

// A sheet of numbered square cells, as the effects' icon sheets are laid
// out: from a readable source, one statement a line ('#' starts a comment):
//   size <width> <height>     pixels (at most 512 each)
//   cell <pixels>             the side of one cell
//   number <n>                the number written in the first cell; the
//                             cells count on left to right, top to bottom
// Each cell is filled with the colour of its column (eight hues, at most
// 127 a channel) darkened down its rows, framed by a dark line, with its
// number in white digits in the middle. False with "<line>: <reason>" in
// error.
bool BuildCellSheet(const std::string& source, image::RgbaImage* out, std::string* error);
// The fill colour of a cell (R in the low byte), by its column and row.
uint32_t CellSheetColour(uint32_t column, uint32_t row);
