#include "image/PictureProbe.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kBlack = 0xFF000000u, kPaper = 0xFFE0F0F0u, kInkTexel = 0xFF202020u, kOrange = 0xFF2080F0u;

void Fill(image::RgbaImage* picture, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t texel)
{
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x)
            picture->texels[size_t(y) * picture->width + size_t(x)] = texel;
}

// A light panel of three text lines with the choice mark beside the last
// one; a few warm pixels of the scene stand within the mark's reach at the
// panel's far side, level with the first line.
image::RgbaImage PanelPicture(bool stray)
{
    image::RgbaImage picture;
    picture.width = 200;
    picture.height = 100;
    picture.texels.assign(size_t(picture.width) * picture.height, kBlack);
    Fill(&picture, 20, 10, 160, 80, kPaper);
    for (const int32_t top : {15, 35, 55})
        Fill(&picture, 40, top, 120, top + 10, kInkTexel);
    Fill(&picture, 16, 52, 32, 68, kOrange);
    Fill(&picture, 24, 58, 26, 60, kInkTexel);  // the mark's eye
    if (stray)
        Fill(&picture, 165, 14, 167, 16, kOrange);
    return picture;
}

TEST(PictureProbeTest, ThePanelsMarkIsItsOwnGroupNotTheScenesWarmPixels)
{
    for (const bool stray : {false, true}) {
        image::Panel panel;
        ASSERT_TRUE(image::FindPanel(PanelPicture(stray), 80, 30, &panel)) << stray;
        EXPECT_EQ(panel.mark.count, 16u * 16u - 4u) << stray;
        EXPECT_EQ(panel.mark.box.x0, 16) << stray;
        EXPECT_EQ(panel.mark.box.y0, 52) << stray;
        EXPECT_EQ(panel.mark.box.x1, 32) << stray;
        ASSERT_EQ(panel.lines.size(), 3u) << stray;
        EXPECT_EQ(panel.lines[2].first, 55) << stray;
    }
}

}  // namespace
