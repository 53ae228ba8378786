/*
 * Turns a short text of statements into an image of framed, coloured and numbered square cells.
 * BuildCellSheet reads the whole source and checks the values before it touches the output, so a
 * failure leaves the image as it was. It then paints cell by cell, fill first and DrawNumber
 * after, because the digits overwrite the fill.
 */
#include "flver/CellSheet.h"

#include <sstream>

namespace {

// 3 x 5 digits, a row a byte (bit 2 the left column).
constexpr uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};
constexpr uint32_t kDigitScale = 2;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kFrame = 0xFF101010u;

constexpr uint32_t kHues[8][3] = {
    {127, 0, 0}, {0, 127, 0}, {0, 0, 127}, {127, 127, 0}, {127, 0, 127}, {0, 127, 127}, {127, 64, 0}, {64, 0, 127},
};

void DrawNumber(image::RgbaImage* sheet, uint32_t left, uint32_t top, uint32_t side, uint32_t number)
{
    const std::string text = std::to_string(number);
    // A digit takes four scaled columns, the last a gap that the final digit drops: two digits are
    // 2 * 8 - 2 = 14 texels wide.
    const uint32_t width = uint32_t(text.size()) * 4 * kDigitScale - kDigitScale, height = 5 * kDigitScale;
    // A number that does not fit is left out, so digits never spill into a neighbouring cell;
    // three digits need a side of 22.
    if (width > side || height > side)
        return;
    const uint32_t x0 = left + (side - width) / 2, y0 = top + (side - height) / 2;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t* rows = kDigits[text[i] - '0'];
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < 3 * kDigitScale; ++x)
                if ((rows[y / kDigitScale] >> (2 - x / kDigitScale) & 1) != 0)
                    sheet->texels[size_t(y0 + y) * sheet->width + x0 + uint32_t(i) * 4 * kDigitScale + x] = kWhite;
    }
}

}  // namespace

// Colours repeat after eight columns or eight rows. The shade falls from 16 to 9 sixteenths, so a
// channel of 127 drops to 71 at row 7.
uint32_t CellSheetColour(uint32_t column, uint32_t row)
{
    const uint32_t* hue = kHues[column % 8];
    const uint32_t shade = 16 - row % 8;  // sixteenths
    return hue[0] * shade / 16 | (hue[1] * shade / 16) << 8 | (hue[2] * shade / 16) << 16 | 0xFF000000u;
}

bool BuildCellSheet(const std::string& source, image::RgbaImage* out, std::string* error)
{
    std::istringstream lines(source);
    std::string line;
    uint32_t width = 0, height = 0, side = 0, number = 0;
    int32_t at = 0;
    while (std::getline(lines, line)) {
        ++at;
        if (const size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string word;
        if (!(words >> word))
            continue;
        bool ok = false;
        if (word == "size")
            ok = bool(words >> width >> height);
        else if (word == "cell")
            ok = bool(words >> side);
        else if (word == "number")
            ok = bool(words >> number);
        if (!ok) {
            *error = std::to_string(at) + ": '" + word + "' without its numbers, or unknown";
            return false;
        }
    }
    // A zero side would break the divisions below. A missing size or cell statement leaves zeros
    // and fails here, while a missing number just starts the count at 0.
    if (width == 0 || height == 0 || width > 512 || height > 512 || side == 0 || side > width || side > height) {
        *error = "a sheet needs a size of 1 to 512 and a cell that fits it";
        return false;
    }
    out->width = width;
    out->height = height;
    out->texels.assign(size_t(width) * height, kFrame);
    const uint32_t columns = width / side, rows = height / side;
    for (uint32_t row = 0; row < rows; ++row)
        for (uint32_t column = 0; column < columns; ++column) {
            const uint32_t left = column * side, top = row * side;
            const uint32_t fill = CellSheetColour(column, row);
            // Skipping the outermost texels leaves the frame visible; a side of 1 or 2 gets no
            // fill.
            for (uint32_t y = 1; y + 1 < side; ++y)
                for (uint32_t x = 1; x + 1 < side; ++x)
                    out->texels[size_t(top + y) * width + left + x] = fill;
            // Numbers run along the rows: with four columns and a start of 10, row 1, column 2
            // shows 10 + 4 + 2 = 16.
            DrawNumber(out, left, top, side, number + row * columns + column);
        }
    return true;
}
