#include "GameProcess.h"
#include "NewGameImage.h"
#include "image/ImageWriters.h"
#include "saveslot/SaveSlotWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;

struct Rgb
{
    int r, g, b;
    int Sum() const { return r + g + b; }
};

Rgb At(const image::RgbaImage& picture, int x, int y)
{
    const uint32_t p = picture.texels[static_cast<size_t>(y) * picture.width + static_cast<size_t>(x)];
    return {int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF)};
}

bool Near(const Rgb& c, int r, int g, int b, int tolerance)
{
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

// The day dial's light and dark halves, each at two points the hand cannot
// cover at once.
bool ShowsDial(const image::RgbaImage& p)
{
    return (Near(At(p, 428, 28), 250, 226, 140, 24) || Near(At(p, 434, 20), 250, 226, 140, 24)) &&
           (Near(At(p, 428, 48), 60, 80, 150, 24) || Near(At(p, 434, 56), 60, 80, 150, 24));
}

// Points of the sample village's lit ground in front of the map camera
// (clear of the houses, cats and blocks); the sky at the picture's top.
constexpr int kGround[][2] = {{400, 230}, {60, 200}, {300, 250}};
constexpr int kSkyX = 300, kSkyY = 5;

bool IsGround(const Rgb& c) { return c.g > c.r && c.g > c.b; }

int GroundSum(const image::RgbaImage& p)
{
    int sum = 0;
    for (const auto& point : kGround)
        sum += At(p, point[0], point[1]).Sum();
    return sum;
}

std::string Describe(const Rgb& c)
{
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// The sample village resumed from the title at two times of day: a slot
// saved in the village after a named new game, its time of day edited to
// mid-morning and to the middle of dusk. The clear colour and the lit ground
// follow the village's dusk: the dusk sky is the map's dusk key, the ground
// darker; both pictures show the village with its day dial.
TEST(VillageDuskTest, TheVillageResumedAtDuskHasItsDuskSkyAndDarkerGround)
{
    char pattern[] = "/tmp/lumitara-dusk-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const stdfs::path dir = pattern;
    const stdfs::path scripts = stdfs::path(LUMITARA_TEST_DATA_DIR) / "host";
    const std::vector<uint8_t> image = ReadNewGameImage(1400);
    ASSERT_EQ(image.size(), saveslot::kImageSize);

    struct Time
    {
        const char* name;
        int32_t dayTimeMs;
        image::RgbaImage picture;
    } times[] = {{"day", 600000, {}}, {"dusk", 1650000, {}}};
    for (Time& time : times) {
        const stdfs::path run = dir / time.name;
        saveslot::SlotSource slot;
        slot.image = image;
        slot.dayTime = time.dayTimeMs;
        std::string error;
        ASSERT_TRUE(saveslot::WriteSlot((run / "ms0").string(), slot, error)) << error;
        ASSERT_EQ(RunGameProcess("--frames 701 --memstick " + (run / "ms0").string() + " --script " +
                                     (scripts / "village_continue_script.txt").string(),
                                 run),
                  0)
            << time.name;
        ASSERT_TRUE(image::ReadPngFile((run / "village.png").string(), &time.picture, &error)) << time.name << error;
        ASSERT_GE(time.picture.width, 480u);
        ASSERT_GE(time.picture.height, 272u);
        EXPECT_TRUE(ShowsDial(time.picture)) << time.name << ": no day dial";
        for (const auto& point : kGround)
            EXPECT_TRUE(IsGround(At(time.picture, point[0], point[1])))
                << time.name << ": no lit ground at (" << point[0] << ", " << point[1]
                << "): " << Describe(At(time.picture, point[0], point[1]));
    }
    // The clear colour is drawn at half intensity and doubled on screen: the
    // day sky key (32, 48, 96), the dusk key (72, 40, 56) a little on
    // towards night.
    const Rgb daySky = At(times[0].picture, kSkyX, kSkyY);
    const Rgb duskSky = At(times[1].picture, kSkyX, kSkyY);
    EXPECT_TRUE(Near(daySky, 64, 96, 192, 16)) << "day sky " << Describe(daySky);
    EXPECT_TRUE(Near(duskSky, 144, 80, 112, 20)) << "dusk sky " << Describe(duskSky);
    EXPECT_LT(GroundSum(times[1].picture) + 60, GroundSum(times[0].picture))
        << "ground at day " << GroundSum(times[0].picture) << ", at dusk " << GroundSum(times[1].picture);
    if (!HasFailure())
        stdfs::remove_all(dir);
}

}  // namespace
