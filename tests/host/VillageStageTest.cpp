#include "InProcessGame.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "event/EventInstance.h"
#include "event/EventPlayer.h"
#include "event/EventInstance.h"
#include "event/EventPlayer.h"
#include "field/CameraRegions.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "world/CameraManager.h"
#include "world/MapCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// village_stage_script.txt: the frames of its pictures.
constexpr uint64_t kWalkShot = 1455, kCameraShot = 1490, kExitShot = 1900, kSpots = 2160;
constexpr int32_t kLanePresence = 600;

const CCharacterStatus* PlayerStatus()
{
    CCharacterManager* manager = CCharacterManager::Get();
    CActor* actor = manager != nullptr ? manager->Resolve(manager->GetLocalPlayerHandle()) : nullptr;
    CActorRef* ref = actor != nullptr ? actor->GetRef() : nullptr;
    return ref != nullptr ? ref->GetStatus() : nullptr;
}

const CMapCamera* MapCamera()
{
    const CGameCamera* camera = g_cameraManager != nullptr ? g_cameraManager->GetActiveCamera() : nullptr;
    return camera != nullptr && camera->GetKind() == kCameraKindMap ? static_cast<const CMapCamera*>(camera) : nullptr;
}

std::string Where(const CCharacterStatus& status)
{
    return "(" + std::to_string(status.position[0]) + ", " + std::to_string(status.position[2]) + ")";
}

// The lane: before its camera region the map camera rides path 0, inside it
// path 1 with the region's blend, and the presence region has noted the
// player; after circle in the exit the village is built again with the
// player at entry point 100005 (-4, 12). Circle on the west spot and square
// on the south event spot run events 22 and 21 of map 100 to their end.
void WatchStage(uint64_t frame)
{
    const bool later = frame > kExitShot && frame % 10 == 0;
    if (frame != kWalkShot && frame != kCameraShot && frame != kExitShot && !later)
        return;
    const CCharacterStatus* status = PlayerStatus();
    const CMapCamera* camera = MapCamera();
    const CVillageData* village = GameDataVillage();
    if (status == nullptr || camera == nullptr || village == nullptr)
        Verdict(false, "no player, map camera or village at frame " + std::to_string(frame));
    const std::string at = " with the player at " + Where(*status);
    if (frame == kWalkShot) {
        if (camera->GetMotionId(0) != 0 || village->IsEntryActive(kLanePresence))
            Verdict(false, "before the lane's region: path " + std::to_string(camera->GetMotionId(0)) + at);
        return;
    }
    if (frame == kCameraShot) {
        if (camera->GetMotionId(0) != 1 || camera->easeDuration != 0.5f || !village->IsEntryActive(kLanePresence) ||
            g_cameraRegions == nullptr || g_cameraRegions->GetCount() != 1)
            Verdict(false, "inside the lane's region: path " + std::to_string(camera->GetMotionId(0)) + ", blend " +
                               std::to_string(camera->easeDuration) + at);
        return;
    }
    if (frame == kExitShot) {
        const bool atEntry = std::hypot(status->position[0] + 4.0f, status->position[2] - 12.0f) < 0.1f;
        if (!atEntry || camera->GetMotionId(0) != 0)
            Verdict(false, "after the exit" + at + ", path " + std::to_string(camera->GetMotionId(0)));
        return;
    }
    if (frame < kSpots)
        return;
    const CEventInstance* west =
        g_villageEventPlayer != nullptr ? g_villageEventPlayer->FindEvent(0, 1500, 22) : nullptr;
    const CEventInstance* south =
        g_villageEventPlayer != nullptr ? g_villageEventPlayer->FindEvent(0, 1500, 21) : nullptr;
    if (west == nullptr || south == nullptr)
        Verdict(false, "no events 22 and 21 of map 100");
    Verdict(west->IsDone() && south->IsDone(), std::string("the spots' events: west ") +
                                                   (west->IsDone() ? "done" : "not done") + ", south " +
                                                   (south->IsDone() ? "done" : "not done") + at);
}

TEST(VillageStageTest, TheLanesCameraRegionSwingsTheMapCameraAndItsExitRebuildsTheVillage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGame("village_stage_script.txt", &WatchStage), testing::ExitedWithCode(0), "village run ok");
}

}  // namespace
