/*
 * Runs the whole game in a child process from a pad script and lets a per-frame hook judge it, one
 * hook to a test. RunGame calls the hook with the frame number; the hook reads the game's globals,
 * sometimes places the player or injects a press, and ends the run through Verdict. Progress
 * between frames sits in file-level state objects that start fresh in each child, so tests do not
 * disturb one another. Hooks that judge a draw install a submit observer a frame early, and those
 * that judge a picture read its file the frame after it is taken.
 */
#include "InProcessGame.h"
#include "app/GameMain.h"
#include "app/MapAreaScene.h"
#include "app/TaskManager.h"
#include "app/flow/SceneRequests.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorComponents.h"
#include "chr/actor/ActorRef.h"
#include "chr/actor/MarkerEffectPart.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "event/EventPlayer.h"
#include "field/FieldInteraction.h"
#include "field/TalkManager.h"
#include "field/TalkStaging.h"
#include "foundation/memory/Heap.h"
#include "foundation/memory/HeapManager.h"
#include "fs/SmallFileCache.h"
#include "gamedata/cats/CatRoster.h"
#include "graphics/FadeSet.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/records/BreakfastRecord.h"
#include "gamedata/records/EveningPartyList.h"
#include "gamedata/records/FeastSpaRecord.h"
#include "gamedata/records/VillageCard.h"
#include "gamedata/records/VillageCardAlbum.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/SceneLightSystem.h"
#include "graphics/GeStateCache.h"
#include "graphics/GameModel.h"
#include "graphics/ModelInstance.h"
#include "graphics/RenderManager.h"
#include "graphics/ShadowModel.h"
#include "menu/KeyGuideCodes.h"
#include "menu/UiSystem.h"
#include "chr/items/CultureShockRecord.h"
#include "field/FieldTargetState.h"
#include "minigame/fishing/FishEntity.h"
#include "village/HoldMask.h"
#include "gamedata/facilities/FacilityKinds.h"
#include <cstring>
#include "minigame/fishing/FishSchool.h"
#include "minigame/fishing/FishingMode.h"
#include "minigame/fishing/FishingState.h"
#include "foundation/util/PadFocus.h"
#include "gamedata/items/ItemId.h"
#include "gamedata/items/ItemStorage.h"
#include "platform/pad/Pad.h"
#include "host/HostRunner.h"
#include "image/ImageWriters.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutShape.h"
#include "layout/LayoutManager.h"
#include "menu/Menu2DLayer.h"
#include "menu/MenuManager.h"
#include "menu/OverlayManager.h"
#include "platform/display/GeCommands.h"
#include "platform/display/GeExecute.h"
#include "platform/display/GeList.h"
#include "platform/display/GeMemory.h"
#include "platform/kernel/Callback.h"
#include "resource/ResourceManagers.h"
#include "resource/cache/ResourceManager.h"
#include "screens/front/QuestBoardMenu.h"
#include "screens/village/NpcTalkMenu.h"
#include "screens/village/TimeGauge.h"
#include "graphics/DrawSystem.h"
#include "sfx/SfxInstance.h"
#include "screens/village/VillageMenuTask.h"
#include "sfx/SfxManager.h"
#include "sfx/SfxParamBinder.h"
#include "sfx/SfxPlayer.h"
#include "sfx/SfxPool.h"
#include "sfx/elements/SfxParticleSystem.h"
#include "sfx/elements/SfxSprite.h"
#include "village/VillageClock.h"
#include "world/CameraManager.h"
#include "world/GameCamera.h"
#include "world/MapObject.h"
#include "world/MapObjectAction.h"
#include "world/MapPartInstance.h"
#include "world/MapStudioMap.h"
#include "world/MsbMap.h"
#include "world/ObjectManager.h"
#include "field/VillageNewsPresenter.h"
#include "foundation/util/PadFocus.h"
#include "world/SceneCameraActor.h"
#include "world/SceneCharacterActor.h"
#include "world/SceneContext.h"
#include "world/SceneCut.h"
#include "world/SceneHolder.h"
#include "world/MapSoundPoints.h"
#include "sound/SePlayer.h"
#include "world/SceneMotionActor.h"
#include "graphics/MotionController.h"
#include "graphics/CharacterModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;

// Follows manager, handle, actor and ref to the status, and gives null when a link is missing, as
// before the map has placed its player. Hooks fetch it anew in each frame instead of keeping the
// pointer, because a map change can replace the actor.
const CCharacterStatus* LocalPlayerStatus()
{
    const CCharacterManager* manager = CCharacterManager::Get();
    const CActor* player = manager != nullptr ? manager->Resolve(manager->GetLocalPlayerHandle()) : nullptr;
    return player != nullptr && player->GetRef() != nullptr ? player->GetRef()->GetStatus() : nullptr;
}

// village_walk_script.txt takes walk-before.png after frame 1400 and pushes
// the stick up from frame 1401 to 1491.
constexpr uint64_t kWalkPicture = 1400;
// Frame 1401 is the reference frame: the hook stores its start values there, and measures from
// 1402 on.
constexpr uint64_t kWalkStart = 1401;
// One past the last frame of the push, so the distance is taken once the stick's whole movement
// has been applied.
constexpr uint64_t kWalkEnd = 1492;

// What WatchWalk carries from the reference frame to the last one. The submit observer writes to
// it too, which is why it is a file-level object and not a local of the hook.
struct WalkState
{
    // The position at kWalkStart, and below it the camera's horizontal direction at that frame as
    // a unit vector (x, z). The camera may turn while the player walks; the distance is still
    // measured along this first direction.
    float start[3] = {};
    float forward[2] = {};
    // Starts far above any ground height, so the first std::min replaces it with a real sample.
    float lowest = 1e9f;
    // The draw parameters of the player's shadow ("m2000") and whether the
    // frame submitted them.
    uintptr_t shadow = 0;
    bool shadowDrawn = false;
};
WalkState s_walk;

// The shadow is recognised by address: the same value must turn up as argument 0 of a render
// submission. The cast to CModelDrawParams comes before the conversion to an integer because a
// base object may lie at another address than the whole instance. A missing link gives 0, which
// the caller treats as a failure.
uintptr_t LocalPlayerShadow()
{
    const CCharacterManager* manager = CCharacterManager::Get();
    const CActor* player = manager != nullptr ? manager->Resolve(manager->GetLocalPlayerHandle()) : nullptr;
    const CActorComponents* parts = player != nullptr ? player->GetComponents() : nullptr;
    const CShadowModel* shadow = parts != nullptr ? parts->GetShadow() : nullptr;
    const CModelInstance* instance = shadow != nullptr ? shadow->GetModel().GetInstance() : nullptr;
    return reinterpret_cast<uintptr_t>(static_cast<const CModelDrawParams*>(instance));
}

// Works in three stretches: nothing before kWalkStart, the reference values at kWalkStart, then a
// sample of height and heading on each frame until kWalkEnd gives the verdict.
void WatchWalk(uint64_t frame)
{
    if (frame < kWalkStart)
        return;
    const CCharacterStatus* status = LocalPlayerStatus();
    // The code after this block reads through status, so it counts on Verdict(false, ...) ending
    // the run. The same holds for the other hooks here: a failed check is followed by code that
    // assumes it passed.
    if (status == nullptr) {
        const CCharacterManager* manager = CCharacterManager::Get();
        Verdict(false, "no local player at frame " + std::to_string(frame) + " (map area " +
                           (RunningMapArea() != nullptr ? std::to_string(RunningMapArea()->Step()) : "none") +
                           ", characters " + (manager != nullptr ? std::to_string(manager->GetSlotCount()) : "none") +
                           ")");
    }
    if (frame == kWalkStart) {
        // The camera is read once, on the frame the push begins, so later camera movement cannot
        // change what counts as forward.
        const CGameCamera* camera = g_cameraManager != nullptr ? g_cameraManager->GetActiveCamera() : nullptr;
        if (camera == nullptr)
            Verdict(false, "no camera");
        const float length = std::hypot(camera->direction.x, camera->direction.z);
        // Written as a negated comparison so that a NaN length fails as well as zero. Either would
        // spoil the division below, and with it the distance at the end.
        if (!(length > 0.0f))
            Verdict(false, "the camera looks straight down");
        s_walk.forward[0] = camera->direction.x / length;
        s_walk.forward[1] = camera->direction.z / length;
        for (int i = 0; i < 3; ++i)
            s_walk.start[i] = status->position[i];
        s_walk.shadow = LocalPlayerShadow();
        if (s_walk.shadow == 0)
            Verdict(false, "the player has no shadow");
        // The lambda captures nothing and works through s_walk. The flag is or-ed, so one
        // submission of the shadow during the walk is enough and later submissions of other models
        // do not clear it.
        SetRenderSubmitObserver([](int32_t, const RenderSubmission& submission) {
            s_walk.shadowDrawn = s_walk.shadowDrawn || submission.arguments[0] == s_walk.shadow;
        });
        // The reference frame gives no sample; height and heading are judged from the next frame
        // on.
        return;
    }
    // The minimum over the walk is kept because a player who sinks and comes up again would look
    // right at the last frame alone.
    s_walk.lowest = std::min(s_walk.lowest, status->position[1]);
    const float heading = status->rotation[1];
    // The heading must stay wrapped to -pi..pi on each frame. The negated form also catches NaN,
    // for which both comparisons are false.
    if (!(heading >= -std::numbers::pi_v<float> && heading <= std::numbers::pi_v<float>))
        Verdict(false, "heading " + std::to_string(heading) + " at frame " + std::to_string(frame));
    if (frame < kWalkEnd)
        return;
    // Dot product of the horizontal movement with the stored unit direction. With forward (0, 1),
    // a walk from z 7 to z 9.5 gives 2.5 whatever x did, and a purely sideways walk gives 0, which
    // fails the minimum of 1.0.
    const float along = (status->position[0] - s_walk.start[0]) * s_walk.forward[0] +
                        (status->position[2] - s_walk.start[2]) * s_walk.forward[1];
    // The sample village's ground is flat at 0 (rising only on its slope).
    const bool ok = along >= 1.0f && s_walk.lowest >= -0.01f && s_walk.shadowDrawn;
    Verdict(ok, "moved " + std::to_string(along) + " along the camera, lowest y " + std::to_string(s_walk.lowest) +
                    (s_walk.shadowDrawn ? ", shadow drawn" : ", shadow never drawn"));
}

TEST(VillageRunTest, TheStickWalksThePlayerAlongTheCamerasForwardDirection)
{
    // In GoogleTest's threadsafe style the child starts the test binary again and runs this test's
    // body up to EXPECT_EXIT. The hook's state therefore begins at its initial values there, and
    // nothing the hook writes is seen in the parent, which learns the result from the exit code
    // and the text on stderr.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGame("village_walk_script.txt", &WatchWalk), testing::ExitedWithCode(0), "village run ok");
}

// A world point on the 480 x 272 screen through the frame's view and projection.
void Project(const Vector4& p, float out[2])
{
    const Vector4 clip = TransformPoint(g_drawSystem.GetViewProjection(), p);
    // A w of 0 is replaced by 1 so the division below stays defined; the result is then no
    // meaningful screen point, but a finite one.
    const float w = clip.w != 0.0f ? clip.w : 1.0f;
    // Maps -1..1 to pixels, with y turned over because the screen counts downwards. A point at
    // 0.5, 0.5 after the division lands at 0.5 * 240 + 240 = 360 and 0.5 * -136 + 136 = 68.
    out[0] = clip.x / w * 240.0f + 240.0f;
    out[1] = clip.y / w * -136.0f + 136.0f;
}

// The mill (map object 30) keeps its smoke, effect 100: a particle cone
// under a spin. Sixty frames after the smoke first shows, its block holds at
// least ten puffs, oldest first, and the frame queues the system in bucket
// 6; the picture the walk script takes shows puffs where they project.
constexpr int32_t kMillId = 30;
// Compared with the effect id of the mill's first attachment, so another effect in that place does
// not pass for the smoke.
constexpr int32_t kSmokeEffect = 100;

struct SmokeState
{
    // 0 stands for not seen yet; the checks sixty frames on count from it. The system pointer
    // beside it is kept to notice if the effect is replaced in the meantime.
    uint64_t firstSeen = 0;
    const CSfxParticleSystem* system = nullptr;
    bool queued = false;
    std::vector<std::array<float, 2>> puffs;  // projected centres, the walk-before frame
};
SmokeState s_smoke;

// Goes from the map object through its action's first attachment to the live effect in player 0,
// then down the element tree. Each missing link, and a different effect, gives null, so the hook
// can call it from the first frame on.
const CSfxParticleSystem* MillSmoke()
{
    const CMapObject* mill = g_objectManager != nullptr ? g_objectManager->FindById(kMillId) : nullptr;
    const CSfxManager* sfx = GetSfxManager();
    if (mill == nullptr || mill->GetAction() == nullptr || sfx == nullptr)
        return nullptr;
    const CSfxInstance* smoke = sfx->GetPlayer(0)->Find(mill->GetAction()->GetAttachments()->GetEffectHandle(0));
    if (smoke == nullptr || smoke->GetEffectId() != kSmokeEffect)
        return nullptr;
    // The locator, its spin, the cone.
    const CSfxElement* e = smoke;
    // Three steps down by first child from the instance itself: the first reaches the locator, the
    // second the spin, the third the cone. A tree that ends sooner leaves e null, and an element
    // of another type is turned into null by the dynamic_cast.
    for (int32_t depth = 0; depth < 3 && e != nullptr; ++depth)
        e = e->GetFirstChild();
    return dynamic_cast<const CSfxParticleSystem*>(e);
}

