/*
 * Shows one map by making a viewer sequence the game's first task. The settings are copied to a
 * file-level object, which the task reads when its first update loads models, map and camera.
 * Later updates move the camera's reference point round the map's placement points and, when
 * asked, drop a test body or keep an effect running at that point. A part that fails to load is
 * reported on stderr and left null, and the per-frame code tests for that.
 */
#include "menu/UiSystem.h"
#include "host/MapViewer.h"

#include "app/GameApp.h"
#include "app/Sequence.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "fs/BinderFile.h"
#include "graphics/SceneLightSystem.h"
#include "host/ViewerScene.h"
#include "resource/MapModelManager.h"
#include "resource/ModelBinderResources.h"
#include "sfx/SfxHandle.h"
#include "sfx/SfxManager.h"
#include "sfx/SfxPlayer.h"
#include "world/CameraManager.h"
#include "world/CollisionServices.h"
#include "world/CurrentMsbMap.h"
#include "world/HitBody.h"
#include "world/HitWorld.h"
#include "world/MapCamera.h"
#include "world/MapPartObject.h"
#include "world/MapStudioMap.h"
#include "world/MsbMap.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int32_t kPlacementPointType = 2;
constexpr int32_t kLayerType = 3;
constexpr int32_t kCameraPath = 0;
constexpr float kNearZ = 0.5f;
constexpr float kFarZ = 200.0f;
// Seconds the reference point takes from one placement point to the next.
constexpr float kLegSeconds = 2.0f;
constexpr int32_t kQuadCells = 8;
constexpr float kDropHeight = 10.0f;
constexpr float kBodyRadius = 0.5f;
constexpr int32_t kBodyGroup = 1;
constexpr int32_t kBodyMask = 0x1463;
constexpr float kGravity = -9.8f;
// The village's particle pool and culling.
constexpr int32_t kVillageSfxKind = 1;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// The factory takes no arguments, so the settings reach the task through this copy.
MapViewerSettings s_settings;

// A character as the dropped body sees it: released (so it is moved every
// frame) and falling under gravity, with no action script.
class CDroppedCharacter final : public IHitBodyOwner
{
public:
    Vector4 GetStatusPosition() const override { return position; }
    uint16_t GetStatusFlags() const override { return 0; }
    int32_t GetHoldableState() const override { return 3; }
    int32_t GetCarriedState() const override { return -1; }
    bool IsLinkActive() const override { return false; }
    bool HasActionScriptPlayer() const override { return false; }
    int32_t GetCurrentActionId() const override { return 0; }
    bool IsGravityEnabled() const override { return true; }
    int32_t GetGravityHolderState() const override { return -1; }
    void* OnHitBodyAttach(bool) override { return nullptr; }

    // Fall writes the body's new place here after each step, so the body reads its own last
    // position back as the character's.
    Vector4 position{0, 0, 0, 1};
};

class CMapViewerTask final : public CSequence
{
public:
    CMapViewerTask() : CSequence(127) {}
    ~CMapViewerTask() override
    {
        // Destroyed only when this task created it; a manager that already existed is left alone.
        if (m_madeSfx)
            DestroySfxManager();
        DeleteInHeap(m_body);
        DestroyMapPartObjectManager();
        CMapHitWorld::Destroy();
        DestroyCameraManager();
        // The current map was given a pointer to data inside m_map, so it goes before m_map is
        // deleted.
        DestroyCurrentMsbMap();
        DeleteInHeap(m_map);
        // The models were acquired from the manager and go back to it rather than being deleted.
        // The camera was made from their motion set, so the camera manager is destroyed earlier.
        if (m_models != nullptr && g_mapModelManager != nullptr)
            g_mapModelManager->Release(m_models);
        DeleteInHeap(m_params);
    }

    // The order matters: the clock moves first, the reference point follows from it, and the
    // camera manager then updates with this frame's point instead of the last one's.
    void Update(float dt) override
    {
        if (!m_started)
            Start();
        UpdateSceneLightsAt(s_settings.time, dt);
        m_clock += dt;
        WalkReferencePoint();
        if (g_cameraManager != nullptr)
            g_cameraManager->Update(dt);
        if (m_map != nullptr)
            m_map->Update(dt);
        if (m_body != nullptr)
            Fall(dt);
        if (s_settings.effectId >= 0)
            KeepEffect(dt);
    }

    void Draw() override
    {
        if (m_map != nullptr)
            m_map->Draw();
        if (CSfxManager* sfx = GetSfxManager(); sfx != nullptr && s_settings.effectId >= 0)
            sfx->Draw();
        if (g_cameraManager != nullptr)
            g_cameraManager->FlushDeletedCameras();
    }

