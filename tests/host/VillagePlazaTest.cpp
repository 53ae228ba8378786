#include "InProcessGame.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "graphics/SceneLightSystem.h"
#include "platform/display/Display.h"
#include "platform/pad/Pad.h"
#include "world/MapPartInstance.h"
#include "world/MapStudioMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint64_t kGiveUp = 4000;

// Counts of the picture's pixels near the roofs' red and the leaves' green in
// the band where the plaza's parts stand (clear of the HUD).
struct PlazaPixels
{
    int roof = 0;
    int leaf = 0;
};

PlazaPixels CountPlaza()
{
    std::vector<uint32_t> pixels(480 * 272);
    PlazaPixels counts;
    if (!plat::DisplayReadPicture(pixels.data()))
        return counts;
    for (int y = 30; y < 200; ++y)
        for (int x = 0; x < 400; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y) * 480 + static_cast<size_t>(x)];
            const int r = int(p & 0xFF), g = int((p >> 8) & 0xFF), b = int((p >> 16) & 0xFF);
            if (r > 90 && r > 2 * g && r > 2 * b)
                ++counts.roof;
            else if (g > r + 15 && g > b + 15 && g < 110)
                ++counts.leaf;
        }
    return counts;
}

bool Shown(const CMapStudioMap& map, int32_t id)
{
    const CMapPartInstance* part = map.FindInstanceById(id);
    return part != nullptr && !part->IsDisabled();
}

// The parts of one of the plaza's two sets all shown, the other's all hidden.
bool ShowsSet(const CMapStudioMap& map, bool festive)
{
    for (int32_t id : {8000, 8001, 8002, 8003, 2409})
        if (Shown(map, id) == festive)
            return false;
    for (int32_t id : {8050, 8051, 8052, 8053, 8054, 2410})
        if (Shown(map, id) != festive)
            return false;
    return true;
}

bool HasLight(int32_t slot)
{
    return g_sceneLightSystem != nullptr && g_sceneLightSystem->GetLightSets().Get(slot) != nullptr;
}

struct PlazaWatch
{
    int32_t leg = 0;
    uint64_t pressedAt = 0;
    uint64_t arrivedAt = 0;
    PlazaPixels day;
};
PlazaWatch s_plaza;

// Stands the player on an exit's region and presses circle there once the
// map is in play, again while the map stays.
void TakeExit(uint64_t frame, const CMapAreaScene* area, int32_t map, float x, float z)
{
    if (s_plaza.pressedAt != 0) {
        if (frame == s_plaza.pressedAt + 1)
            plat::PadInjectRelease(plat::kPadButtonCircle);
        if (frame < s_plaza.pressedAt + 40)
            return;
        s_plaza.pressedAt = 0;
    }
    if (area == nullptr || area->GetMapNumber() != map || area->Step() != kMapAreaPlayStep || LocalPlayer() == nullptr)
        return;
    LocalPlayer()->GetRef()->SetPosition(Vector4{x, 0.0f, z, 1.0f}, 0.0f);
    if (frame % 20 == 0) {
        plat::PadInjectPress(plat::kPadButtonCircle);
        s_plaza.pressedAt = frame;
    }
}

// village_feed_script.txt brings a new game into the village; from map 100
// the player takes the way to map 500 and there the way east to the plaza,
// map 200. By day the plaza shows its trees and the map's own light; once
// the village's evening scene begins (its festive layout on, as the game
// master sets it) the running map swaps in its stalls and the evening's
// three lights, and the picture shows the stalls' roofs where the trees
// stood.
void WatchPlaza(uint64_t frame)
{
    if (frame == kGiveUp)
        Verdict(false, "the plaza's evening was not seen by frame " + std::to_string(frame) + " (leg " +
                           std::to_string(s_plaza.leg) + ")");
    if (frame < 1500)
        return;
    const CMapAreaScene* area = RunningMapArea();
    switch (s_plaza.leg) {
    case 0:
        TakeExit(frame, area, 100, -12.0f, 15.0f);
        if (area != nullptr && area->GetMapNumber() == 500) {
            s_plaza.leg = 1;
            s_plaza.pressedAt = 0;
        }
        return;
    case 1:
        TakeExit(frame, area, 500, 5.5f, 10.0f);
        if (area != nullptr && area->GetMapNumber() == 200 && area->Step() == kMapAreaPlayStep) {
            s_plaza.leg = 2;
            s_plaza.arrivedAt = frame;
            HostLookAt(frame + 60);
        }
        return;
    case 2: {
        if (frame < s_plaza.arrivedAt + 60)
            return;
        const CMapStudioMap* map = area != nullptr ? area->GetMap() : nullptr;
        if (map == nullptr || !ShowsSet(*map, false) || !HasLight(0) || HasLight(1) || HasLight(2))
            Verdict(false, "the plaza by day shows the evening's parts or lights");
        s_plaza.day = CountPlaza();
        plat::DisplayWriteScreenshot("plaza-day.png");
        GameDataVillage()->SetFestiveLayout(true);
        s_plaza.leg = 3;
        s_plaza.arrivedAt = frame;
        HostLookAt(frame + 30);
        return;
    }
    default: {
        if (frame < s_plaza.arrivedAt + 30)
            return;
        const CMapStudioMap* map = area != nullptr ? area->GetMap() : nullptr;
        if (map == nullptr || !ShowsSet(*map, true) || !HasLight(0) || !HasLight(1) || !HasLight(2) ||
            g_sceneLightSystem->GetColourTrack(0) == nullptr)
            Verdict(false, "the plaza's evening does not show the stalls and the three evening lights");
        const PlazaPixels evening = CountPlaza();
        plat::DisplayWriteScreenshot("plaza-evening.png");
        Verdict(s_plaza.day.leaf > 2000 && evening.roof > s_plaza.day.roof + 2000 && evening.leaf < s_plaza.day.leaf,
                "roof pixels by day " + std::to_string(s_plaza.day.roof) + ", in the evening " +
                    std::to_string(evening.roof) + "; leaf pixels " + std::to_string(s_plaza.day.leaf) + " and " +
                    std::to_string(evening.leaf));
    }
    }
}

TEST(VillagePlazaTest, ThePlazaSwapsInItsEveningPartsAndLightsWhileItRuns)
{
    EXPECT_EXIT(RunGame("village_feed_script.txt", &WatchPlaza), testing::ExitedWithCode(0), "village run ok");
}

}  // namespace