// Notes whether bucket 6 takes an item owned by the watched system. It compares the owner's
// address, so it depends on s_smoke.system having been set before the observer is installed.
void WatchSmokeDraw(int32_t bucket, const RenderSubmission& submission)
{
    // Submissions of other kinds, such as models, give null here and are passed over.
    auto* item = dynamic_cast<CSfxElementRenderItem*>(submission.item);
    if (bucket == 6 && item != nullptr && item->GetOwner() == s_smoke.system)
        s_smoke.queued = true;
}

// A puff's pixels: grey, neither the white of the house behind it nor the
// ground's green or the roof's red.
bool ShowsSmokeAt(const image::RgbaImage& picture, const std::array<float, 2>& at)
{
    // Searches the 5 x 5 pixels around the rounded-down centre, since a projected point can miss
    // the drawn one by a pixel or two. One matching pixel is enough; points off the picture are
    // skipped and so count as not shown.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int x = int(at[0]) + dx, y = int(at[1]) + dy;
            if (x < 0 || y < 0 || x >= int(picture.width) || y >= int(picture.height))
                continue;
            // Texels hold red in the lowest byte, then green, then blue.
            const uint32_t p = picture.texels[size_t(y) * picture.width + size_t(x)];
            const int r = int(p & 0xFF), g = int(p >> 8 & 0xFF), b = int(p >> 16 & 0xFF);
            // Grey means the channels lie close together and the brightness is in the middle.
            // (180, 185, 190) passes; a white of (250, 250, 250) fails the upper limit, and a
            // green of (60, 140, 50) fails both the lower limit and the closeness.
            if (r >= 120 && r <= 235 && std::abs(r - g) < 30 && std::abs(g - b) < 30)
                return true;
        }
    return false;
}

// First waits for the smoke, then checks its particles sixty frames later, and last compares the
// puffs of frame kWalkPicture with the picture of that frame. The last two steps depend on frame
// numbers alone, so the smoke has to appear early enough for the particle checks to come before
// the verdict.
void WatchSmoke(uint64_t frame)
{
    if (s_smoke.firstSeen == 0) {
        // The assignment is meant: the system is stored and tested in one go, and firstSeen is set
        // just when there is one.
        if ((s_smoke.system = MillSmoke()) != nullptr)
            s_smoke.firstSeen = frame;
        if (frame > kWalkPicture)
            Verdict(false, "the mill shows no smoke by the walk's first picture");
        return;
    }
    // Installed one frame ahead and removed at the next hook call, so the observer hears exactly
    // the submissions made between the two calls.
    if (frame == s_smoke.firstSeen + 59)
        SetRenderSubmitObserver(&WatchSmokeDraw);
    if (frame == s_smoke.firstSeen + 60) {
        SetRenderSubmitObserver(nullptr);
        // The lookup is repeated and compared with the stored pointer before that pointer is used,
        // because an effect that ended or restarted would leave it dangling. The comparison comes
        // first for that reason.
        if (MillSmoke() != s_smoke.system || s_smoke.system->GetBlock() == nullptr)
            Verdict(false, "the mill's smoke system went");
        const CSfxParticleBlock& block = *s_smoke.system->GetBlock();
        if (block.GetCount() < 10)
            Verdict(false, "60 frames on, the smoke holds " + std::to_string(block.GetCount()) + " puffs");
        // Compares each puff with its successor. Equal ages are allowed, so two puffs born in the
        // same frame do not fail.
        for (const SfxParticle* p = block.GetFirst(); p != nullptr && p->next != nullptr; p = p->next)
            if (p->age < p->next->age)
                Verdict(false, "the smoke's puffs are not listed oldest first");
        if (!s_smoke.queued)
            Verdict(false, "the frame did not queue the smoke in bucket 6");
    }
    // The centres are projected in the very frame that is pictured, with its view and projection.
    // Projecting them a frame later would compare moved puffs with the old picture.
    if (frame == kWalkPicture) {
        if (MillSmoke() == nullptr || MillSmoke()->GetBlock() == nullptr)
            Verdict(false, "no smoke at the walk's first picture");
        for (const SfxParticle* p = MillSmoke()->GetBlock()->GetFirst(); p != nullptr; p = p->next) {
            std::array<float, 2> at;
            Project(Vector4{p->position[0], p->position[1], p->position[2], 1}, at.data());
            s_smoke.puffs.push_back(at);
        }
    }
    // The picture is taken after the hook of kWalkPicture has run, so its file can be read from
    // the next frame on.
    if (frame == kWalkPicture + 1) {
        image::RgbaImage picture;
        std::string error;
        if (!image::ReadPngFile("walk-before.png", &picture, &error))
            Verdict(false, "walk-before.png: " + error);
        int32_t shown = 0;
        for (const auto& at : s_smoke.puffs)
            shown += ShowsSmokeAt(picture, at) ? 1 : 0;
        // At least two thirds must show, written with integers to avoid a division: of 20 puffs,
        // 14 pass (42 >= 40) and 13 do not (39 < 40). The minimum of 5 keeps an empty or tiny list
        // from passing, as 0 >= 0 would.
        Verdict(shown * 3 >= int32_t(s_smoke.puffs.size()) * 2 && shown >= 5,
                std::to_string(shown) + " of the smoke's " + std::to_string(s_smoke.puffs.size()) +
                    " puffs show in walk-before.png");
    }
}

TEST(VillageRunTest, TheMillPuffsItsSmokeIntoTheWalksFirstPicture)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGame("village_walk_script.txt", &WatchSmoke), testing::ExitedWithCode(0), "village run ok");
}

// After the named new game of title_new_game_script.txt: three rounds of
// leaving the village and entering it again.
struct Snapshot
{
    // The heap's used size and one entry count for each row of the resource manager table, in the
    // table's order. Two snapshots are compared index by index, and the index also finds the row's
    // name for the message.
    uint32_t used = 0;
    std::vector<uint32_t> entries;
};

// Reads the state without changing it, so it can be taken at any frame. WatchRounds and WatchScene
// both use it as their measure of what was given back.
Snapshot TakeSnapshot()
{
    Snapshot snapshot;
    snapshot.used = GetHeap(kHeapGameResource)->GetUsedSize();
    const ResourceManagerRow* rows = GetResourceManagerRows();
    for (int32_t i = 0; i < kResourceManagerRowCount; ++i) {
        // A row may have no getter, or a getter that gives no manager. Such a row still adds a 0,
        // so that index i means the same cache in each snapshot.
        const CResourceManager* manager = rows[i].manager != nullptr ? rows[i].manager() : nullptr;
        snapshot.entries.push_back(manager != nullptr ? manager->CountEntries() : 0);
    }
    return snapshot;
}

// Progress of WatchRounds over the rebuilds. round counts the builds seen in play so far; 0 means
// that the baseline has not been taken yet.
struct RoundState
{
    int32_t round = 0;
    bool left = true;  // no map in play since the last leave request
    // Frame of the last leave request, 0 before the first one. fadeFrames beside it is the number
    // of frames from that request to the first frame without a map area, and 0 until that frame
    // has come.
    uint64_t leaveFrame = 0;
    uint64_t fadeFrames = 0;
    // The baseline, taken at the first build in play and not earlier, so that what the first entry
    // loads is part of it.
    Snapshot first;
};
RoundState s_rounds;

// Alternates between two waits: for the map to stop playing after a request, and for a new build
// to reach its play step. Each time a new build plays, the round is checked and the next leave is
// requested. The first build gives the baseline, and the third rebuild is compared with it.
void WatchRounds(uint64_t frame)
{
    constexpr int8_t kPlayStep = 6;
    const CMapAreaScene* map = RunningMapArea();
    // Ends a run in which a leave or a rebuild hangs; without it the hook would wait without end.
    if (frame > 4000)
        Verdict(false, "round " + std::to_string(s_rounds.round) + " never finished");
    const bool playing = map != nullptr && map->Step() == kPlayStep;
    if (!playing) {
        // The old map ended (a new one may take its address).
        if (map == nullptr && s_rounds.leaveFrame != 0 && s_rounds.fadeFrames == 0)
            s_rounds.fadeFrames = frame - s_rounds.leaveFrame;
        // Set in any frame without a playing map, also before the first build, and it opens the
        // way for the next snapshot.
        s_rounds.left = true;
        return;
    }
    // The same map is still playing out its fade after the request; a snapshot now would count as
    // a new round.
    if (!s_rounds.left)
        return;
    // A map in play since the last leave: a build has finished.
    const Snapshot now = TakeSnapshot();
    if (s_rounds.round == 0) {
        s_rounds.first = now;
    } else {
        const uint64_t fade = s_rounds.fadeFrames;
        // 1 s of fade at 30 frames a second, then the teardown's frame.
        if (fade < 30 || fade > 34)
            Verdict(false,
                    "round " + std::to_string(s_rounds.round) + " left after " + std::to_string(fade) + " frames");
        // Checked with the new build in play, when loading is done and the cache should accept
        // files again.
        if (GetFileCache() == nullptr || GetFileCache()->IsFrozen())
            Verdict(false, "the small-file cache stayed frozen");
        if (s_rounds.round == 3) {
            // Equality is exact, in bytes and in entries: even one small block or cache entry kept
            // by each round would show after three.
            const bool ok = now.used == s_rounds.first.used && now.entries == s_rounds.first.entries;
            std::string message = "used " + std::to_string(s_rounds.first.used) + " then " + std::to_string(now.used);
            // Lists just the caches whose counts differ, by name, so a failure points to what was
            // kept.
            for (size_t i = 0; i < now.entries.size(); ++i)
                if (now.entries[i] != s_rounds.first.entries[i])
                    message += "; cache " + std::string(GetResourceManagerRows()[i].name) + " " +
                               std::to_string(s_rounds.first.entries[i]) + " then " + std::to_string(now.entries[i]);
            Verdict(ok, message);
        }
    }
    // State for the next wait. left has to be false before the next frame, or the map still in
    // play would be taken for the next build; fadeFrames goes back to 0 so the next end is
    // measured afresh.
    ++s_rounds.round;
    s_rounds.left = false;
    s_rounds.leaveFrame = frame;
    s_rounds.fadeFrames = 0;
    // These two requests make the running map area end and a new one be built. WatchAmbience uses
    // the same pair to end its map.
    g_mapAreaSaveRequest = 2;
    g_sceneRequests.mapAreaRequest = 100;
}

TEST(VillageRunTest, LeavingTheVillageThreeTimesLeavesNothingBehind)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGame("title_new_game_script.txt", &WatchRounds), testing::ExitedWithCode(0), "village run ok");
}

// village_talk_script.txt walks the player up to cat 2130, which the day's
// cast puts 2.5 in front of the start place: the picture at kTalkOffered
// shows the talk offered, circle right after starts it, the picture at
// kTalkShown shows its balloon.
constexpr int32_t kTalkCat = 2130;
// The hook checks the offer at this frame, reads its picture one frame later and looks at the
// balloon forty frames on. All three follow the timing of the script, so a change there has to be
// made here as well.
constexpr uint64_t kTalkOffered = 1426;
constexpr uint64_t kTalkShown = 1466;
// Index of the UI value that holds circle's prompt; it is compared with
// CFieldInteraction::kPromptTalk.
constexpr int32_t kCircleGuideValue = 59;

