#include "InProcessGame.h"
#include "foundation/util/PadFocus.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "event/EventInstance.h"
#include "event/EventPlayer.h"
#include "field/CameraRegions.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "menu/UiSystem.h"
#include "world/CameraManager.h"
#include "world/MapCamera.h"
#include "world/MapObject.h"
#include "world/ObjectManager.h"
#include "world/SceneContext.h"
#include "world/SceneHolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// village_stage_script.txt: the frames of its pictures; square on the south
// spot comes at kSquare, and its event has ended by kEnd.
constexpr uint64_t kWalkShot = 1457, kCameraShot = 1492, kExitShot = 1902, kSquare = 2172, kEnd = 2582;
constexpr int32_t kLanePresence = 600;

CActor* Player()
{
    CCharacterManager* manager = CCharacterManager::Get();
    return manager != nullptr ? manager->Resolve(manager->GetLocalPlayerHandle()) : nullptr;
}

const CCharacterStatus* PlayerStatus()
{
    CActor* actor = Player();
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

// What the south spot's event was seen doing, in its order: the player held
// with the clock while the mill is hidden, the mill shown again, the player
// at the east place (8, 6), scene 1 playing, the tutorial's flag 6 set for
// tutorial 99 (no pages) and cleared, and at its end the player free and the
// clock running.
struct StagedEvent
{
    bool heldWhileHidden = false;
    bool shownAgain = false;
    bool warped = false;
    bool scenePlayed = false;
    bool tutorialOpened = false;
    bool tutorialClosed = false;
    bool freeAgain = false;
};
StagedEvent s_event;

void WatchStagedEvent(const CCharacterStatus& status)
{
    const CMapObject* mill = g_objectManager != nullptr ? g_objectManager->FindById(30) : nullptr;
    const uint16_t display =
        mill != nullptr ? mill->GetFlags() & (CMapObject::kDrawn | CMapObject::kUpdated | CMapObject::kCollidable)
                        : 0xFFFF;
    const bool held = (status.flags & kStatusHeldByScript) != 0 && g_villageEventPlayer->IsClockHeld();
    const CSceneHolder* holder = GetSceneHolder();
    const CSceneContext* scene = holder != nullptr ? holder->GetContext() : nullptr;
    StagedEvent& e = s_event;
    if (display == 0 && held)
        e.heldWhileHidden = true;
    if (e.heldWhileHidden && display == 0x0E)
        e.shownAgain = true;
    if (e.shownAgain && held && std::hypot(status.position[0] - 8.0f, status.position[2] - 6.0f) < 0.1f)
        e.warped = true;
    if (e.warped && held && scene != nullptr && scene->GetSceneNumber() == 1)
        e.scenePlayed = true;
    if (e.scenePlayed && held && UiFlagGet(6) != 0 && UiValueGet(29) == 99)
        e.tutorialOpened = true;
    if (e.tutorialOpened && UiFlagGet(6) == 0)
        e.tutorialClosed = true;
    if (e.tutorialClosed && !held && (status.flags & kStatusHeldByScript) == 0 && !g_villageEventPlayer->IsClockHeld())
        e.freeAgain = true;
}

std::string Seen(const StagedEvent& e)
{
    return std::string("held while the mill is hidden ") + (e.heldWhileHidden ? "yes" : "no") + ", shown again " +
           (e.shownAgain ? "yes" : "no") + ", warped " + (e.warped ? "yes" : "no") + ", scene 1 " +
           (e.scenePlayed ? "yes" : "no") + ", tutorial opened " + (e.tutorialOpened ? "yes" : "no") + " and closed " +
           (e.tutorialClosed ? "yes" : "no") + ", free again " + (e.freeAgain ? "yes" : "no");
}

// The lane: before its camera region the map camera rides path 0, inside it
// path 1 with the region's blend, and the presence region has noted the
// player; after circle in the exit the village is built again with the
// player at entry point 100005 (-4, 12). Circle on the west spot runs event
// 22 of map 100; square on the south event spot event 21, which stages its
// scene (WatchStagedEvent), both to their end.
void WatchStage(uint64_t frame)
{
    if (frame != kWalkShot && frame != kCameraShot && frame < kExitShot)
        return;
    const CCharacterStatus* status = PlayerStatus();
    const CMapCamera* camera = MapCamera();
    const CVillageData* village = GameDataVillage();
    if (status == nullptr || village == nullptr || g_villageEventPlayer == nullptr)
        Verdict(false, "no player, village or event player at frame " + std::to_string(frame));
    if (frame > kSquare && frame < kEnd) {
        WatchStagedEvent(*status);
        return;
    }
    if (frame != kWalkShot && frame != kCameraShot && frame != kExitShot && frame != kEnd)
        return;
    if (camera == nullptr)
        Verdict(false, "no map camera at frame " + std::to_string(frame));
    const std::string at = " with the player at " + Where(*status);
    if (frame == kWalkShot) {
        if (camera->GetMotionId(0) != 0 || village->IsEntryActive(kLanePresence))
            Verdict(false, "before the lane's region: path " + std::to_string(camera->GetMotionId(0)) + at);
        return;
    }
    if (frame == kCameraShot) {
        if (camera->GetMotionId(0) != 1 || camera->easeDuration != 0.5f || !village->IsEntryActive(kLanePresence) ||
            g_cameraRegions == nullptr || g_cameraRegions->GetCount() != 4)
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
    const CEventInstance* west = g_villageEventPlayer->FindEvent(0, 1500, 22);
    const CEventInstance* south = g_villageEventPlayer->FindEvent(0, 1500, 21);
    if (west == nullptr || south == nullptr)
        Verdict(false, "no events 22 and 21 of map 100");
    // The south event's camera motion forces it to wait for its spot again
    // once it has run; its mark tells that it ran to its end.
    const bool southRan = g_villageEventPlayer->GetPlayerFlags().Test(21);
    Verdict(west->IsDone() && southRan && s_event.freeAgain,
            std::string("the spots' events: west ") + (west->IsDone() ? "done" : "not done") + ", south " +
                (southRan ? "ran" : "did not run") + " (" + Seen(s_event) + ")" + at);
}

TEST(VillageStageTest, TheLanesCameraRegionSwingsTheMapCameraAndItsExitRebuildsTheVillage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGame("village_stage_script.txt", &WatchStage), testing::ExitedWithCode(0), "village run ok");
}

// Settled in the lane's presence region, the player is no longer free once
// a window takes the pad: the region waits in state 3 (not active) until the
// window goes, then settles again.
void WatchPresenceUnderAWindow(uint64_t frame)
{
    if (frame < kCameraShot)
        return;
    const CVillageData* village = GameDataVillage();
    if (village == nullptr)
        Verdict(false, "no village at frame " + std::to_string(frame));
    const int32_t state = village->GetRegionPresence(kLanePresence);
    const std::string seen = "state " + std::to_string(state) + " at frame " + std::to_string(frame);
    if (frame == kCameraShot) {
        if (state != 4 || !CVillageCore::CanPlayerAct())
            Verdict(false, "not settled in the lane's region with the player free: " + seen);
        GetPadFocus().EnableWindowLayer();
    } else if (frame == kCameraShot + 1) {
        if (state != 3 || village->IsEntryActive(kLanePresence) || CVillageCore::CanPlayerAct())
            Verdict(false, "the region did not wait under the window: " + seen);
        GetPadFocus().DisableWindowLayer();
    } else {
        Verdict(state == 4 && CVillageCore::CanPlayerAct(), "the region settled again once the window went: " + seen);
    }
}

TEST(VillageStageTest, ARegionWaitsWhileAWindowHoldsThePad)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGame("village_stage_script.txt", &WatchPresenceUnderAWindow), testing::ExitedWithCode(0),
                "village run ok");
}

}  // namespace
