#include "image/ImageWriters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace stdfs = std::filesystem;

// The game run headless on the sample disc, as `make run` runs it: the
// loading screen stands while the boot loads its resident tables, so one of
// the early pictures is its layout, and the picture of frame 40 (after the
// loading) is another.
TEST(HeadlessLoadingTest, AnEarlyPictureShowsTheLoadingLayout)
{
    char pattern[] = "/tmp/lumitara-headless-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const stdfs::path dir = pattern;
    std::string command = std::string(LUMITARA_EXE) + " --headless --virtual-clock --skip-unseen --ge-threads 1 " +
                          "--frames 41 --memstick " + (dir / "ms0").string();
    constexpr int kFirst = 5, kLast = 12;
    for (int frame = kFirst; frame <= kLast; ++frame)
        command +=
            " --screenshot-at " + std::to_string(frame) + ":" + (dir / (std::to_string(frame) + ".png")).string();
    command += " --screenshot-at 40:" + (dir / "40.png").string() + " > " + (dir / "log.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);

    image::RgbaImage last;
    std::string error;
    ASSERT_TRUE(image::ReadPngFile((dir / "40.png").string(), &last, &error)) << error;
    int loadingPictures = 0;
    for (int frame = kFirst; frame <= kLast; ++frame) {
        image::RgbaImage picture;
        if (!image::ReadPngFile((dir / (std::to_string(frame) + ".png")).string(), &picture, &error))
            continue;  // nothing shown yet
        // The backdrop of "Layout_Load_02" (#101830, 16-bit on screen).
        const uint32_t pixel = picture.texels[20 * picture.width + 20];
        const int r = pixel & 0xFF, g = (pixel >> 8) & 0xFF, b = (pixel >> 16) & 0xFF;
        if (std::abs(r - 0x10) <= 8 && std::abs(g - 0x18) <= 8 && std::abs(b - 0x30) <= 8 &&
            picture.texels != last.texels)
            ++loadingPictures;
    }
    EXPECT_GE(loadingPictures, 1);
    stdfs::remove_all(dir);
}

}  // namespace