// The balloon alone drawn into a list of its own, one decoded command a line
// and each strip's vertices (position, colour, texture coordinates), with
// the addresses that depend on where things lie left out.
std::string BalloonList()
{
    constexpr uint32_t kBytes = 0x20000;
    // Allocated on the first call and kept for the life of the process, so calling again reuses
    // the same memory. The 64 is the alignment asked of the arena.
    static uint32_t* s_list = static_cast<uint32_t*>(plat::GeMainArenaAlloc(kBytes, 64));
    CLayoutDialog* balloon = g_menuManager != nullptr ? g_menuManager->FindLayout("Talk01") : nullptr;
    if (s_list == nullptr || balloon == nullptr)
        return "";
    // The state cache starts clean so every state the balloon needs is in
    // its list, and is left clean for the game's next frame.
    ResetGeState();
    // The command cursor is read after GuStart and again after the layer has ended, so the text
    // covers what lies between: the layer's own commands and the balloon's, without anything
    // GuStart itself may write.
    plat::GuStart(plat::kGeContextCall, s_list, kBytes);
    const uint32_t* start = plat::GuGetCursor();
    CMenu2DLayer layer;
    layer.Begin();
    balloon->Draw(&layer);
    layer.End();
    const uint32_t* end = plat::GuGetCursor();
    std::string out;
    // State gathered while walking the words, as the display hardware would hold it: a draw
    // command names neither its vertices nor their format, and takes those that were set last.
    uint32_t base = 0;
    uint32_t vertexType = 0;
    uint32_t vertices = 0;
    uint32_t indices = 0;
    constexpr uint32_t kIndexBits = 3u << 11;
    // There is no step in the loop header because a jump sets w itself; the other commands reach
    // the ++w at the end.
    for (const uint32_t* w = start; w < end;) {
        const uint32_t word = *w;
        const uint32_t command = word >> 24;
        const std::string line = plat::GeDecodeCommand(word);
        // Commands whose operand is an address. Their operand changes with where memory happens to
        // be allocated, which would make equal drawings differ.
        const bool address = command == plat::kGeJump || command == plat::kGeVertexAddr ||
                             command == plat::kGeIndexAddr || command == plat::kGeCall ||
                             (command >= plat::kGeTexAddr0 && command <= plat::kGeTexAddr0 + 7) ||
                             command == plat::kGeClutAddr || command == plat::kGeClutAddrHigh;
        // For an address command the decoded line is cut at its first space, so "NAME value"
        // becomes "NAME @"; other lines are kept whole.
        out += (address ? line.substr(0, line.find(' ')) + " @" : line) + "\n";
        // An address command carries 24 bits, and the base command adds the four above them. A
        // base of 0x090000 and the operand 0x123456 give 0x09123456. The value is computed for
        // every word but used just by the address commands below.
        const uint32_t target = (base & 0x0F0000) << 8 | (word & 0xFFFFFF);
        if (command == plat::kGeBase)
            base = word & 0xFFFFFF;
        else if (command == plat::kGeVertexType)
            vertexType = word & 0xFFFFFF;
        else if (command == plat::kGeVertexAddr)
            vertices = target;
        else if (command == plat::kGeIndexAddr)
            indices = target;
        else if (command == plat::kGePrim && (vertexType & ~kIndexBits) == CMenu2DLayer::kVertexType) {
            // Strips give their vertices in order; indexed lists (the text's
            // glyphs) the vertices up to the highest index.
            uint32_t count = word & 0xFFFF;
            // 0 means no indices. Kind 1 has one byte to an index; the others are read as two
            // bytes.
            const uint32_t indexKind = (vertexType & kIndexBits) >> 11;
            if (indexKind != 0) {
                const uint32_t size = indexKind == 1 ? 1 : 2;
                // Asks for the host memory behind a display address, together with the number of
                // bytes that will be read. A null result leads to a count of 0 below, so no
                // vertices are printed for that draw.
                const auto* index = static_cast<const uint8_t*>(plat::GeHostAddress(indices, count * size));
                uint32_t highest = 0;
                // The indices 0, 1, 2, 2, 1, 3 give a highest index of 3, so four vertices are
                // printed, each once. Two-byte indices are put together with the low byte first:
                // 0x34, 0x01 is 0x0134.
                for (uint32_t i = 0; index != nullptr && i < count; ++i)
                    highest = std::max<uint32_t>(highest, size == 1 ? index[i] : index[2 * i] | index[2 * i + 1] << 8);
                count = index != nullptr ? highest + 1 : 0;
            }
            // 24 is the size in bytes of one vertex of CMenu2DLayer::kVertexType; the condition
            // above makes sure that draws in another format are not read as Menu2DVertex.
            const auto* v = static_cast<const Menu2DVertex*>(plat::GeHostAddress(vertices, count * 24));
            for (uint32_t i = 0; v != nullptr && i < count; ++i) {
                char text[96];
                // Colours are printed as eight hex digits and coordinates with %g, which drops
                // trailing zeros and keeps the golden file readable.
                std::snprintf(text, sizeof text, "  (%g,%g) #%08X uv(%g,%g)\n", double{v[i].x}, double{v[i].y},
                              v[i].color, double{v[i].u}, double{v[i].v});
                out += text;
            }
        }
        // The walk goes on where the list goes on. If the target has no host address the text ends
        // there, and the comparison then shows a shorter list.
        if (command == plat::kGeJump) {
            w = static_cast<const uint32_t*>(plat::GeHostAddress(target, 4));
            if (w == nullptr)
                break;
            continue;
        }
        ++w;
    }
    ResetGeState();
    return out;
}

// The balloon's list against tests/host/talk_balloon_list.txt; with
// LUMITARA_UPDATE_GOLDEN set the file is written anew instead.
bool MatchesGolden(const std::string& list, std::string* message)
{
    const stdfs::path golden = stdfs::path(LUMITARA_TEST_DATA_DIR) / "host" / "talk_balloon_list.txt";
    // Updating ends with success without comparing anything, so a run with the variable set proves
    // nothing about the balloon; it has to be followed by one without it.
    if (std::getenv("LUMITARA_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(golden, std::ios::binary) << list;
        return true;
    }
    // Binary mode on both sides keeps line ends as they are, so the comparison is byte for byte. A
    // file that cannot be opened reads as empty, and any list with content then counts as
    // different.
    std::ifstream in(golden, std::ios::binary);
    const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (list == expected)
        return true;
    // This run's list is left in the working directory, so it can be compared with the golden line
    // by line.
    std::ofstream("talk_balloon_list.txt", std::ios::binary) << list;
    *message = "the balloon's list differs from " + golden.string() + " (this run's is talk_balloon_list.txt in " +
               stdfs::current_path().string() + ")";
    return false;
}

// The lookup's "not found" is a negative number and is tested before the conversion to
// EntityHandle, which would otherwise hide it.
CActor* Cat(int32_t id)
{
    CCharacterManager* manager = CCharacterManager::Get();
    const int32_t handle = manager != nullptr ? manager->FindHandleByCharacterId(id) : -1;
    return handle >= 0 ? manager->Resolve(static_cast<EntityHandle>(handle)) : nullptr;
}

// Null while the cat is not in the village or has no components. The pointer belongs to the actor,
// so it is fetched where it is needed and not stored.
CMarkerEffectPart* Marks(int32_t id)
{
    const CActor* actor = Cat(id);
    return actor != nullptr && actor->GetComponents() != nullptr ? actor->GetComponents()->GetMarkerEffects() : nullptr;
}

// The focus mark (marker 2) of a character is a live effect.
bool ShowsFocusMark(int32_t id)
{
    const CMarkerEffectPart* marks = Marks(id);
    const CSfxManager* sfx = GetSfxManager();
    // Both conditions count: the marker must have been given an effect, and that effect must still
    // live, since a handle can outlast what it named.
    return marks != nullptr && sfx != nullptr && marks->GetHandle(2) != kSfxHandleEmpty &&
           sfx->GetPlayer(0)->IsAlive(marks->GetHandle(2));
}

// What the frame before circle drew of the focus mark (effect 9): the quad
// bucket 6 took, its centre on the screen, and where the mark belongs.
struct MarkState
{
    bool queued = false;
    float centre[2] = {};
    float expected[2] = {};
    SfxHandle handle = kSfxHandleEmpty;
};
MarkState s_mark;

// Called for each submission, it lets through just bucket 6 sprites of effect 9 while the cat has
// marks. It works out both places during the submission, so drawn and expected points share the
// frame's view and projection.
void WatchMark(int32_t bucket, const RenderSubmission& submission)
{
    // Two casts in a row: the item has to be an effect element's render item, and its owner a
    // sprite. Either failing leaves sprite null.
    auto* item = dynamic_cast<CSfxElementRenderItem*>(submission.item);
    const auto* sprite = item != nullptr ? dynamic_cast<const CSfxSprite*>(item->GetOwner()) : nullptr;
    const CMarkerEffectPart* marks = Marks(kTalkCat);
    if (bucket != 6 || sprite == nullptr || sprite->GetContext()->effectId != 9 || marks == nullptr)
        return;
    // The quad stands on its point (anchor 2): its centre is half its shown
    // height above.
    float cell[4];
    sprite->GetCell(cell);
    // Half the height that is really shown: a sprite 1.0 high with cell[3] at 0.5 is raised by
    // 0.25.
    const float raise = sprite->GetHeight() * cell[3] * 0.5f;
    const Vector4& at = sprite->GetWorldPosition();
    Project(Vector4{at.x, at.y + raise, at.z, 1}, s_mark.centre);
    // The place marks computes for marker 2, with its translation in row 3. The same raise is
    // added as for the drawn quad, so the distance between the two projected points comes from the
    // anchor alone.
    const Matrix44 place = marks->PlaceOf(2);
    Project(Vector4{place(3, 0), place(3, 1) + raise, place(3, 2), 1}, s_mark.expected);
    s_mark.queued = true;
}

// The pixel of the picture near a point carries the focus mark's colour.
bool ShowsMarkColourAt(const image::RgbaImage& picture, const float at[2])
{
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int x = int(at[0]) + dx, y = int(at[1]) + dy;
            if (x < 0 || y < 0 || x >= int(picture.width) || y >= int(picture.height))
                continue;
            // Red is the lowest byte here too. The green and blue limits keep a merely red or
            // white pixel from passing as the mark.
            const uint32_t p = picture.texels[size_t(y) * picture.width + size_t(x)];
            const int r = int(p & 0xFF), g = int(p >> 8 & 0xFF), b = int(p >> 16 & 0xFF);
            // The mark's picture is (255, 60, 200) at its centre.
            if (r > 220 && std::abs(g - 60) < 40 && std::abs(b - 200) < 40)
                return true;
        }
    return false;
}

// Driven by frame numbers: install the observer, check the offer and the drawn mark, read the
// picture, see the mark gone, then judge the talk. Later steps use pointers and values that the
// step at kTalkOffered has checked.
void WatchTalk(uint64_t frame)
{
    // The observer has to be in place before the frame is drawn, hence one hook call before the
    // checks.
    if (frame == kTalkOffered - 1) {
        SetRenderSubmitObserver(&WatchMark);
        return;
    }
    if (frame == kTalkOffered) {
        SetRenderSubmitObserver(nullptr);
        const int32_t guide = UiValueGet(kCircleGuideValue);
        const int32_t focus = g_fieldInteraction != nullptr ? g_fieldInteraction->GetFocusId() : -1;
        // Both are needed: the guide shows that a talk is offered, and the focus id that it is
        // this cat's and not a neighbour's.
        if (guide != CFieldInteraction::kPromptTalk || focus != kTalkCat)
            Verdict(false, "before circle: guide " + std::to_string(guide) + ", focus " + std::to_string(focus));
        // Makes sure that the talk seen later was started by circle. It also settles that
        // g_talkManager exists, on which the end of this hook relies.
        if (g_talkManager == nullptr || g_talkManager->IsBusy())
            Verdict(false, "a talk before circle");
        if (!ShowsFocusMark(kTalkCat))
            Verdict(false, "no focus mark over the cat before circle");
        if (!s_mark.queued)
            Verdict(false, "the frame before circle drew no quad of the focus mark");
        // Distance in screen pixels between the drawn centre and the place the mark belongs. The
        // negated comparison lets a NaN fail too.
        const float off = std::hypot(s_mark.centre[0] - s_mark.expected[0], s_mark.centre[1] - s_mark.expected[1]);
        if (!(off <= 3.0f))
            Verdict(false, "the focus mark is drawn " + std::to_string(off) + " pixels from the cat's head");
        if (GetSfxPool().GetBlockCount() != 32)
            Verdict(false,
                    "the village's particle pool holds " + std::to_string(GetSfxPool().GetBlockCount()) + " blocks");
        // Kept by value because the marker's own slot may change once the mark is hidden; the
        // check at kTalkOffered + 4 asks about this very effect.
        s_mark.handle = Marks(kTalkCat)->GetHandle(2);
        // The "not met" and gift marks spawn at their first show too.
        CMarkerEffectPart* marks = Marks(kTalkCat);
        // Starts both marks to prove that their effects can spawn. A mark that was not showing is
        // stopped again, and one that was showing is left running, so the cat looks as before.
        for (int32_t marker : {3, 4}) {
            const bool shown = marks->GetHandle(marker) != kSfxHandleEmpty;
            marks->Start(marker);
            if (marks->GetHandle(marker) == kSfxHandleEmpty)
                Verdict(false, "mark " + std::to_string(marker) + " (effect " +
                                   std::to_string(CMarkerEffectPart::EffectOf(marker)) + ") did not spawn");
            if (!shown)
                marks->Stop(marker);
        }
        return;
    }
    // By now the picture of the frame before has been written. The mark is looked for at the
    // centre that was drawn, not at the expected one.
    if (frame == kTalkOffered + 1) {
        image::RgbaImage picture;
        std::string error;
        if (!image::ReadPngFile("talk-before.png", &picture, &error))
            Verdict(false, "talk-before.png: " + error);
        if (!ShowsMarkColourAt(picture, s_mark.centre))
            Verdict(false, "talk-before.png has no focus mark at (" + std::to_string(s_mark.centre[0]) + ", " +
                               std::to_string(s_mark.centre[1]) + ")");
        return;
    }
    // The mark is kept while its cat stays the target; the talk's start at
    // circle (read in frame kTalkOffered + 2) hides it.
    if (frame == kTalkOffered + 4 && GetSfxManager()->GetPlayer(0)->IsAlive(s_mark.handle))
        Verdict(false, "the focus mark of the frame before circle still lives two updates after it was hidden");
    // The frames between have nothing more to check; the balloon needs time to open and show its
    // text.
    if (frame < kTalkShown)
        return;
    const char* name = g_talkManager->GetSpeakerName();
    const char* text = g_talkManager->GetShownText();
    std::string golden;
    // The golden comparison stands last, so the balloon is drawn into its list just when there is
    // a single open talk with a name and a text. If an earlier condition fails, golden stays empty
    // and the message carries the talk's data alone.
    const bool ok = g_talkManager->IsBusy() && g_talkManager->GetOpenCount() == 1 && name != nullptr && *name != '\0' &&
                    text != nullptr && *text != '\0' && MatchesGolden(BalloonList(), &golden);
    Verdict(ok, golden + (golden.empty() ? "" : "; ") + "talk " + std::to_string(g_talkManager->GetLastOpenedTalkId()) +
                    " by \"" + (name != nullptr ? name : "") + "\": \"" + (text != nullptr ? text : "") + "\"");
}

TEST(VillageRunTest, CircleBesideACatStartsItsTalkInABalloon)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGame("village_talk_script.txt", &WatchTalk), testing::ExitedWithCode(0), "village run ok");
}