    // The viewer has no end of its own and runs until something outside stops it.
    bool IsFinished() override { return false; }

private:
    void Start()
    {
        // Set before anything is loaded, so a map that fails to load is reported once and not
        // tried again every frame.
        m_started = true;
        // The light and fog rows the map's events name.
        m_params = LoadResidentLightTables();

        const std::string& name = s_settings.mapName;
        const std::string binderPath = "game:/model/map/" + name + ".bnd";
        if (g_mapModelManager != nullptr)
            m_models = g_mapModelManager->Acquire(binderPath.c_str(), name.c_str(), false);
        // Not fatal: the map is still loaded, but without models there is no motion set and so no
        // camera path.
        if (m_models == nullptr)
            std::fprintf(stderr, "view-map: no map models in %s\n", binderPath.c_str());

        const std::string msbPath = "game:/MapStudio/" + name + ".msb";
        m_map = NewInHeap<CMapStudioMap>(kHeapGameResource);
        if (m_map == nullptr || !m_map->Load(msbPath.c_str())) {
            std::fprintf(stderr, "view-map: no map %s\n", msbPath.c_str());
            DeleteInHeap(m_map);
            // Update, Draw and the walk all test m_map, so null turns them off. The early return
            // also leaves camera, drop and effects unstarted.
            m_map = nullptr;
            return;
        }
        CMsbMap& msb = *m_map->GetMsbMap();
        // Skips the leading letter and reads digits up to the first other character, so a name
        // such as "m12" gives 12. An empty name skips nothing and gives 0.
        msb.SetMapNumber(std::atoi(name.c_str() + (name.empty() ? 0 : 1)));
        // The filter is set before CreateParts, which builds the parts from this map.
        msb.SetLayerFilters(FirstLayerOfType(msb, kLayerType), -1);
        if (!m_map->CreateParts())
            std::fprintf(stderr, "view-map: %s has no part to draw\n", msbPath.c_str());
        int32_t parts = 0;
        // Slots can be empty, so the parts are counted one by one instead of printing the slot
        // count.
        for (int32_t i = 0; i < m_map->GetInstanceSlotCount(); ++i)
            parts += m_map->GetInstanceAt(i) != nullptr ? 1 : 0;
        std::printf("view-map: %s: %d static parts\n", name.c_str(), parts);
        CreateCurrentMsbMap();
        if (CCurrentMsbMap* current = GetCurrentMsbMap())
            current->Set(&msb);

        CreateCameraManager();
        CMotionSet* paths = m_models != nullptr ? m_models->GetMotionSet() : nullptr;
        if (g_cameraManager != nullptr && paths != nullptr)
            m_camera = g_cameraManager->CreateMapCamera(paths, kCameraPath, kNearZ, kFarZ);
        if (m_camera == nullptr) {
            std::fprintf(stderr, "view-map: no camera path %d in %s\n", kCameraPath, binderPath.c_str());
        } else {
            // The clock is already set, so this puts the reference point on the path before the
            // camera is enabled.
            WalkReferencePoint();
            m_camera->EnableOnce();
        }
        if (s_settings.drop)
            StartDrop(msb);
        if (s_settings.effectId >= 0)
            StartEffects();
    }

    void StartEffects()
    {
        // The && creates a manager only when there is none, and m_madeSfx is true only if that
        // worked; the destructor relies on it.
        m_madeSfx = GetSfxManager() == nullptr && CreateSfxManager();
        CSfxManager* sfx = GetSfxManager();
        if (sfx == nullptr) {
            std::fprintf(stderr, "view-sfx: no effect manager\n");
            return;
        }
        sfx->CreateParticlePool(kVillageSfxKind);
        sfx->SetCullMode(kVillageSfxKind);
    }

    // The effect on the reference point; spawned again once it has ended.
    void KeepEffect(float dt)
    {
        CSfxManager* sfx = GetSfxManager();
        if (sfx == nullptr)
            return;
        // Without a camera there is no reference point, and the effect stays at the origin.
        const Vector4 at = m_camera != nullptr ? m_camera->referencePoint : Vector4{0, 0, 0, 1};
        CSfxHandle bound(kSfxHandleEmpty, nullptr);
        sfx->BindHandle(&bound, m_effect);
        // A lock that succeeds means the effect is still alive and only has to be moved. Otherwise
        // a new one is spawned, and its handle replaces the old one.
        if (bound.Lock()) {
            bound.SetPosition(at.x, at.y, at.z);
            bound.Unlock();
        } else {
            Matrix44 place;
            place(3, 0) = at.x;
            place(3, 1) = at.y;
            place(3, 2) = at.z;
            // Zero counts as a given value; only a negative one picks the plain spawn.
            m_effect = s_settings.spawnValue >= 0
                           ? sfx->SpawnAtMatrixLinked(s_settings.effectId, s_settings.spawnValue, &kWhite, place)
                           : sfx->SpawnAtMatrix(s_settings.effectId, place);
            // The spawn is tried again every frame, but the message is printed once.
            if (m_effect == kSfxHandleEmpty && !m_refused) {
                std::fprintf(stderr, "view-sfx: effect %d cannot be spawned\n", s_settings.effectId);
                m_refused = true;
            }
        }
        sfx->Update(dt);
    }

