/*
 * Measures pictures by scanning rectangles of texels, with alpha left out of the tests. Most
 * measurements run through Collect, which clips the rectangle and gathers count, box and mean
 * position of the pixels that pass a test; colour matching, picture differences, glyph splitting
 * and the mark search differ mainly in the test they hand it. FindPanel builds on the rest: it
 * flood-fills the light area from a seed, asks FindMark for the orange mark near the resulting
 * box, and then scans the box for ink. No state is kept between calls.
 */
#include "image/PictureProbe.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

namespace image {

namespace {

// Luma from 112 to 159 is neither light nor ink, so the blended edge pixels of glyphs in that
// range neither extend the panel nor count as text.
constexpr int32_t kLight = 160;
constexpr int32_t kInk = 112;
constexpr int32_t kMarkReach = 16;

// A rectangle wholly outside comes back with its ends reversed, not zeroed: x 120 to 140 on a
// picture 100 wide becomes 120 to 100. Loops over it run zero times, but code that computes a size
// from it must check the sign first.
PixelRect Clip(const RgbaImage& picture, PixelRect rect)
{
    rect.x0 = std::max(rect.x0, 0);
    rect.y0 = std::max(rect.y0, 0);
    rect.x1 = std::min(rect.x1, int32_t(picture.width));
    rect.y1 = std::min(rect.y1, int32_t(picture.height));
    return rect;
}

int32_t Channel(uint32_t texel, int32_t n) { return int32_t((texel >> (8 * n)) & 0xFF); }

// Orange: red well above green, green well above blue.
bool IsMark(uint32_t texel)
{
    // Both gaps are needed: yellow (255,255,0) fails on red minus green, pure red (255,0,0) on
    // green minus blue, and white on both, while (230,140,40) passes with gaps of 90 and 100.
    const int32_t r = Channel(texel, 0), g = Channel(texel, 1), b = Channel(texel, 2);
    return r >= 180 && r - g >= 40 && g - b >= 40;
}

// The test receives picture coordinates that are already clipped, so it may read the texel without
// a bounds check of its own.
template <typename Test>
PixelSet Collect(const RgbaImage& picture, PixelRect rect, Test test)
{
    PixelSet set;
    rect = Clip(picture, rect);
    double sumX = 0, sumY = 0;
    for (int32_t y = rect.y0; y < rect.y1; ++y) {
        for (int32_t x = rect.x0; x < rect.x1; ++x) {
            if (!test(x, y))
                continue;
            // The first hit has to replace the default box, whose zeros would otherwise win each
            // minimum: a single pixel at (5,7) would give 0,0,6,8 instead of 5,7,6,8.
            if (set.count == 0)
                set.box = {x, y, x + 1, y + 1};
            set.box = {std::min(set.box.x0, x), std::min(set.box.y0, y), std::max(set.box.x1, x + 1),
                       std::max(set.box.y1, y + 1)};
            sumX += x;
            sumY += y;
            ++set.count;
        }
    }
    // An empty set keeps its zero box and centre, which avoids a division by zero. The centre
    // averages pixel indices, so hits in columns 4 and 5 give 4.5, although their box runs from 4
    // to 6.
    if (set.count != 0) {
        set.centreX = float(sumX / set.count);
        set.centreY = float(sumY / set.count);
    }
    return set;
}

}  // namespace

int32_t Luma(uint32_t texel)
{
    // The weights add up to 1000, so white gives exactly 255. The division truncates: pure red is
    // 76245 / 1000 = 76.
    return (299 * Channel(texel, 0) + 587 * Channel(texel, 1) + 114 * Channel(texel, 2)) / 1000;
}

uint32_t CountColours(const RgbaImage& picture, PixelRect rect)
{
    rect = Clip(picture, rect);
    std::unordered_set<uint32_t> colours;
    for (int32_t y = rect.y0; y < rect.y1; ++y)
        for (int32_t x = rect.x0; x < rect.x1; ++x)
            colours.insert(picture.At(uint32_t(x), uint32_t(y)) & 0xFFFFFFu);
    return uint32_t(colours.size());
}

std::pair<int32_t, int32_t> LumaRange(const RgbaImage& picture, PixelRect rect)
{
    rect = Clip(picture, rect);
    // The range starts inverted so that the first pixel sets both ends.
    std::pair<int32_t, int32_t> range{255, 0};
    for (int32_t y = rect.y0; y < rect.y1; ++y) {
        for (int32_t x = rect.x0; x < rect.x1; ++x) {
            const int32_t luma = Luma(picture.At(uint32_t(x), uint32_t(y)));
            range = {std::min(range.first, luma), std::max(range.second, luma)};
        }
    }
    return range;
}

PixelSet MatchColour(const RgbaImage& picture, PixelRect rect, uint32_t rgb, int32_t tolerance)
{
    return Collect(picture, rect, [&](int32_t x, int32_t y) {
        const uint32_t texel = picture.At(uint32_t(x), uint32_t(y));
        // A texel keeps red in its low byte but rgb keeps it in the high one, so channel n is
        // compared with the byte at 2 - n. For 0xFF8000 and a tolerance of 16, green may lie
        // between 112 and 144.
        for (int32_t n = 0; n < 3; ++n)
            if (std::abs(Channel(texel, n) - int32_t((rgb >> (8 * (2 - n))) & 0xFF)) > tolerance)
                return false;
        return true;
    });
}

std::vector<Glyph> SplitGlyphs(const RgbaImage& picture, PixelRect rect, uint32_t rgb, int32_t tolerance)
{
    rect = Clip(picture, rect);
    auto ink = [&](int32_t x, int32_t y) {
        const uint32_t texel = picture.At(uint32_t(x), uint32_t(y));
        for (int32_t n = 0; n < 3; ++n)
            if (std::abs(Channel(texel, n) - int32_t((rgb >> (8 * (2 - n))) & 0xFF)) > tolerance)
                return false;
        return true;
    };
    std::vector<Glyph> glyphs;
    for (int32_t x = rect.x0; x < rect.x1;) {
        // Each column is tested over the full height of the rectangle, so letters whose columns
        // touch or overlap stay one glyph, and one with a blank column inside is cut in two. Ink
        // in columns 3, 4 and 6 gives the boxes 3 to 5 and 6 to 7.
        const PixelSet column = Collect(picture, {x, rect.y0, x + 1, rect.y1}, ink);
        if (column.count == 0) {
            ++x;
            continue;
        }
        int32_t end = x + 1;
        while (end < rect.x1 && Collect(picture, {end, rect.y0, end + 1, rect.y1}, ink).count != 0)
            ++end;
        Glyph glyph;
        // The second pass over the whole run tightens the rows to this glyph's own ink. Blank rows
        // between its parts, as under the dot of an i, remain as rows of '.'.
        glyph.box = Collect(picture, {x, rect.y0, end, rect.y1}, ink).box;
        for (int32_t y = glyph.box.y0; y < glyph.box.y1; ++y) {
            std::string row;
            for (int32_t i = glyph.box.x0; i < glyph.box.x1; ++i)
                row += ink(i, y) ? '#' : '.';
            glyph.rows.push_back(row);
        }
        glyphs.push_back(glyph);
        x = end;
    }
    return glyphs;
}

PixelSet Differ(const RgbaImage& a, const RgbaImage& b, PixelRect rect)
{
    // The scan is clipped to the first picture alone, so equal sizes are what keeps the reads from
    // the second in range.
    if (a.width != b.width || a.height != b.height)
        return {};
    return Collect(a, rect, [&](int32_t x, int32_t y) {
        return ((a.At(uint32_t(x), uint32_t(y)) ^ b.At(uint32_t(x), uint32_t(y))) & 0xFFFFFFu) != 0;
    });
}

// The choice mark near a panel: the largest connected group of mark-coloured
// pixels in the rectangle, with the groups touching its box (an ear, a
// highlight); stray warm pixels of the scene behind the panel are not it.
PixelSet FindMark(const RgbaImage& picture, PixelRect rect)
{
    rect = Clip(picture, rect);
    const int32_t w = rect.x1 - rect.x0, h = rect.y1 - rect.y0;
    if (w <= 0 || h <= 0)
        return {};
    // A label of -1 means not reached or not mark-coloured; other values index groups.
    std::vector<int32_t> label(size_t(w) * size_t(h), -1);
    std::vector<PixelSet> groups;
    auto at = [&](int32_t x, int32_t y) -> int32_t& {
        return label[size_t(y - rect.y0) * size_t(w) + size_t(x - rect.x0)];
    };
    for (int32_t y = rect.y0; y < rect.y1; ++y) {
        for (int32_t x = rect.x0; x < rect.x1; ++x) {
            if (at(x, y) >= 0 || !IsMark(picture.At(uint32_t(x), uint32_t(y))))
                continue;
            const auto id = int32_t(groups.size());
            PixelSet group;
            group.box = {x, y, x + 1, y + 1};
            std::vector<std::pair<int32_t, int32_t>> stack{{x, y}};
            // Pixels are labelled when pushed, not when popped; otherwise several neighbours could
            // push the same pixel and inflate the count that decides the largest group.
            at(x, y) = id;
            while (!stack.empty()) {
                const auto [px, py] = stack.back();
                stack.pop_back();
                ++group.count;
                group.box = {std::min(group.box.x0, px), std::min(group.box.y0, py), std::max(group.box.x1, px + 1),
                             std::max(group.box.y1, py + 1)};
                // Diagonal neighbours count as connected. The zero offset needs no exclusion,
                // since the pixel itself already has a label.
                for (int32_t dy = -1; dy <= 1; ++dy)
                    for (int32_t dx = -1; dx <= 1; ++dx) {
                        const int32_t nx = px + dx, ny = py + dy;
                        if (nx < rect.x0 || ny < rect.y0 || nx >= rect.x1 || ny >= rect.y1 || at(nx, ny) >= 0 ||
                            !IsMark(picture.At(uint32_t(nx), uint32_t(ny))))
                            continue;
                        at(nx, ny) = id;
                        stack.emplace_back(nx, ny);
                    }
            }
            groups.push_back(group);
        }
    }
    if (groups.empty())
        return {};
    const PixelSet& largest = *std::max_element(groups.begin(), groups.end(),
                                                [](const PixelSet& a, const PixelSet& b) { return a.count < b.count; });
    constexpr int32_t kTouch = 3;
    std::vector<bool> taken(groups.size());
    for (size_t i = 0; i < groups.size(); ++i) {
        const PixelRect& g = groups[i].box;
        // Two boxes touch when fewer than three blank columns or rows part them: if the largest
        // ends at 20, a group starting at 22 is taken and one at 23 is not. Groups are compared
        // with the largest alone, so they do not chain, and the largest always takes itself.
        taken[i] = g.x0 < largest.box.x1 + kTouch && largest.box.x0 - kTouch < g.x1 && g.y0 < largest.box.y1 + kTouch &&
                   largest.box.y0 - kTouch < g.y1;
    }
    return Collect(picture, rect, [&](int32_t x, int32_t y) {
        const int32_t id = at(x, y);
        return id >= 0 && taken[size_t(id)];
    });
}

bool FindPanel(const RgbaImage& picture, int32_t seedX, int32_t seedY, Panel* panel)
{
    const auto width = int32_t(picture.width), height = int32_t(picture.height);
    auto light = [&](int32_t x, int32_t y) {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return false;
        const uint32_t texel = picture.At(uint32_t(x), uint32_t(y));
        // Bright orange can pass the luma limit, as (255,165,0) does with 173, so mark pixels are
        // excluded by colour to keep the fill from running into the mark.
        return Luma(texel) >= kLight && !IsMark(texel);
    };
    int32_t startX = -1;
    // The search widens from the seed and tries left before right at equal distance. The row never
    // moves, and light rejects points outside the picture, so a hit also proves that seedY is a
    // valid row index.
    for (int32_t d = 0; d <= 8 && startX < 0; ++d) {
        if (light(seedX - d, seedY))
            startX = seedX - d;
        else if (light(seedX + d, seedY))
            startX = seedX + d;
    }
    if (startX < 0)
        return false;
    // Four-way fill over the light pixels: glyphs are holes in the panel.
    std::vector<uint8_t> seen(size_t(width) * size_t(height), 0);
    std::vector<std::pair<int32_t, int32_t>> stack{{startX, seedY}};
    seen[size_t(seedY) * size_t(width) + size_t(startX)] = 1;
    PixelRect box{startX, seedY, startX + 1, seedY + 1};
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), std::max(box.y1, y + 1)};
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const int32_t nx = x + dx, ny = y + dy;
            // light must come first: its bounds check protects the index into seen.
            if (!light(nx, ny) || seen[size_t(ny) * size_t(width) + size_t(nx)] != 0)
                continue;
            seen[size_t(ny) * size_t(width) + size_t(nx)] = 1;
            stack.emplace_back(nx, ny);
        }
    }
    *panel = Panel{};
    panel->box = box;
    // The mark stands beside the box on one of its lines: it is looked for in
    // the box's own rows, so that something orange on the field under or over
    // the box (a figure standing there) is not taken for it.
    const PixelRect near{box.x0 - kMarkReach, box.y0, box.x1 + kMarkReach, box.y1};
    panel->mark = FindMark(picture, near);
    // The mark's own dark pixels (its eyes) are no ink.
    const PixelRect& mark = panel->mark.box;
    // Ink is sought in the whole bounding box, including dark pixels the fill went around.
    auto ink = [&](int32_t x, int32_t y) {
        if (panel->mark.count != 0 && x >= mark.x0 && x < mark.x1 && y >= mark.y0 && y < mark.y1)
            return false;
        return Luma(picture.At(uint32_t(x), uint32_t(y))) < kInk;
    };
    int32_t bandStart = -1;
    for (int32_t y = box.y0; y < box.y1; ++y) {
        bool any = false;
        for (int32_t x = box.x0; x < box.x1; ++x) {
            if (!ink(x, y))
                continue;
            any = true;
            // A corner pixel counts for both of its edges.
            panel->edgeInk[0] += y == box.y0 ? 1 : 0;
            panel->edgeInk[1] += x == box.x1 - 1 ? 1 : 0;
            panel->edgeInk[2] += y == box.y1 - 1 ? 1 : 0;
            panel->edgeInk[3] += x == box.x0 ? 1 : 0;
        }
        if (any && bandStart < 0)
            bandStart = y;
        // A blank row closes the band: ink in rows 12 to 18 and 22 to 25 gives {12,19} and
        // {22,26}. A band still open at the bottom of the box is closed after the loop.
        if (!any && bandStart >= 0) {
            panel->lines.emplace_back(bandStart, y);
            bandStart = -1;
        }
    }
    if (bandStart >= 0)
        panel->lines.emplace_back(bandStart, box.y1);
    return true;
}

}  // namespace image