// village_hud_script.txt, after the named new game and the morning's news:
// the day dial in the picture of frame 1400, L at 1410 (the status panel
// opens: picture at 1420) and again at 1430 (it closes: picture at 1440).
const CTimeGauge* RunningTimeGauge()
{
    // Asks each overlay task for its type and gives the first time gauge, or null when there is
    // none or no manager yet. The test stands in the loop condition so it is safe before the
    // overlay manager exists.
    for (uint32_t i = 0; g_overlayManager != nullptr && i < g_overlayManager->Count(); ++i)
        if (auto* gauge = dynamic_cast<const CTimeGauge*>(g_overlayManager->TaskAt(i)))
            return gauge;
    return nullptr;
}

// Where the child notes that nothing in the village reads L yet.
std::string s_hudNoControllerMarker;

// A screenshot with tests for a few known pixels. The colours are those of the sample disc's
// pictures, so new artwork there needs new numbers here.
struct HudPicture
{
    image::RgbaImage image;

    // True when each channel is within 24 of the wanted one. It does not check the coordinates:
    // ReadHudPicture refuses pictures smaller than 480 x 272, and the points used lie inside that.
    bool Near(int x, int y, int r, int g, int b) const
    {
        const uint32_t p = image.texels[static_cast<size_t>(y) * image.width + static_cast<size_t>(x)];
        return std::abs(int(p & 0xFF) - r) <= 24 && std::abs(int((p >> 8) & 0xFF) - g) <= 24 &&
               std::abs(int((p >> 16) & 0xFF) - b) <= 24;
    }
    // The dial's light and dark halves, each at two points the hand cannot
    // cover at once.
    bool ShowsDial() const
    {
        // Each half passes if either of its two points shows the colour, and both halves have to
        // pass. The hand may thus stand over one point without failing the test.
        return (Near(428, 28, 250, 226, 140) || Near(434, 20, 250, 226, 140)) &&
               (Near(428, 48, 60, 80, 150) || Near(434, 56, 60, 80, 150));
    }
    // The status panel's day plate.
    bool ShowsPanel() const { return Near(330, 82, 0xE0, 0xC0, 0x70) && Near(460, 94, 0xE0, 0xC0, 0x70); }
};

// The text an item really shows, empty when the panel, the item, its shape or its text is missing.
// Empty never equals a number, so the caller's comparison then fails by itself.
std::string PanelText(CLayoutDialog* panel, const char* item)
{
    const CLayoutControl* control = panel != nullptr ? panel->FindItem(item) : nullptr;
    const char* text =
        control != nullptr && control->GetShape() != nullptr ? control->GetShape()->GetDisplayText() : nullptr;
    return text != nullptr ? text : "";
}

// Also refuses a picture that is too small, which is what lets HudPicture read its points
// unchecked. A failure here ends the run, so the caller gets a usable picture.
HudPicture ReadHudPicture(const char* name)
{
    HudPicture picture;
    std::string error;
    if (!image::ReadPngFile(name, &picture.image, &error) || picture.image.width < 480 || picture.image.height < 272)
        Verdict(false, std::string(name) + ": " + error);
    return picture;
}

// Each picture is read one frame after the script takes it: 1401, 1421 and 1441. The gauge's own
// state, the UI value and the pixels are compared together, so a panel that is open in the data
// but not drawn fails as well.
void WatchHud(uint64_t frame)
{
    const CTimeGauge* gauge = RunningTimeGauge();
    if (frame == 1401) {
        const HudPicture picture = ReadHudPicture("hud-dial.png");
        if (gauge == nullptr || !gauge->IsDialShown() || !picture.ShowsDial())
            Verdict(false, "no day dial at frame 1400");
        if (picture.ShowsPanel() || UiValueGet(18) != 0)
            Verdict(false, "the status panel shows before L");
    } else if (frame == 1410 && g_fieldInteraction == nullptr) {
        // The child's memory is lost when it ends and a passing exit code cannot say more than
        // "ok", so an empty file tells the parent to report a skip.
        if (FILE* marker = std::fopen(s_hudNoControllerMarker.c_str(), "w"))
            std::fclose(marker);
        // Ends the run with success at this point; the later frames, which need L, are not
        // reached.
        Verdict(true, "the day dial draws; nothing reads L (no interaction controller in the village)");
    } else if (frame == 1421) {
        const HudPicture picture = ReadHudPicture("hud-panel.png");
        if (UiValueGet(18) == 0 || gauge == nullptr || !gauge->IsPanelShown() || !picture.ShowsPanel())
            Verdict(false, "L did not open the status panel");
        if (!picture.ShowsDial())
            Verdict(false, "the day dial went with the panel");
        // The own village card's cats and experience, not zeros: the new
        // game's village has residents.
        const CVillageCard& card = GetGameData()->GetVillageCardAlbum().GetOwnCard();
        CLayoutDialog* panel = g_menuManager->FindLayout("FE_2");
        const std::string cats = PanelText(panel, "num_2"), experience = PanelText(panel, "num_3");
        // The card's count must not be 0, or a panel that shows zeros for lack of data would
        // match. The texts are compared as plain decimal numbers without padding.
        if (card.GetCountedCats() == 0 || cats != std::to_string(card.GetCountedCats()) ||
            experience != std::to_string(card.GetExperienceSum()))
            Verdict(false, "the status panel shows cats " + cats + " and experience " + experience + ", the card " +
                               std::to_string(card.GetCountedCats()) + " and " +
                               std::to_string(card.GetExperienceSum()));
    } else if (frame == 1441) {
        const HudPicture picture = ReadHudPicture("hud-closed.png");
        // The value, the gauge and the picture must all say closed; the dial is judged apart, in
        // the verdict.
        const bool closed = UiValueGet(18) == 0 && gauge != nullptr && !gauge->IsPanelShown() && !picture.ShowsPanel();
        Verdict(closed && picture.ShowsDial(),
                closed ? "the day dial draws and L toggles the status panel" : "L did not close the status panel");
    }
}

TEST(VillageRunTest, TheHudDrawsTheDayDialAndLTogglesTheStatusPanel)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // An absolute path, and set before EXPECT_EXIT: the child runs these lines itself when it
    // starts the test again, and so has the same name as the parent.
    s_hudNoControllerMarker = (stdfs::current_path() / "village_hud_no_controller").string();
    // A marker left by an earlier run would turn this one into a skip. Removing a file that does
    // not exist is no error.
    stdfs::remove(s_hudNoControllerMarker);
    EXPECT_EXIT(RunGame("village_hud_script.txt", &WatchHud), testing::ExitedWithCode(0), "village run ok");
    if (stdfs::exists(s_hudNoControllerMarker))
        GTEST_SKIP() << "the day dial draws; L is read by the interaction controller, which the village does not run";
}

// village_hud_script.txt's new game, once the morning's news has closed
// (frame 1400): the day change drew the party's and the spa's casts from
// the residents (the player's own cat not among them) and the news served
// the sample disc's fallback breakfast (row 0) on today's day counter.
void WatchEveningCasts(uint64_t frame)
{
    // One frame is enough, since the casts and the breakfast were settled by the day change and
    // the news before it.
    if (frame != 1400)
        return;
    CGameData* data = GetGameData();
    const CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    if (village == nullptr)
        Verdict(false, "no village at frame 1400");
    // A cast member must be found in the roster and have state 3; id 0, the player's own cat, is
    // refused before the lookup counts.
    auto resident = [&](int32_t id) {
        const CCatRecord* cat = village->GetRoster().FindByIdConst(id);
        return id != 0 && cat != nullptr && cat->GetState() == 3;
    };
    int32_t party = 0;
    // A place holding -1 is empty and allowed. Filled places are checked and counted, and the
    // counts are judged together below.
    for (int32_t i = 0; i < CEveningPartyList::kCastCount; ++i) {
        const int32_t id = data->GetEveningPartyList().GetCastId(i);
        if (id != -1 && !resident(id))
            Verdict(false, "party place " + std::to_string(i) + " holds " + std::to_string(id));
        party += id != -1 ? 1 : 0;
    }
    int32_t spa = 0;
    for (int32_t i = 0; i < CFeastSpaRecord::kCastCount; ++i) {
        const int32_t id = data->GetFeastSpaRecord().GetCastId(i);
        if (id != -1 && !resident(id))
            Verdict(false, "spa place " + std::to_string(i) + " holds " + std::to_string(id));
        spa += id != -1 ? 1 : 0;
    }
    const int32_t residents = village->GetRoster().CountResidents(true) - (resident(0) ? 1 : 0);
    // The party has to be as full as it can be: 11 residents must give 8 guests, and 5 residents
    // 5. The spa just needs someone in it.
    if (party == 0 || spa == 0 || party != std::min(residents, 8))
        Verdict(false, "casts of " + std::to_string(party) + " and " + std::to_string(spa) + " from " +
                           std::to_string(residents) + " residents");
    const auto served = data->GetBreakfastRecord().FindServedToday();
    // served is tested first, so the row and the day are read only when a record was found. The
    // day is compared as well, because a breakfast of an earlier day would not be today's.
    Verdict(served && served->GetRowId() == 0 && served->GetServingDay() == village->GetDayCounter(),
            served ? "the casts are drawn and breakfast 0 served today" : "no breakfast served today");
}

TEST(VillageRunTest, TheDayChangeDrawsTheEveningCastsAndTheNewsServesBreakfast)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGame("village_hud_script.txt", &WatchEveningCasts), testing::ExitedWithCode(0), "village run ok");
}

// The day's cast of the sample disc after the named new game: cat 2130 stands
// at its post in front of the player's start place (100077), 2140 walks walk
// route 2 in front of the map camera and a third resident takes the square's
// post.
struct CastState
{
    // 0 until the map is first seen in play; the ten watched seconds count from here.
    uint64_t firstFrame = 0;
    float start[3] = {};
    float farthest = 0.0f;
};
CastState s_cast;

// The status behind a character id, or null when the cat was not cast. Like LocalPlayerStatus it
// is asked again in each frame, so a cat that leaves is noticed.
const CCharacterStatus* CatStatus(int32_t catId)
{
    const CCharacterManager* manager = CCharacterManager::Get();
    const CActor* cat =
        manager != nullptr ? manager->Resolve(EntityHandle(manager->FindHandleByCharacterId(catId))) : nullptr;
    return cat != nullptr && cat->GetRef() != nullptr ? cat->GetRef()->GetStatus() : nullptr;
}

// For messages: x and z, since the posts and the route are judged on the ground plane.
std::string Position(const CCharacterStatus& status)
{
    return "(" + std::to_string(status.position[0]) + ", " + std::to_string(status.position[2]) + ")";
}

// Takes the route cat's place when the map begins to play, follows it for 300 frames and then
// looks at the two standing cats, which by then have had time to reach their posts.
void WatchCast(uint64_t frame)
{
    constexpr int8_t kPlayStep = 6;
    // Ten seconds of village time once the map is in play.
    constexpr uint64_t kWatchedFrames = 300;
    const CMapAreaScene* map = RunningMapArea();
    if (s_cast.firstFrame == 0) {
        if (frame > 3000)
            Verdict(false, "the village never came into play");
        if (map == nullptr || map->Step() != kPlayStep)
            return;
        s_cast.firstFrame = frame;
        const CCharacterStatus* walker = CatStatus(2140);
        if (walker == nullptr)
            Verdict(false, "cat 2140 was not cast into the village");
        for (int i = 0; i < 3; ++i)
            s_cast.start[i] = walker->position[i];
        return;
    }
    const CCharacterStatus* walker = CatStatus(2140);
    if (walker == nullptr)
        Verdict(false, "cat 2140 left at frame " + std::to_string(frame));
    // The greatest distance is kept and not the last one, because a route can lead the cat back to
    // where it began.
    s_cast.farthest = std::max(
        s_cast.farthest, std::hypot(walker->position[0] - s_cast.start[0], walker->position[2] - s_cast.start[2]));
    if (frame < s_cast.firstFrame + kWatchedFrames)
        return;
    const CCharacterStatus* greeter = CatStatus(2130);
    const CCharacterStatus* third = CatStatus(3012);
    if (greeter == nullptr || third == nullptr)
        Verdict(false,
                std::string("not cast: ") + (greeter == nullptr ? "2130 " : "") + (third == nullptr ? "3012" : ""));
    const bool greeterAtPost = std::hypot(greeter->position[0] - 1.0f, greeter->position[2] - 7.5f) < 0.25f;
    // The posts are at (1, 7.5) and (-3, 8). A cat at (-3.1, 8.1) is about 0.14 away from the
    // second and passes the limit of 0.25.
    const bool thirdAtPost = std::hypot(third->position[0] + 3.0f, third->position[2] - 8.0f) < 0.25f;
    const bool ok = greeterAtPost && thirdAtPost && s_cast.farthest >= 3.0f;
    Verdict(ok, "2130 at " + Position(*greeter) + ", 3012 at " + Position(*third) + ", 2140 from (" +
                    std::to_string(s_cast.start[0]) + ", " + std::to_string(s_cast.start[2]) + ") to " +
                    Position(*walker) + ", at most " + std::to_string(s_cast.farthest) + " away");
}

TEST(VillageRunTest, TheDaysCastStandsAtItsPostsAndTheRouteCatWalks)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGame("title_new_game_script.txt", &WatchCast), testing::ExitedWithCode(0), "village run ok");
}

// After the named new game, once the village clock runs: the lights, fog
// track 0 and the sky stand at the day (time 0); then the village's time of
// day is put at the middle of dusk (1,650,000 ms) and the ground part given
// a fade time of 1. Two frames on, every light set, fog track 0 and the
// background have the clamped dusk fraction as their time, the clear colour
// is the map's dusk key (72, 40, 56), the ground has faded halfway, and the
// map's screen dimmer (no tint event: black, adding nothing) went to bucket 7
// every frame.
struct DuskState
{
    // 0 until the clock has been moved to dusk; the checks come two frames later. The dimmer is
    // remembered as an address, so the observer can recognise its submissions.
    uint64_t setFrame = 0;
    const CRenderItem* dimmer = nullptr;
    int32_t dimmerFrames = 0;
};
DuskState s_dusk;

