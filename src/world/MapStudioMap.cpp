/*
 * Owns one loaded map: its file image, the view that reads the image, and a drawable instance for
 * each static part that could be built. Load comes first, then CreateParts, which fills the
 * instance table and sets up the scene's lights, background and fog from the map's events. Update
 * and Draw walk the table and work in two modes, depending on whether WorldStageVisibleRange
 * reports a stage. Instances hold part entries that read from the image, so they are deleted
 * before the view, and the view before the file.
 */
#include "world/MapStudioMap.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "fs/FileSync.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/SceneLightSystem.h"
#include "graphics/ModelResource.h"
#include "world/MapPartInstance.h"
#include "world/MsbMap.h"
#include "world/WorldServices.h"

namespace {

constexpr int32_t kStaticPartType = 0;
constexpr int32_t kStaticPart2Type = 7;
constexpr int32_t kBackgroundEventType = 0;
constexpr int32_t kLightEventType = 1;
constexpr int32_t kFogEventType = 2;

// Strict overlap of an instance's extent with the widened stage range.
bool InRange(const CMapPartInstance& instance, float xMin, float xMax)
{
    // Touching is not overlap: an instance whose max x equals xMin - kStageMargin is out. One that
    // never got bounds spans -FLT_MAX to FLT_MAX and passes for ordinary ranges, so it is drawn
    // rather than lost.
    return xMin - CMapStudioMap::kStageMargin < instance.GetMaxX() &&
           instance.GetMinX() < xMax + CMapStudioMap::kStageMargin;
}

}  // namespace

CMapStudioMap::CMapStudioMap() : m_file(GetHeap(kHeapGameResource)) {}

CMapStudioMap::~CMapStudioMap()
{
    if (g_sceneLightSystem != nullptr)
        g_sceneLightSystem->Clear();
    DeleteInstances();
    DeleteInHeap(m_map);
    m_map = nullptr;
    m_file.Release();
    g_graphicsSystem.ResetClearColour();
}

void CMapStudioMap::DeleteInstances()
{
    for (int32_t i = 0; i < GetInstanceSlotCount(); ++i) {
        CMapPartInstance* instance = GetInstanceAt(i);
        if (instance == nullptr)
            continue;
        // Taken off the table before deletion, so that no slot is left pointing at freed memory.
        m_instances.Remove(instance);
        DeleteInHeap(instance);
    }
}

bool CMapStudioMap::Load(const char* path)
{
    // Instances read their parts from the old image.
    DeleteInstances();
    DeleteInHeap(m_map);
    m_map = nullptr;
    // A failure from here on leaves no map; CreateParts then still asks for the base light and
    // returns false.
    if (path == nullptr || LoadFileSync(m_file, path, false) <= 0)
        return false;
    m_map = NewInHeap<CMsbMap>(kHeapGameResource);
    if (m_map != nullptr && m_map->Attach(static_cast<const uint8_t*>(m_file.GetData()), m_file.GetSize()))
        return true;
    // A refused image leaves no view either, so nothing reads it.
    DeleteInHeap(m_map);
    m_map = nullptr;
    m_file.Release();
    return false;
}

bool CMapStudioMap::CreateParts()
{
    // Turns true with the first instance built and stays false for a map without usable static
    // parts. The lights are set up in both cases.
    bool built = false;
    DeleteInstances();
    if (m_map != nullptr) {
        const int32_t a = m_map->GetPartCount(kStaticPartType);
        const int32_t b = m_map->GetPartCount(kStaticPart2Type);
        // One table holds both types: 10 parts of type 0 and 2 of type 7 ask for 12 slots.
        if (m_instances.Create(static_cast<uint32_t>(a + b), GetHeap(kHeapGameResource), 0)) {
            BuildParts(kStaticPartType, a, &built);
            BuildParts(kStaticPart2Type, b, &built);
        }
    }
    SetupLights();
    return built;
}

void CMapStudioMap::BuildParts(int32_t type, int32_t count, bool* built)
{
    for (int32_t i = 0; i < count; ++i) {
        const MsbPartEntry part = m_map->GetPartOfType(type, i);
        if (!part)
            continue;
        const MsbModelEntry model = m_map->GetModelByIndex(part.GetModelIndex());
        const char* name = model ? model.GetName() : nullptr;
        const GameModelServices& models = GetGameModelServices();
        if (name == nullptr || models.findModel == nullptr)
            continue;
        CModelResource* resource = models.findModel(name);
        if (resource == nullptr)
            continue;
        auto* instance = NewInHeap<CMapPartInstance>(kHeapGameResource);
        if (instance == nullptr)
            continue;
        // Build runs only for an instance the table accepted. A failure in either step drops the
        // instance and leaves *built as it was, so one bad part does not undo earlier successes.
        if (m_instances.Add(instance) != kNoHandle && instance->Build(resource, part, GetHeap(kHeapGameResource))) {
            *built = true;
            continue;
        }
        m_instances.Remove(instance);
        DeleteInHeap(instance);
    }
}

