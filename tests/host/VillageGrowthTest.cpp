#include "InProcessGame.h"
#include "NewGameImage.h"
#include "graphics/MotionController.h"
#include "host/HostOptions.h"
#include "saveslot/SaveSlotWriter.h"
#include "villagecard/VillageCardWriter.h"
#include "world/MapObject.h"
#include "world/ObjectManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;

// The sample village's sprout (object 31) stands at growth stage 2: the
// exchanges of the card in the village's card place 1 grow it, of a target
// of 8.
constexpr int32_t kSprout = 31;
constexpr uint32_t kCardPlace1 = 9632 + 71096 + 912;
// Album card 0: a place's card follows its owner's card in the album.
constexpr uint32_t kAlbumCard0 = 146168;
constexpr uint64_t kLook = 760;

int32_t s_exchanges = 0;

// Once the continued village plays, the sprout's motion stands at its growth
// frame: n x exchanges / 8 of its n frames, the last frame at the target.
void WatchSprout(uint64_t frame)
{
    if (frame < kLook)
        return;
    const CMapAreaScene* area = RunningMapArea();
    const CMapObject* sprout = g_objectManager != nullptr ? g_objectManager->FindById(kSprout) : nullptr;
    const CMotionController* motion = sprout != nullptr ? sprout->GetController() : nullptr;
    if (area == nullptr || area->GetMapNumber() != 100 || motion == nullptr || motion->GetFrameCount() < 2)
        Verdict(false, "no sprout with a motion in the village at frame " + std::to_string(frame));
    const int32_t n = motion->GetFrameCount();
    const int32_t expected = std::min(n * s_exchanges / 8, n - 1);
    const int32_t shown = static_cast<int32_t>(motion->GetFrame());
    Verdict(sprout->GetGrowthFrame() == expected && shown == expected,
            std::to_string(s_exchanges) + " exchanges: growth frame " + std::to_string(sprout->GetGrowthFrame()) +
                ", shown frame " + std::to_string(shown) + ", expected " + std::to_string(expected) + " of " +
                std::to_string(n));
}

// A named new game's slot whose village holds, in card place 1 and in its
// album, the card of a player who made 4 exchanges so far and, a few days
// later, 8: continued from the title, the sprout stands half grown and then
// fully grown.
TEST(VillageGrowthTest, TheSproutGrowsWithTheExchangesOfItsCardPlace)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    char pattern[] = "/tmp/lumitara-growth-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const stdfs::path dir = pattern;
    const std::vector<uint8_t> image = ReadNewGameImage(1419);
    ASSERT_EQ(image.size(), saveslot::kImageSize);
    for (const int32_t exchanges : {4, 8}) {
        std::vector<uint8_t> card;
        std::string error;
        ASSERT_TRUE(BuildVillageCardFromSource("id 0000000000000000000000000000002a\ntick 9\nplayer Mika\nvillage "
                                               "Reed\nexchanges " +
                                                   std::to_string(exchanges) + "\n",
                                               "card", &card, &error))
            << error;
        saveslot::SlotSource slot;
        slot.image = image;
        slot.dayTime = 1000000;
        slot.patches.push_back({kCardPlace1, card});
        slot.patches.push_back({kAlbumCard0, card});
        const std::string stick = (dir / std::to_string(exchanges) / "ms0").string();
        ASSERT_TRUE(saveslot::WriteSlot(stick, slot, error)) << error;
        s_exchanges = exchanges;
        EXPECT_EXIT(
            RunGame("village_continue_script.txt", &WatchSprout, -1, nullptr, stick.c_str(), kDefaultVirtualClockStart),
            testing::ExitedWithCode(0), "village run ok")
            << exchanges;
    }
    if (!HasFailure())
        stdfs::remove_all(dir);
}

}  // namespace