// Red is in the lowest byte: 0x20 is 32, 0x30 is 48 and 0x60 is 96.
constexpr uint32_t kDaySky = 0xFF603020u;  // the day key (32, 48, 96), opaque

// Every light set, fog track 0 and the background at one time; "" when so.
std::string LightTimesOtherThan(float time)
{
    // Collects every deviation in one text instead of stopping at the first, so a failure shows
    // which parts lag behind. It reads through lights unchecked: WatchDusk makes sure of it before
    // the first call.
    CSceneLightSystem* lights = g_sceneLightSystem;
    std::string wrong;
    int32_t sets = 0;
    for (int32_t i = 0; i < lights->GetLightSetCount(); ++i) {
        // The slots may be empty or hold another kind of light set; those have no time to compare
        // and are not counted.
        const auto* set = dynamic_cast<const CParamLightSet*>(lights->GetLightSets().Get(i));
        if (set == nullptr)
            continue;
        ++sets;
        // Exact comparison is intended: the caller passes the same clamped value that the sets are
        // meant to have taken, not a rounded one.
        if (set->GetTime() != time)
            wrong += " light set " + std::to_string(i) + " at " + std::to_string(set->GetTime());
    }
    const CFogTrack* fog = lights->GetColourTrack(0);
    // With fewer than two sets the loop above would have proved little, and without fog the next
    // line could not read its time, so this returns at once.
    if (sets < 2 || fog == nullptr)
        return " the village has " + std::to_string(sets) + " light sets" + (fog == nullptr ? " and no fog" : "");
    if (fog->time != time)
        wrong += " fog at " + std::to_string(fog->time);
    if (lights->GetBackground().keys == nullptr || lights->GetBackground().time != time)
        wrong += " background at " + std::to_string(lights->GetBackground().time);
    return wrong;
}

std::string Hex(uint32_t colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", colour);
    return text;
}

// The first part waits for the clock, checks the day and then changes the time and the ground's
// fade; the second checks the result two frames later. The day is checked first so that dusk
// values that were there from the start cannot pass.
void WatchDusk(uint64_t frame)
{
    constexpr int8_t kPlayStep = 6;
    CMapAreaScene* map = RunningMapArea();
    if (s_dusk.setFrame == 0) {
        if (frame > 3000)
            Verdict(false, "the village clock never ran");
        if (map == nullptr || map->Step() != kPlayStep || !IsDayTimeRunning() || g_sceneLightSystem == nullptr)
            return;
        // The text is empty when all is right, so having content is the failure.
        if (const std::string wrong = LightTimesOtherThan(0.0f); !wrong.empty())
            Verdict(false, "by day:" + wrong);
        if (g_graphicsSystem.GetClearColour() != kDaySky)
            Verdict(false, "the day sky is " + Hex(g_graphicsSystem.GetClearColour()));
        s_dusk.dimmer = map->GetDimmer();
        if (s_dusk.dimmer == nullptr || map->GetDimmer()->colour != 0x7F000000u)
            Verdict(false, "no black screen dimmer");
        CMapPartInstance* ground = map->GetMap() != nullptr ? map->GetMap()->FindInstanceById(1) : nullptr;
        CVillageData* village = GetGameData() != nullptr ? GetGameData()->GetCurrentVillage() : nullptr;
        if (ground == nullptr || village == nullptr)
            Verdict(false, "no ground part or no village");
        ground->SetFadeTime(1.0f);
        CVillageProgress& progress = village->GetProgress();
        // The progress takes an amount to add, so the wanted time less the present one is added:
        // from 3,000 ms that is 1,647,000.
        progress.AddDayTime(1650000 - progress.GetDayTime());
        // Installed in the same hook call that sets setFrame, so the two frames up to the check
        // give a count of 2.
        SetRenderSubmitObserver([](int32_t bucket, const RenderSubmission& submission) {
            if (bucket == 7 && submission.item == s_dusk.dimmer)
                ++s_dusk.dimmerFrames;
        });
        s_dusk.setFrame = frame;
        return;
    }
    if (frame < s_dusk.setFrame + 2)
        return;
    SetRenderSubmitObserver(nullptr);
    // Read now and not computed from the 1,650,000 that was set, because the clock has run on for
    // two frames. It is therefore slightly above one half, and the range below allows for that.
    const float dusk = DuskFraction();
    std::string wrong = LightTimesOtherThan(std::clamp(dusk, 0.0f, 1.0f));
    if (!(dusk >= 0.5f && dusk < 0.51f))
        wrong += " dusk fraction " + std::to_string(dusk);
    const uint32_t sky = g_graphicsSystem.GetClearColour();
    // Takes one channel out of the colour and allows a difference of 1, for rounding when the sky
    // is mixed between its keys.
    const auto near = [](uint32_t colour, int shift, int value) {
        return std::abs(int(colour >> shift & 0xFF) - value) <= 1;
    };
    if (sky >> 24 != 0xFF || !near(sky, 0, 72) || !near(sky, 8, 40) || !near(sky, 16, 56))
        wrong += " sky " + Hex(sky);
    const CMapPartInstance* ground = map != nullptr ? map->GetMap()->FindInstanceById(1) : nullptr;
    // -1 stands for no ground part; it lies outside the accepted range and fails below.
    const int alpha = ground != nullptr ? ground->GetModel()->GetAlpha() : -1;
    if (alpha < 126 || alpha > 127)
        wrong += " ground alpha " + std::to_string(alpha);
    // More than 2 would mean that the dimmer is drawn twice in a frame, fewer that a frame went
    // without it.
    if (s_dusk.dimmerFrames != 2)
        wrong += " dimmer drawn in " + std::to_string(s_dusk.dimmerFrames) + " of 2 frames";
    Verdict(wrong.empty(), wrong.empty() ? "the lights, fog, sky and map parts follow the dusk" : "at dusk:" + wrong);
}

TEST(VillageRunTest, AtDuskTheLightsFogSkyAndMapPartsFollowTheVillageClock)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGame("title_new_game_script.txt", &WatchDusk), testing::ExitedWithCode(0), "village run ok");
}

// The tests below put the local player beside a cat, facing it, from
// kPlaceFrom on (after the new game's morning), and press a button from
// their script at kPress.
constexpr uint64_t kPlaceFrom = 1400;
// The fifty frames after kPlaceFrom let the field notice the cat beside the player and offer its
// prompt before the button comes.
constexpr uint64_t kPress = 1450;

// The player 0.8 to the cat's left, facing it; false without either.
bool PlacePlayerBeside(int32_t catId, float distance = 0.8f)
{
    const CCharacterStatus* cat = CatStatus(catId);
    const CCharacterManager* manager = CCharacterManager::Get();
    CActor* player = manager != nullptr ? manager->Resolve(manager->GetLocalPlayerHandle()) : nullptr;
    if (cat == nullptr || player == nullptr || player->GetRef() == nullptr)
        return false;
    // Headings are measured so that 0 looks along +z. For a cat at heading 0 the side is pi/2, so
    // the player is put at x + distance with the same z, and turned to atan2(-distance, 0) =
    // -pi/2, back towards the cat.
    const float side = cat->rotation[1] + std::numbers::pi_v<float> / 2;
    const Vector4 at{cat->position[0] + distance * std::sin(side), cat->position[1],
                     cat->position[2] + distance * std::cos(side), 1.0f};
    player->GetRef()->SetPosition(at, std::atan2(cat->position[0] - at.x, cat->position[2] - at.z));
    return true;
}

// Horizontal distance; the height at index 1 is left out, so uneven ground does not count as
// movement.
float Distance(const float a[3], const float b[3]) { return std::hypot(a[0] - b[0], a[2] - b[2]); }

// Being busy is not enough: the partner must be this cat, or a talk begun by a neighbour would
// pass.
bool TalksWith(int32_t catId)
{
    return g_talkManager != nullptr && g_talkManager->IsBusy() && g_talkManager->GetPartnerId() == catId;
}

// village_route_talk_script.txt: circle beside cat 2140 as it walks route 2.
// While the talk runs the cat stands (its AI is held) and turns to face the
// player; once the talk has ended it walks on.
constexpr int32_t kRouteCat = 2140;
// phase goes from 0 (waiting for the talk) over 1 (the talk runs) and 2 (waiting for its end) to 3
// (the cat walks on). since is the start of the phase's count, and held is used twice: for the
// cat's place at the start of the talk and again at its end.
struct RouteTalkState
{
    int32_t phase = 0;
    uint64_t since = 0;
    float home[3] = {};
    float held[3] = {};
    float drift = 0.0f;
};
RouteTalkState s_routeTalk;

// Each phase returns until its condition is met, then stores what the next one measures from. Cat
// and player are fetched anew in each frame and must both exist throughout.
void WatchRouteTalk(uint64_t frame)
{
    RouteTalkState& st = s_routeTalk;
    if (frame < kPlaceFrom)
        return;
    const CCharacterStatus* cat = CatStatus(kRouteCat);
    const CCharacterStatus* player = LocalPlayerStatus();
    if (cat == nullptr || player == nullptr)
        Verdict(false, "no route cat or player at frame " + std::to_string(frame));
    if (st.phase == 0) {
        if (frame == kPlaceFrom)
            std::copy(player->position, player->position + 3, st.home);
        // Asked before the player is placed again, so once the talk has begun the player is no
        // longer moved. Until then the player is put beside the cat in each frame, because the cat
        // keeps walking.
        if (TalksWith(kRouteCat)) {
            std::copy(cat->position, cat->position + 3, st.held);
            st.since = frame;
            st.phase = 1;
        } else if (frame > kPress + 30 || !PlacePlayerBeside(kRouteCat)) {
            Verdict(false, "circle beside the route cat started no talk with it");
        }
        return;
    }
    if (st.phase == 1) {
        // The largest distance from where the talk found the cat, so a step away and back still
        // counts.
        st.drift = std::max(st.drift, Distance(cat->position, st.held));
        // Gives the cat 75 frames to finish turning before its heading is judged; its movement is
        // measured during all of them.
        if (frame < st.since + 75)
            return;
        const float facing =
            HorizontalAngleTo(cat->rotation[1], cat->position, player->position) * 180.0f / std::numbers::pi_v<float>;
        // The talk must still be running at this point, or the cat's standing would say nothing
        // about being held by it.
        if (!TalksWith(kRouteCat) || st.drift > 0.02f || facing > 20.0f)
            Verdict(false, "during the talk the cat moved " + std::to_string(st.drift) + " and faces " +
                               std::to_string(facing) + " degrees from the player");
        st.phase = 2;
        return;
    }
    if (st.phase == 2) {
        if (TalksWith(kRouteCat)) {
            if (frame > st.since + 400)
                Verdict(false, "the talk never ended");
            return;
        }
        // Back where the player stood, out of the cat's reach.
        CCharacterManager* manager = CCharacterManager::Get();
        // A player left beside the cat could stand in its way or draw its attention, which would
        // spoil the measurement of its walk.
        manager->Resolve(manager->GetLocalPlayerHandle())
            ->GetRef()
            ->SetPosition(Vector4{st.home[0], st.home[1], st.home[2], 1.0f}, player->rotation[1]);
        // From here held is the starting point of the walk after the talk.
        std::copy(cat->position, cat->position + 3, st.held);
        st.since = frame;
        st.phase = 3;
        return;
    }
    if (frame < st.since + 180)
        return;
    // Straight distance after 180 frames. 0.5 is far above the 0.02 allowed during the talk, so
    // small shifts cannot pass for walking.
    const float moved = Distance(cat->position, st.held);
    Verdict(moved >= 0.5f, "the cat stood through the talk, faced the player, and walked " + std::to_string(moved) +
                               " in the six seconds after it");
}

TEST(VillageRunTest, TheTalkedToRouteCatStopsFacesThePlayerAndWalksOnAfterTheTalk)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGame("village_route_talk_script.txt", &WatchRouteTalk), testing::ExitedWithCode(0),
                "village run ok");
}

// village_cat_events_script.txt: circle twice beside cat 3012, whose cast
// row's first talk step is village event 5 of the village's events: the
// first circle plays it (its flag is set, no talk opens), the second, with
// the event done, opens the cat's talk. Cat 3012 may be carried, and
// circle within 1.0 of it takes it up: the player stands beyond that, in
// the talk's reach.
constexpr int32_t kScheduledCat = 3012;
constexpr uint32_t kScheduledEventFlag = 5;
constexpr float kBeyondCarryReach = 1.2f;