    // The slot of the first layer of the type, -1 without one.
    static int32_t FirstLayerOfType(const CMsbMap& msb, int32_t type)
    {
        // The map hands back an entry while the filter wants its index, so the layers are searched
        // for the equal entry. An empty entry ends the loop at once and gives -1.
        const MsbLayerEntry layer = msb.GetLayerOfType(type, 0);
        for (int32_t i = 0; layer && i < msb.GetSectionEntryCount(kMsbSectionLayer); ++i)
            if (msb.GetLayerByIndex(i) == layer)
                return i;
        return -1;
    }

    // Point i to point i + 1 in kLegSeconds, round the placement points.
    void WalkReferencePoint()
    {
        if (m_camera == nullptr || m_map == nullptr)
            return;
        const CMsbMap& msb = *m_map->GetMsbMap();
        const int32_t count = msb.GetPointCount(kPlacementPointType);
        if (count <= 0)
            return;
        // The whole part picks the leg and the fraction the place on it. With three points and a
        // clock of 5 seconds, legs is 2.5: halfway from point 2 back to point 0. A single point is
        // both ends, so the reference point stays there.
        const float legs = m_clock / kLegSeconds;
        const int32_t leg = static_cast<int32_t>(legs);
        const float t = legs - static_cast<float>(leg);
        const MsbPointEntry from = msb.GetPointOfType(kPlacementPointType, leg % count);
        const MsbPointEntry to = msb.GetPointOfType(kPlacementPointType, (leg + 1) % count);
        if (!from || !to)
            return;
        const Vector4 a = MsbGetPointPosition(from);
        const Vector4 b = MsbGetPointPosition(to);
        m_camera->referencePoint = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, 1.0f};
    }

    void StartDrop(const CMsbMap& msb)
    {
        CMapHitWorld::Create();
        CreateMapPartObjectManager();
        if (g_mapHitWorld == nullptr || g_mapPartObjectManager == nullptr) {
            std::fprintf(stderr, "view-drop: no collision world\n");
            // m_body stays null here, so Update never calls Fall.
            return;
        }
        g_mapPartObjectManager->Build(&msb);
        if (!g_mapHitWorld->Build(kQuadCells, kQuadCells))
            std::fprintf(stderr, "view-drop: the quad trees cannot be built\n");
        std::printf("view-drop: %u hit parts\n", g_mapHitWorld->GetStaticShapes().Count());
        m_foot = {s_settings.dropX, kDropHeight, s_settings.dropZ, 1.0f};
        // The body is handed a pointer to m_character, so its position is set first. Being a
        // member, the character outlives the body, which the destructor deletes.
        m_character.position = m_foot;
        m_body = NewInHeap<CHitBody>(kHeapGameResource, -1, &m_character, true, false);
        if (m_body != nullptr)
            m_body->Init(m_foot, kBodyGroup, kBodyMask, kBodyGroup, kBodyMask, kBodyRadius);
    }

    void Fall(float dt)
    {
        // m_foot is both where the step starts and where its result is written, so each frame goes
        // on from the last.
        m_body->Update(m_foot, {0, kGravity, 0, 1}, &m_foot, dt);
        m_character.position = m_foot;
        m_dropClock += dt;
        // A little slack, so frame times summing to just under a second count.
        if (m_dropClock >= 1.0f - 1e-4f) {
            // Subtracting keeps the remainder, so reports don't drift. Sixty steps summing to
            // 0.99999 count as a second and leave -0.00001. One call prints at most one line:
            // after a step of 2.5 seconds, 1.5 remain for the next frames.
            m_dropClock -= 1.0f;
            std::printf("view-drop: y=%.4f resting=%d\n", m_foot.y, m_body->IsResting() ? 1 : 0);
            std::fflush(stdout);
        }
    }

    bool m_started = false;
    bool m_madeSfx = false;
    bool m_refused = false;
    SfxHandle m_effect = kSfxHandleEmpty;
    float m_clock = 0;
    CBinderFile* m_params = nullptr;
    CMapModelResource* m_models = nullptr;
    CMapStudioMap* m_map = nullptr;
    CMapCamera* m_camera = nullptr;
    CDroppedCharacter m_character;
    CHitBody* m_body = nullptr;
    Vector4 m_foot{0, 0, 0, 1};
    float m_dropClock = 0;
};

// Stands in for the boot, which would end the start-up loading screen (its
// loading mode would keep every frame from drawing).
CSequence* MakeViewer()
{
    UiFlagSet(17, 0);
    return NewInHeap<CMapViewerTask>(kHeapGameResource);
}

}  // namespace

void InstallMapViewer(const MapViewerSettings& settings)
{
    // A copy, so the caller's settings need not live until the task is made.
    s_settings = settings;
    SetFirstTaskFactory(&MakeViewer);
}