void CMapStudioMap::SetupLights()
{
    CSceneLightSystem* lights = g_sceneLightSystem;
    if (lights == nullptr)
        return;
    // The old state goes first and the base light follows before the map is checked, so a scene
    // without a map asks for that light too.
    lights->Clear();
    lights->LoadLight(kBaseLightSlot, kBaseLightRow);
    if (m_map == nullptr)
        return;
    for (int32_t i = 0; i < m_map->GetEventCount(kBackgroundEventType); ++i) {
        const MsbEventEntry event = m_map->GetEvent(kBackgroundEventType, i);
        if (event && event.GetTypeData() != nullptr) {
            // The first background event with type data wins; later ones are ignored, as with fog
            // below.
            lights->SetBackgroundKeys(event.GetTypeData());
            break;
        }
    }
    // The event list holds only what passed the layer test.
    for (int32_t i = 0; i < m_map->GetEventCount(kLightEventType); ++i) {
        const MsbEventEntry event = m_map->GetEvent(kLightEventType, i);
        if (!event || event.GetTypeData() == nullptr)
            continue;
        const uint8_t* data = event.GetTypeData();
        // Joins little-endian bytes: 2C 01 00 00 gives 300, and FF FF FF FF gives -1. The top byte
        // is widened to uint32_t because 128 or more shifted left by 24 does not fit an int.
        const int32_t row = static_cast<int32_t>(data[0] | data[1] << 8 | data[2] << 16 | uint32_t(data[3]) << 24);
        // The fifth byte names the slot. Events load in list order, so of two for the same slot
        // the later one is loaded last.
        lights->LoadLight(data[4], row);
    }
    for (int32_t i = 0; i < m_map->GetEventCount(kFogEventType); ++i) {
        const MsbEventEntry event = m_map->GetEvent(kFogEventType, i);
        if (!event || event.GetTypeData() == nullptr)
            continue;
        const uint8_t* data = event.GetTypeData();
        SetFogTrack(static_cast<int32_t>(data[0] | data[1] << 8 | data[2] << 16 | uint32_t(data[3]) << 24));
        break;
    }
}

void CMapStudioMap::ClearLights()
{
    CSceneLightSystem* lights = g_sceneLightSystem;
    if (lights == nullptr)
        return;
    // The base slot keeps its light, while the fog tracks below are all released.
    for (int32_t slot = 0; slot < lights->GetLightSetCount(); ++slot)
        if (slot != kBaseLightSlot)
            lights->ReleaseLight(slot);
    for (int32_t track = 0; track < lights->GetFogTrackCount(); ++track)
        lights->ReleaseColourTrack(track);
}

int32_t CMapStudioMap::SetLight(int32_t slot, int32_t lightParamId)
{
    return g_sceneLightSystem != nullptr ? g_sceneLightSystem->LoadLight(slot, lightParamId) : 0;
}

int32_t CMapStudioMap::SetFogTrack(int32_t trackId)
{
    // Track 0 serves the map's own fog event and direct calls alike; without a light system the
    // result is 0.
    return g_sceneLightSystem != nullptr ? g_sceneLightSystem->LoadColourTrack(0, trackId) : 0;
}

void CMapStudioMap::Update(float dt)
{
    float xMin = 0, xMax = 0;
    const bool stage = WorldStageVisibleRange(&xMin, &xMax);
    for (int32_t i = 0; i < GetInstanceSlotCount(); ++i) {
        CMapPartInstance* instance = GetInstanceAt(i);
        if (instance == nullptr)
            continue;
        // Without a stage neither the x range nor the pending flag is tested.
        if (!stage) {
            instance->UpdateWithFade(dt);
            continue;
        }
        // An instance outside the range keeps its pending flag, so the update it missed is done
        // once the visible range reaches it.
        if (!instance->IsDisabled() && (instance->NeedsUpdate() || instance->Scrolls()) &&
            InRange(*instance, xMin, xMax))
            instance->Update(dt);
    }
}

void CMapStudioMap::Draw()
{
    float xMin = 0, xMax = 0;
    const bool stage = WorldStageVisibleRange(&xMin, &xMax);
    const int32_t layers = g_graphicsSystem.GetDrawLayerMask();
    for (int32_t i = 0; i < GetInstanceSlotCount(); ++i) {
        CMapPartInstance* instance = GetInstanceAt(i);
        if (instance == nullptr)
            continue;
        // Under a stage the x range decides and the layer mask is not consulted.
        if (stage) {
            if (InRange(*instance, xMin, xMax))
                instance->Draw();
            continue;
        }
        // UpdateWithFade clears this flag; setting it again means that when a stage begins, each
        // enabled instance in range gets an Update. It comes before the layer test so that
        // instances left undrawn are marked too.
        instance->SetNeedsUpdate();
        // One shared bit is enough: mask 4 with layers 6 gives 4 and draws, mask 4 with layers 3
        // gives 0 and does not.
        if ((instance->GetLayerMask() & layers) != 0)
            instance->Draw();
    }
}

CMapPartInstance* CMapStudioMap::FindInstanceById(int32_t id) const
{
    // m_id starts at -1, so without this test a search for -1 could return an instance that has no
    // id.
    if (id < 0)
        return nullptr;
    for (int32_t i = 0; i < GetInstanceSlotCount(); ++i) {
        CMapPartInstance* instance = GetInstanceAt(i);
        if (instance != nullptr && instance->GetId() == id)
            return instance;
    }
    return nullptr;
}

void CMapStudioMap::UpdateAllBounds()
{
    // Update and Draw test the stored extent, not the model itself, so this has to run again after
    // a model's extent changes.
    for (int32_t i = 0; i < GetInstanceSlotCount(); ++i)
        if (CMapPartInstance* instance = GetInstanceAt(i))
            instance->UpdateBounds();
}

CMapPartInstance* CMapStudioMap::GetInstanceAt(int32_t slot) const
{
    // Null stands for an empty slot as well as a bad number, which is why the loops above check
    // each result.
    if (slot < 0 || slot >= GetInstanceSlotCount())
        return nullptr;
    return m_instances.LookupAs<CMapPartInstance>(m_instances.GetSlotHandle(static_cast<uint32_t>(slot)));
}