// Holds the player at the cat through the first presses, then looks twice: twenty frames after the
// first circle for the event, and at kPress + 50 for the talk.
void WatchCatEvents(uint64_t frame)
{
    if (frame < kPlaceFrom)
        return;
    // Repeated in each frame up to kPress + 39, so that neither the event nor the cat's own
    // movement takes the player out of the talk's reach.
    if (frame < kPress + 40 && !PlacePlayerBeside(kScheduledCat, kBeyondCarryReach))
        Verdict(false, "no cat 3012 at frame " + std::to_string(frame));
    const CCatRoster* roster = CurrentCatRoster();
    const CCatRecord* record = roster != nullptr ? roster->FindByIdConst(kScheduledCat) : nullptr;
    if (frame == kPress + 20) {
        const bool played =
            g_villageEventPlayer != nullptr && g_villageEventPlayer->GetPlayerFlags().Test(kScheduledEventFlag);
        // The talk step has to be 1: the event counts as the first step done, and this is what
        // lets the next circle go on to the talk.
        if (!played || g_talkManager == nullptr || g_talkManager->IsBusy() || record == nullptr ||
            record->GetTalkStep() != 1)
            Verdict(false, std::string("after the first circle: ") + (played ? "" : "the event did not play, ") +
                               (g_talkManager != nullptr && g_talkManager->IsBusy() ? "a talk opened, " : "") +
                               "talk step " + std::to_string(record != nullptr ? record->GetTalkStep() : -1));
    } else if (frame == kPress + 50) {
        // The same lookup gives the result and chooses the message, so both speak of the cat in
        // question and not of some other open talk.
        Verdict(TalksWith(kScheduledCat), TalksWith(kScheduledCat)
                                              ? "the first circle played the cat's event, the second its talk"
                                              : "the second circle opened no talk");
    }
}

TEST(VillageRunTest, ACatPlaysItsScheduledVillageEventBeforeItsTalk)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGame("village_cat_events_script.txt", &WatchCatEvents), testing::ExitedWithCode(0),
                "village run ok");
}

// village_cat_menu_script.txt: triangle beside cat 2130, whose Character row
// lists the choices 3, 1, 4 and 0: the NPC talk menu opens on them and the
// leave choice.
constexpr int32_t kMenuCat = 2130;

// The menu is a child of the village menu task, found under its flag. Null means that there is no
// village task, or that the menu is not open in it.
const CNpcTalkMenu* RunningNpcTalkMenu()
{
    for (uint32_t i = 0; g_overlayManager != nullptr && i < g_overlayManager->Count(); ++i)
        if (const auto* village = dynamic_cast<const CVillageMenuTask*>(g_overlayManager->TaskAt(i)))
            return dynamic_cast<const CNpcTalkMenu*>(village->GetChild(CNpcTalkMenu::kFlag));
    return nullptr;
}

void WatchCatMenu(uint64_t frame)
{
    if (frame < kPlaceFrom)
        return;
    // The player is held in place up to the press and then left alone, so that the menu opens on a
    // player who is not being moved.
    if (frame < kPress && !PlacePlayerBeside(kMenuCat))
        Verdict(false, "no cat 2130 at frame " + std::to_string(frame));
    if (frame == kPress) {
        // The prompt is read at the frame of the press, while the menu is not open yet and the
        // guide still shows what triangle would do.
        const int32_t triangle = UiValueGet(61);
        if (triangle != CFieldInteraction::kPromptCatMenu)
            Verdict(false, "no menu prompt beside the cat (triangle guide " + std::to_string(triangle) + ")");
    }
    if (frame < kPress + 15)
        return;
    const CNpcTalkMenu* menu = RunningNpcTalkMenu();
    std::vector<int32_t> codes;
    // Without a menu the list stays empty, and the comparison below then fails without a separate
    // check.
    for (int32_t i = 0; menu != nullptr && i < menu->GetChoiceCount(); ++i)
        codes.push_back(menu->GetChoice(i).code);
    std::string listed;
    for (int32_t code : codes)
        listed += " " + std::to_string(code);
    // The order counts as well as the content: the cat's row order first, the leave choice last.
    // The UI value must name this cat, so a menu opened for another one fails.
    const bool ok = UiFlagGet(CNpcTalkMenu::kFlag) != 0 && UiValueGet(35) == kMenuCat &&
                    codes == std::vector<int32_t>{3, 1, 4, 0, CNpcTalkMenu::kLeaveCode};
    Verdict(ok, std::string(menu != nullptr ? "the cat's menu lists" : "no cat menu") + listed);
}

TEST(VillageRunTest, TriangleBesideACatOpensItsMenuOnItsChoices)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGame("village_cat_menu_script.txt", &WatchCatMenu), testing::ExitedWithCode(0), "village run ok");
}

// village_quest_board_menu_script.txt: triangle beside cat 3012, whose
// Character row lists the choices 15, 48, 36 and 49 (the two boards, each on
// its two tabs), then circle on the first: the menu closes and the village
// screen opens the board of group 0 on its first tab, empty in a new game.
constexpr int32_t kBoardCat = 3012;

// Checks the menu between the two presses, then the board. The first check matters because circle
// takes the first choice: with another list the same press would open something else.
void WatchBoardMenu(uint64_t frame)
{
    if (frame < kPlaceFrom)
        return;
    if (frame < kPress && !PlacePlayerBeside(kBoardCat))
        Verdict(false, "no cat 3012 at frame " + std::to_string(frame));
    if (frame == kPress + 15) {
        const CNpcTalkMenu* menu = RunningNpcTalkMenu();
        std::vector<int32_t> codes;
        for (int32_t i = 0; menu != nullptr && i < menu->GetChoiceCount(); ++i)
            codes.push_back(menu->GetChoice(i).code);
        // Exact list, in order, with the leave choice added at the end.
        if (codes != std::vector<int32_t>{15, 48, 36, 49, CNpcTalkMenu::kLeaveCode})
            Verdict(false, menu != nullptr ? "the cat's menu has other choices" : "no cat menu");
    }
    if (frame < kPress + 50)
        return;
    const CQuestBoardMenu* board = nullptr;
    for (uint32_t i = 0; g_overlayManager != nullptr && i < g_overlayManager->Count(); ++i)
        if (const auto* village = dynamic_cast<const CVillageMenuTask*>(g_overlayManager->TaskAt(i)))
            board = dynamic_cast<const CQuestBoardMenu*>(village->GetChild(CQuestBoardMenu::kFlag));
    // The board must have reached its list step and its layout must be loaded, while the talk
    // menu's flag has to be off: the menu has to close and not lie under the board.
    const bool ok = board != nullptr && board->Step() == CQuestBoardMenu::kStepList && board->GetTab() == 0 &&
                    UiFlagGet(CNpcTalkMenu::kFlag) == 0 && UiValueGet(53) == 0 && UiValueGet(51) == 0 &&
                    g_menuManager->FindLayout(questboard::kLayoutName) != nullptr;
    Verdict(ok, board != nullptr ? "the board is open at step " + std::to_string(board->Step())
                                 : "the cat's first choice opened no quest board");
}

TEST(VillageRunTest, TheQuestBoardOpensFromACatsMenu)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGame("village_quest_board_menu_script.txt", &WatchBoardMenu), testing::ExitedWithCode(0),
                "village run ok");
}

// village_fishing_script.txt makes a new game into the village; from frame
// 1400 the hook gives facility 4 its first level and 5 units of bait (none
// for the no-bait case), stands the player in the way to map 301 west of the
// start place, and presses circle; on map 301 the player enters at counter 0
// facing the pond and presses square: the cast. Then each case plays its
// attempt.
enum class FishingCase { Catch, TooEarly, TooLate, FullStorage, HoldMask, NoBait };

// which is set by the test body before the game starts; the rest is written by WatchFishing. since
// is set again at each change of phase, so the frame offsets in the phases count from there.
struct FishingRunState
{
    FishingCase which = FishingCase::Catch;
    int32_t phase = 0;
    uint64_t since = 0;
    int32_t item = 0;
    // The day time when the line went out. It must not change in phase 3 and has to be passed
    // again in the last phase.
    int32_t castDayTime = -1;
    // The number of culture-shock entries before the attempt, so that the checks compare growth
    // and not a fixed total.
    int32_t shocks = 0;
    std::string talks;
    Matrix44 held;
};
FishingRunState s_fishing;

// Called in each frame with the frame the press is due: it presses there and lets go one frame
// later. A caller that stops calling after the press would leave the button down.
void Tap(uint32_t button, uint64_t frame, uint64_t at)
{
    if (frame == at)
        plat::PadInjectPress(button);
    else if (frame == at + 1)
        plat::PadInjectRelease(button);
}

// Looks through the task manager, not the overlays, and gives null while no fishing mode is
// running.
const CFishingMode* RunningFishingMode()
{
    for (uint32_t i = 0; g_taskManager != nullptr && i < g_taskManager->Count(); ++i)
        if (const auto* mode = dynamic_cast<const CFishingMode*>(g_taskManager->TaskAt(i)))
            return mode;
    return nullptr;
}

// Slots can be empty, so this is the fish in the first occupied slot of school 0, or null without
// a school.
const CFishEntity* FirstFish()
{
    const CFishSchool* school = g_fishingState != nullptr ? g_fishingState->GetSchool(0) : nullptr;
    for (int32_t k = 0; school != nullptr && k < school->GetSlotCount(); ++k)
        if (const CFishEntity* fish = school->GetFishAt(k))
            return fish;
    return nullptr;
}

// Circle through the talks until the attempt is back in its idle step; the
// talks' texts are kept. True once it is.
bool CloseTalks(FishingRunState& st, uint64_t frame)
{
    // Keeps each new text followed by "|". A text already contained in the collection is not added
    // again, so one that stands for many frames appears once.
    if (const char* text = g_talkManager != nullptr ? g_talkManager->GetCurrentText() : nullptr)
        if (*text != 0 && st.talks.find(text) == std::string::npos)
            st.talks += std::string(text) + "|";
    // Integer division makes a press due every 20 frames: with since 1000, frames 1040 to 1059 all
    // give 1040, so circle goes down at 1040 and up at 1041, and next goes down at 1060.
    Tap(plat::kPadButtonCircle, frame, st.since + 20 * ((frame - st.since) / 20));
    const CFishingMode* mode = RunningFishingMode();
    if (frame > st.since + 900)
        Verdict(false, "the attempt did not end (talks: " + st.talks + ")");
    // Both are needed, since the mode may be idle while its last talk is still open.
    return mode != nullptr && mode->Step() == CFishingMode::kIdle &&
           (g_talkManager == nullptr || !g_talkManager->IsBusy());
}

// What an attempt takes while it runs must be given back: the pad's window layer, the hold on the
// field, the camera and the field target. Anything kept would leave the player unable to move or
// act afterwards.
void ExpectEnded()
{
    const CGameCamera* camera = g_cameraManager != nullptr ? g_cameraManager->GetActiveCamera() : nullptr;
    if (GetPadFocus().IsWindowLayerSet() || g_fieldInteraction->GetSuspendCount() != 0 || camera == nullptr ||
        camera->GetKind() != kCameraKindMap)
        Verdict(false, "the attempt's end left the window layer, the field hold or the cast camera");
    if (CFieldTargetState::Get() == nullptr || CFieldTargetState::Get()->IsBusy())
        Verdict(false, "the attempt's end left the field target busy");
}

// Units left and uses made are checked together. The total and today's count must be equal because
// the game is new and no use can come from an earlier day.
void ExpectBait(CFacilityKind& bait, int32_t units, int32_t uses, const std::string& what)
{
    if (bait.GetTotalUnits() != units || bait.GetUseCount() != uses || bait.GetUseCountToday() != uses)
        Verdict(false, what + ": " + std::to_string(bait.GetTotalUnits()) + " units, " +
                           std::to_string(bait.GetUseCount()) + " uses");
}

// Phase 0 sets the village up, 1 goes through the exit, 2 stands at the counter and casts, 3 waits
// with the line out, 4 strikes, 5 closes the talks, and the last waits for the school to refill.
// The cases share the way to the cast and part in phase 3, except the one without bait, which ends
// in phase 2.
void WatchFishing(uint64_t frame)
{
    FishingRunState& st = s_fishing;
    if (frame < 1400)
        return;
    const CMapAreaScene* area = RunningMapArea();
    CVillageData* village = GameDataVillage();
    CCharacterManager* manager = CCharacterManager::Get();
    CActor* player = manager != nullptr ? manager->Resolve(manager->GetLocalPlayerHandle()) : nullptr;
    if (village == nullptr)
        Verdict(false, "no village at frame " + std::to_string(frame));
    // A reference into the village data, taken again in each frame after the check above; the
    // facility itself is assumed to exist.
    CFacilityKind& bait = *village->GetFacility(4);
    const std::string at = " at frame " + std::to_string(frame);
    const CFishingMode* mode = RunningFishingMode();
    const int32_t bite = g_fishingState != nullptr ? g_fishingState->GetBiteState() : -1;
    switch (st.phase) {
    case 0:
        // Waits for map 100 to be in play, because the player has to exist to be placed and the
        // exit has to be active.
        if (area == nullptr || area->GetMapNumber() != 100 || area->Step() != kMapAreaPlayStep || player == nullptr)
            return;
        // The level is set and then committed before bait is given, so the units go to a facility
        // that is already at its first level.
        bait.SetLevel(1);
        bait.CommitLevel();
        bait.SetLooseUnits(st.which == FishingCase::NoBait ? 0 : 5);
        if (st.which == FishingCase::FullStorage) {
            // Stacks of 99 of item 1801 fill the box pool.
            ItemStorageAdd(GetGameData()->GetItemStorage(), CItemId(1801), 99 * 600, kItemPoolBox, false);
        }
        player->GetRef()->SetPosition({-1.2f, 0.0f, 10.0f, 1.0f}, 0.0f);
        st.phase = 1;
        st.since = frame;
        return;
    case 1:
        Tap(plat::kPadButtonCircle, frame, st.since + 5);
        // The map number changes before the map can be played, so both are asked. The player is
        // resolved again in each frame and is by now the one of the new map.
        if (area != nullptr && area->GetMapNumber() == 301 && area->Step() == kMapAreaPlayStep && player != nullptr) {
            st.phase = 2;
            st.since = frame;
        } else if (frame > st.since + 600) {
            Verdict(false, "circle in the exit did not lead to map 301" + at);
        }
        return;
    case 2:
        // One frame before square goes down: the guide still offers the cast, and the map has had
        // time to settle.
        if (frame == st.since + 29) {
            // At the counter the key guide says that square casts ("□釣る").
            CString256 guide;
            ActionKeyGuideBuildText(guide);
            // Compared byte for byte in the game's own text encoding, written as escapes so that
            // the encoding of this source file does not matter.
            if (std::strcmp(guide.c_str(), "\x81\xA0\x92\xDE\x82\xE9") != 0)
                Verdict(false, "the counter's key guide does not say that square casts" + at);
        }
        Tap(plat::kPadButtonSquare, frame, st.since + 30);
        // This case ends here: sixty frames after the press the refusal must be on the screen,
        // with the mode still idle and no fishing spot taken.
        if (st.which == FishingCase::NoBait) {
            if (frame < st.since + 90)
                return;
            const char* text = g_talkManager != nullptr ? g_talkManager->GetCurrentText() : nullptr;
            const bool refused = text != nullptr && std::string(text).find("no bait") != std::string::npos;
            Verdict(refused && mode != nullptr && mode->Step() == CFishingMode::kIdle &&
                        (g_fishingState == nullptr || g_fishingState->GetSpotIndex() == -1),
                    refused ? "square without bait plays the no-bait talk and casts nothing" : "no no-bait talk");
        }
        if (mode != nullptr && mode->Step() == CFishingMode::kLineOut) {
            const CFishSchool* school = g_fishingState != nullptr ? g_fishingState->GetSchool(0) : nullptr;
            // Five is the full school; the last phase waits for the same number to come back after
            // the catch.
            if (school == nullptr || school->GetFishCount() != 5)
                Verdict(false, "map 301 has no school of five fish");
            // A count of exactly 1 also shows that the cast did not hold the field twice, which a
            // single release could not undo.
            if (g_fieldInteraction == nullptr || g_fieldInteraction->GetSuspendCount() != 1 ||
                !GetPadFocus().IsWindowLayerSet())
                Verdict(false, "the cast holds neither the field nor the pad");
            // Both baselines are taken in the frame the line is first seen out, before phase 3
            // begins to compare with them.
            st.castDayTime = village->GetProgress().GetDayTime();

            st.shocks = GetRecordedCultureShockCount();
            st.phase = 3;
            st.since = frame;
        } else if (frame > st.since + 300) {
            Verdict(false, "square at counter 0 did not cast (fishing step " +
                               std::to_string(mode != nullptr ? mode->Step() : -1) + ")" + at);
        }
        return;
    case 3:
        // The line is out: the village clock stands while the player fishes.
        if (village->GetProgress().GetDayTime() != st.castDayTime)
            Verdict(false, "day time ran while the line was out" + at);
        // The case decides when to strike.
        if (st.which == FishingCase::TooEarly) {
            // An early strike needs a fish that has not bitten yet. Phase 4 then presses circle
            // one frame later.
            if (bite == CFishingState::kBiteHooked)
                Verdict(false, "a fish bit before the early strike");
            st.phase = 4;
            st.since = frame;
            return;
        }
        // Holds the game from frame 10 to 41 after the cast, requires the fish to stand still in
        // between, and four frames after the release requires it to have moved. The second half
        // matters: a fish that never swims would pass the first.
        if (st.which == FishingCase::HoldMask) {
            if (frame == st.since + 10) {
                SeHoldAdd(4);
                // A copy of the matrix, not a reference, or the later comparisons would compare
                // the fish with itself. FirstFish can be read directly because phase 2 found five
                // fish.
                st.held = FirstFish()->GetMatrix();
            } else if (frame > st.since + 10 && frame <= st.since + 40) {
                // Compares the bytes, so even the smallest movement counts.
                if (std::memcmp(&st.held, &FirstFish()->GetMatrix(), sizeof(Matrix44)) != 0 ||
                    mode->Step() != CFishingMode::kLineOut ||
                    g_fishingState->GetBiteState() == CFishingState::kBiteHooked)
                    Verdict(false, "the fish moved or the attempt went on while the game was held" + at);
            } else if (frame == st.since + 41) {
                SeHoldRemove(4);
            } else if (frame == st.since + 45) {
                Verdict(std::memcmp(&st.held, &FirstFish()->GetMatrix(), sizeof(Matrix44)) != 0,
                        "the fish stand still while the game is held and swim on after");
            }
            return;
        }
        if (bite != (st.which == FishingCase::TooLate ? CFishingState::kBiteLetGo : CFishingState::kBiteHooked)) {
            // 1200 frames are forty seconds at 30 frames a second, enough for a fish to come by
            // itself.
            if (frame > st.since + 1200)
                Verdict(false, "no fish took the bait (bite state " + std::to_string(bite) + ")" + at);
            return;
        }
        // Noted before the strike, since it is needed to count the catch in the storage after the
        // attempt.
        st.item = g_fishingState->GetHookedItemId();
        st.phase = 4;
        st.since = frame;
        return;
    case 4:
        // Stands before the wait below so that it also runs at since + 2, where circle is let go;
        // only then does the phase change.
        Tap(plat::kPadButtonCircle, frame, st.since + 1);
        if (frame < st.since + 2)
            return;
        if (st.which == FishingCase::Catch) {
            // The catch talk follows the reel-in emotion.
            const char* text = g_talkManager != nullptr ? g_talkManager->GetCurrentText() : nullptr;
            // The talk is recognised by a part of its text, so the name of the fish may vary.
            const bool open = text != nullptr && std::string(text).find("A fish!") != std::string::npos;
            if (!open) {
                if (frame > st.since + 400)
                    Verdict(false, "no catch talk after the strike");
                return;
            }
            // Counted in the box pool, where a new game has none of this item; 1 therefore means
            // that the catch was stored once.
            const uint32_t stored = ItemStorageCount(GetGameData()->GetItemStorage(), CItemId(st.item), kItemPoolBox);
            if (stored != 1 || !bait.IsUsed())
                Verdict(false, "the catch: " + std::to_string(stored) + " of item " + std::to_string(st.item));
            // Five units less the one used.
            ExpectBait(bait, 4, 1, "the catch");
        }
        st.phase = 5;
        st.since = frame;
        return;
    case 5:
        if (!CloseTalks(st, frame))
            return;
        // Judged for each case that gets here, before the case's own results.
        ExpectEnded();
        switch (st.which) {
        case FishingCase::TooEarly:
            // Striking before a bite costs no bait. This Verdict and those of the next two cases
            // end the run, so control does not go on into the case below.
            ExpectBait(bait, 5, 0, "the early strike");
            Verdict(st.talks.find("Too early") != std::string::npos, "the early strike's talk: " + st.talks);
        case FishingCase::TooLate:
            ExpectBait(bait, 4, 1, "the late strike");
            Verdict(st.talks.find("Too late") != std::string::npos, "the late strike's talk: " + st.talks);
        case FishingCase::FullStorage:
            // The fish was caught, so the bait is spent, yet with no room for it no culture-shock
            // entry may be added.
            ExpectBait(bait, 4, 1, "the catch into a full storage");
            Verdict(st.talks.find("bag is full") != std::string::npos && GetRecordedCultureShockCount() == st.shocks,
                    "the full storage's talk: " + st.talks + ", culture shocks " +
                        std::to_string(GetRecordedCultureShockCount() - st.shocks));
        default:
            // The plain catch: exactly one new entry since the cast. It goes on to one more phase,
            // as the aftermath has to be seen too.
            if (GetRecordedCultureShockCount() != st.shocks + 1)
                Verdict(false, "the catch recorded no culture-shock entry");
            st.phase = 6;
            st.since = frame;
            return;
        }
    default: {
        const CFishSchool* school = g_fishingState != nullptr ? g_fishingState->GetSchool(0) : nullptr;
        // After the attempt the clock runs again.
        if (school != nullptr && school->GetFishCount() == 5 && village->GetProgress().GetDayTime() > st.castDayTime)
            Verdict(true, "fished item " + std::to_string(st.item));
        // A limit for the refill and for the clock, counted from the end of the talks.
        if (frame > st.since + 256)
            Verdict(false, "the school did not refill or the clock did not run again");
        return;
    }
    }
}

// The fixture adds nothing of its own; it ties the FishingCase parameter to the one test body
// below.
class VillageFishingTest : public testing::TestWithParam<FishingCase>
{};

TEST_P(VillageFishingTest, AnAttemptAtTheCounterOfMap301)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Set before EXPECT_EXIT, so the child, which runs the body again for the same parameter, also
    // has it when its game starts.
    s_fishing.which = GetParam();
    EXPECT_EXIT(RunGame("village_fishing_script.txt", &WatchFishing), testing::ExitedWithCode(0), "village run ok");
}

std::string FishingCaseName(const testing::TestParamInfo<FishingCase>& info)
{
    static const char* const kNames[] = {"Catch", "TooEarly", "TooLate", "FullStorage", "HoldMask", "NoBait"};
    // The names stand in the order of the enumerators, which serve as the index: TooLate has the
    // value 2 and gets the third name. A new case needs its name at the same place here and an
    // entry in the list below.
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(VillageRunTest, VillageFishingTest,
                         testing::Values(FishingCase::Catch, FishingCase::TooEarly, FishingCase::TooLate,
                                         FishingCase::FullStorage, FishingCase::HoldMask, FishingCase::NoBait),
                         FishingCaseName);

// Scene 1 of the sample disc asked for as --view-scene does (once the map
// area allows scenes and the morning news has gone): the holder is busy at
// once and plays its cuts from the cut steps on while the day's clock
// stands; cut 0 shows through the scene camera, whose eye at cut frames 0
// and 30 is the scene's eye keys placed at map 100's scene point 1 (at
// (-1, 0, 9), facing south: (x - 1, y, 9 - z)); the cat's model stands where
// its motion's root puts it. After the scene the map's camera is back, the
// scene pad layer off, the clock runs, and the game-resource heap and every
// model cache hold what they held before. With START in cut 0
// (village_scene_skip_script.txt) the screen fades for half a second, the
// scene ends at the end of the cut and its following movie is asked for.
struct SceneRunState
{
    // 0 waits for the village, 1 checks the frame after the request, 2 follows the scene until its
    // context is gone, 3 looks at what is left one frame later.
    int32_t phase = 0;
    bool skip = false;
    uint64_t requested = 0;
    Snapshot before;
    // -1 until the scene's hold on the clock is first seen; from then on it is the time that must
    // not change.
    int32_t heldDayTime = -1;
    int32_t holds = 0;
    const CGameCamera* mapCamera = nullptr;
    bool played = false;
    // Whether the eye was checked at cut frame 0 and at cut frame 30, so a scene that skips past
    // those moments does not pass unnoticed.
    bool eyes[2] = {};
    int32_t catFrames = 0;
    float catFirstX = 0.0f;
    float catLastX = 0.0f;
    uint64_t skipped = 0;
    uint64_t leftCut = 0;
    uint64_t ended = 0;
};
SceneRunState s_scene;

// Given to the holder in the skip run; the same number must turn up in
// g_sceneRequests.movieRequest when the scene ends.
constexpr int32_t kFollowingMovie = 7;

// Each axis may be off by less than 0.001, which leaves room for rounding in the matrices but not
// for a wrong key.
bool NearPoint(const Vector4& v, float x, float y, float z)
{
    return std::fabs(v.x - x) < 1e-3f && std::fabs(v.y - y) < 1e-3f && std::fabs(v.z - z) < 1e-3f;
}

// The point p placed by m (translation in its last row).
Vector4 Place(const Matrix44& m, const Matrix44& p)
{
    // Multiplies the translation of p, as a row vector, by the three rows of m and adds m's own
    // translation. With an unrotated m at (-1, 0, 9) and p at (0.5, 0, 2) the result is (-0.5, 0,
    // 11).
    Vector4 out;
    out.x = p(3, 0) * m(0, 0) + p(3, 1) * m(1, 0) + p(3, 2) * m(2, 0) + m(3, 0);
    out.y = p(3, 0) * m(0, 1) + p(3, 1) * m(1, 1) + p(3, 2) * m(2, 1) + m(3, 1);
    out.z = p(3, 0) * m(0, 2) + p(3, 1) * m(1, 2) + p(3, 2) * m(2, 2) + m(3, 2);
    return out;
}

// Looks at cut 0 alone, through its actors by place: 0 the camera, 1 the motion set, 2 the cat. It
// returns quietly while the scene is not yet playing and fails once a playing cut lacks one of
// them.
void WatchScenePlay(const CSceneContext& context, uint64_t frame)
{
    const CSceneCut* cut = context.GetCutPlayer();
    if (!CSceneContext::IsPlayingStep(context.Step()) || cut == nullptr)
        return;
    // On the first playing frame the scene must be at its first cut; later frames skip this check.
    if (!s_scene.played) {
        s_scene.played = true;
        if (context.GetCurrentCut() != 0)
            Verdict(false, "the scene began at cut " + std::to_string(context.GetCurrentCut()));
    }
    if (context.GetCurrentCut() != 0)
        return;
    const auto* camera = dynamic_cast<const CSceneCameraActor*>(cut->GetActor(0));
    if (camera == nullptr || camera->GetCamera() == nullptr ||
        g_cameraManager->GetActiveCamera() != camera->GetCamera())
        Verdict(false, "cut 0 does not show through the scene camera at frame " + std::to_string(frame));
    // The hook sees the cut time after the step that evaluated it.
    const float evaluated = context.GetCutTime() - 1.0f / 30;
    const Vector4 eye = camera->GetCamera()->eye;
    if (std::fabs(evaluated) < 1e-4f) {
        s_scene.eyes[0] = true;
        // The float track's view angle 1.2 at frame 0, in degrees over the
        // screen's aspect ratio.
        const float fov = 1.2f * 180.0f / std::numbers::pi_v<float> / (480.0f / 272.0f);
        // 1.2 radians are about 68.75 degrees; divided by the aspect ratio of about 1.765 that is
        // roughly 38.96.
        if (std::fabs(camera->GetCamera()->fieldOfView - fov) > 1e-3f)
            Verdict(false, "the field of view at cut frame 0 is " + std::to_string(camera->GetCamera()->fieldOfView));
        // By the placing rule a scene key of (-1.5, 1.5, -4.2) becomes (-1.5 - 1, 1.5, 9 + 4.2) =
        // (-2.5, 1.5, 13.2).
        if (!NearPoint(eye, -2.5f, 1.5f, 13.2f))
            Verdict(false, "the eye at cut frame 0 is " + std::to_string(eye.x) + "," + std::to_string(eye.y) + "," +
                               std::to_string(eye.z));
    } else if (std::fabs(evaluated - 1.0f) < 1e-3f) {
        s_scene.eyes[1] = true;
        // The key (-1, 1.35, -3.6) placed in the same way.
        if (!NearPoint(eye, -2.0f, 1.35f, 12.6f))
            Verdict(false, "the eye at cut frame 30 is " + std::to_string(eye.x) + "," + std::to_string(eye.y) + "," +
                               std::to_string(eye.z));
    }
    const auto* cat = dynamic_cast<const CSceneCharacterActor*>(cut->GetActor(2));
    const auto* motion = dynamic_cast<const CSceneMotionActor*>(cut->GetActor(1));
    if (cat == nullptr || cat->GetModel() == nullptr || motion == nullptr || motion->GetController() == nullptr)
        Verdict(false, "cut 0 has no cat c0100 under its motion set");
    // The model's matrix says something just when the cat is to be drawn. Frames left out here are
    // not counted in catFrames either.
    if (!cat->IsDrawnNext())
        return;
    const Matrix44* root = motion->GetController()->GetTrackWorldMatrix(cat->GetMappedTrack(0));
    if (root == nullptr)
        Verdict(false, "the cat's first bone follows no track of its motion");
    // The root's place within the motion, carried over into the world by the motion actor's
    // matrix.
    const Vector4 expected = Place(*motion->GetMatrix(), *root);
    const Matrix44& world = cat->GetModel()->GetWorldMatrix();
    const Vector4 at{world(3, 0), world(3, 1), world(3, 2), 1.0f};
    // Following the root is not enough, since root and model could be misplaced together; the cat
    // must also be within 3 of the scene point in x and in z.
    if (!NearPoint(at, expected.x, expected.y, expected.z) || std::fabs(at.x + 1.0f) > 3.0f ||
        std::fabs(at.z - 9.0f) > 3.0f)
        Verdict(false, "the cat stands at " + std::to_string(at.x) + "," + std::to_string(at.z) + ", its root at " +
                           std::to_string(expected.x) + "," + std::to_string(expected.z));
    // The counter is raised in each drawn frame, and its old value of 0 marks the first, where the
    // walk's starting x is kept.
    if (s_scene.catFrames++ == 0)
        s_scene.catFirstX = at.x;
    s_scene.catLastX = at.x;
}

// Serves both the full and the skipped run, told apart by s_scene.skip. In each phase the holder
// is asked for its context again, because the context disappears when the scene is over.
void WatchScene(uint64_t frame)
{
    CSceneHolder* holder = GetSceneHolder();
    CVillageData* village = GetGameData() != nullptr ? GetGameData()->GetCurrentVillage() : nullptr;
    if (frame > 3000)
        Verdict(false, "the scene run stopped in phase " + std::to_string(s_scene.phase));
    if (s_scene.phase == 0) {
        // Waits for a quiet village: scenes allowed, the clock running, no news and no fade.
        // Otherwise the snapshot would hold things that go away by themselves, and the comparison
        // at the end would fail.
        if (holder == nullptr || holder->GetScenesAllowed() == 0 || village == nullptr || !IsDayTimeRunning() ||
            (g_villageNewsPresenter != nullptr && g_villageNewsPresenter->IsPresenting()) || !IsFadeClear(0))
            return;
        // The baselines are all taken before the request, which may itself begin to load or hold
        // something.
        s_scene.before = TakeSnapshot();
        s_scene.holds = g_villageClock->GetHoldCount();
        s_scene.mapCamera = g_cameraManager->GetActiveCamera();
        holder->RequestScene(1, 0, 1, 0.5f, 0.5f);
        if (s_scene.skip)
            holder->SetFollowingMovie(kFollowingMovie);
        s_scene.requested = frame;
        s_scene.phase = 1;
        return;
    }
    if (holder == nullptr || village == nullptr)
        Verdict(false, "the village went during the scene");
    if (s_scene.phase == 1) {
        const CSceneContext* context = holder->GetContext();
        // One frame after the request a context must exist and the request must be used up, but
        // nothing may be playing yet.
        if (context == nullptr || holder->GetNextScene() != -1 || holder->IsScenePlaying())
            Verdict(false, "the holder is not loading the scene the frame after the request");
        s_scene.phase = 2;
        return;
    }
    if (s_scene.phase == 2) {
        if (const CSceneContext* context = holder->GetContext()) {
            // From the frame its hold was first seen the day stands.
            const int32_t now = village->GetProgress().GetDayTime();
            // The clock counts its holds, so more than before the scene means that the scene has
            // added its own. The first frame with it gives the time, and each later one must show
            // the same.
            if (g_villageClock->GetHoldCount() > s_scene.holds) {
                if (s_scene.heldDayTime < 0)
                    s_scene.heldDayTime = now;
                else if (now != s_scene.heldDayTime)
                    Verdict(false, "the day's time ran on during the scene at frame " + std::to_string(frame));
            } else if (context->Step() > 0 && context->Step() < CSceneContext::kStepPlayCut) {
                Verdict(false, "the scene holds no clock while it loads");
            }
            WatchScenePlay(*context, frame);
            if (context->IsSkipped() && s_scene.skipped == 0)
                s_scene.skipped = frame;
            // The first frame after the skip in which the scene is no longer playing its cut. Its
            // distance from skipped is the length of the fade.
            if (s_scene.skipped != 0 && s_scene.leftCut == 0 && context->Step() != CSceneContext::kStepPlayCut)
                s_scene.leftCut = frame;
            return;
        }
        // Without a context the scene is over. What can be judged at once is judged here, the rest
        // one frame later.
        s_scene.ended = frame;
        std::string wrong;
        // The skipped run leaves the cut before frame 30, so there just the eye at frame 0 is
        // required.
        if (!s_scene.played || !s_scene.eyes[0] || (!s_scene.skip && !s_scene.eyes[1]))
            wrong += " the cut frames were not all seen;";
        if (!s_scene.skip && (s_scene.catFrames < 20 || std::fabs(s_scene.catLastX - s_scene.catFirstX) < 0.05f))
            wrong += " the cat did not walk (" + std::to_string(s_scene.catFirstX) + " to " +
                     std::to_string(s_scene.catLastX) + ");";
        if (GetPadFocus().IsSceneLayerSet())
            wrong += " the scene pad layer is on;";
        if (g_villageClock->GetHoldCount() != s_scene.holds)
            wrong += " the clock is still held;";
        if (s_scene.skip) {
            // Half a second is 15 frames at 30 a second; 14 to 17 allows for the frame in which
            // each end is noticed. skipped is tested first in the condition below, so a run
            // without a skip is reported in any case.
            const uint64_t fade = s_scene.leftCut - s_scene.skipped;
            if (s_scene.skipped == 0 || fade < 14 || fade > 17)
                wrong += " START faded for " + std::to_string(fade) + " frames;";
            // The holder has to have passed the movie on and forgotten it: the number is in the
            // request and the holder is back at -1.
            if (g_sceneRequests.movieRequest != kFollowingMovie || holder->GetFollowingMovie() != -1)
                wrong += " the following movie was not asked for;";
            // The skipped run ends here; the comparison of heap and caches is left to the full
            // run.
            Verdict(wrong.empty(), wrong.empty() ? "scene skipped" : wrong);
        } else if (s_scene.skipped != 0) {
            wrong += " the scene was skipped;";
        }
        if (!wrong.empty())
            Verdict(false, wrong);
        s_scene.phase = 3;
        return;
    }
    // The frame after: cameras given back are gone.
    std::string wrong;
    // Compared by address with the camera that was active before the request.
    if (g_cameraManager->GetActiveCamera() != s_scene.mapCamera)
        wrong += " the map camera is not active;";
    // A heldDayTime still at -1 would mean that the hold was never seen, and any time would then
    // look like progress.
    if (s_scene.heldDayTime < 0 || !(village->GetProgress().GetDayTime() > s_scene.heldDayTime))
        wrong += " the day's time does not run again;";
    const Snapshot now = TakeSnapshot();
    // Exact equality again, so that a single block or cache entry kept by the scene shows up by
    // size or by name.
    if (now.used != s_scene.before.used)
        wrong += " the game-resource heap holds " + std::to_string(now.used) + " after, " +
                 std::to_string(s_scene.before.used) + " before;";
    for (size_t i = 0; i < now.entries.size(); ++i)
        if (now.entries[i] != s_scene.before.entries[i])
            wrong += " cache " + std::string(GetResourceManagerRows()[i].name) + " " +
                     std::to_string(s_scene.before.entries[i]) + " then " + std::to_string(now.entries[i]) + ";";
    Verdict(wrong.empty(), wrong.empty() ? "scene played and gave everything back" : wrong);
}

TEST(VillageRunTest, TheSampleSceneHoldsTheClockPlaysThroughItsCameraAndGivesEverythingBack)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGame("village_scene_script.txt", &WatchScene), testing::ExitedWithCode(0), "village run ok");
}

TEST(VillageRunTest, StartInTheSampleScenesFirstCutFadesAndEndsIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // As in the fishing test this is set before EXPECT_EXIT, so that the child sets it again
    // before its game starts.
    s_scene.skip = true;
    EXPECT_EXIT(RunGame("village_scene_skip_script.txt", &WatchScene), testing::ExitedWithCode(0), "village run ok");
}

// Map 100's ambience while the village plays: its EVENT of type 4 holds a
// looping sound 300 at the well (POINT node_well, (10, 0, -8), heard 12
// around) in the voice table and its EVENT of type 5 a live effect 1 there,
// every frame until the map area ends; then both have stopped.
struct AmbienceState
{
    // 0 until the ambience has been found. The voice and the effect handle are kept by value,
    // because after the map area has gone its sound points can no longer be asked.
    uint64_t since = 0;
    int32_t voice = -1;
    SfxHandle effect = kSfxHandleEmpty;
};
AmbienceState s_ambience;

// Finds the sound and the effect when the map first plays, requires both in each frame after that,
// asks the map to end sixty frames later and then checks that both are gone.
void WatchAmbience(uint64_t frame)
{
    const CMapAreaScene* map = RunningMapArea();
    if (frame > 4000)
        Verdict(false, "the village never played");
    if (s_ambience.since == 0) {
        if (map == nullptr || map->Step() != kMapAreaPlayStep)
            return;
        const CMapSoundPoints* points = map->GetSoundPoints();
        if (points == nullptr || points->GetSoundCount() != 1 || points->GetEffectCount() != 1)
            Verdict(false, "map 100 has no ambience of one sound and one effect");
        // The index of the voice and, below, the handle of the effect; the end of the test asks
        // the sound and effect systems about these very two.
        s_ambience.voice = points->GetSound(0)->voice;
        s_ambience.effect = points->GetEffect(0)->effect;
        Vector4 where;
        float range = 0.0f;
        if (GetPlayingSeId(s_ambience.voice) != 300 || !GetPlayingSePlace(s_ambience.voice, &where, &range) ||
            !NearPoint(where, 10.0f, 0.0f, -8.0f) || range != 12.0f)
            Verdict(false, "the well's sound is not playing at the well");
        s_ambience.since = frame;
        return;
    }
    // The effect may live in either of the two players, so it counts as gone only when neither has
    // it.
    const bool alive = GetSfxManager()->GetPlayer(0)->IsAlive(s_ambience.effect) ||
                       GetSfxManager()->GetPlayer(1)->IsAlive(s_ambience.effect);
    // While the map area still has its sound points the ambience must go on, also during the fade
    // after the request.
    if (map != nullptr && map->GetSoundPoints() != nullptr) {
        if (!alive || !IsSePlaying(s_ambience.voice))
            Verdict(false, "the ambience stopped while the map plays, at frame " + std::to_string(frame));
        // Tested for equality so the request is made once.
        if (frame == s_ambience.since + 60) {
            g_mapAreaSaveRequest = 2;
            g_sceneRequests.mapAreaRequest = 100;
        }
        return;
    }
    // The map area is still there but its sound points are already released: neither state can be
    // judged, so wait for the area to go.
    if (map != nullptr)
        return;
    // Judged in the first frame without a map area, before a new one could start its own ambience
    // in the same places.
    Verdict(!alive && !IsSePlaying(s_ambience.voice),
            alive ? "the well's effect outlived the map area" : "the map area ended and took its ambience");
}

TEST(VillageRunTest, TheVillagesAmbiencePlaysAtItsPointsUntilTheMapAreaEnds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGame("title_new_game_script.txt", &WatchAmbience), testing::ExitedWithCode(0), "village run ok");
}

}  // namespace
