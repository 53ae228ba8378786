#pragma once

#include <cstdint>

#include "app/handle/HandleTable.h"
#include "foundation/memory/FileBuffer.h"

class CMapPartInstance;
class CMsbMap;

// The loaded map of a scene: the bytes of its ".msb" file, their view, and
// one instance for every static part (types 0 and 7). It sets the scene's
// lights, fog and background from the map's events, and updates and draws
// its parts each frame: culled by the stage camera's horizontal range, or,
// without a stage, by draw-layer masks. Nothing is allocated after
// CreateParts.
class CMapStudioMap
{
public:
    static constexpr int32_t kBaseLightSlot = 7;
    static constexpr int32_t kBaseLightRow = 9996;
    // How far beyond the stage camera's range parts are still updated and drawn.
    static constexpr float kStageMargin = 12.0f;

    CMapStudioMap();
    CMapStudioMap(const CMapStudioMap&) = delete;
    CMapStudioMap& operator=(const CMapStudioMap&) = delete;
    // Clears the scene lights, deletes the instances and the map view, gives
    // the file back and resets the frame's clear colour.
    ~CMapStudioMap();

    // Reads the whole file ("game:/MapStudio/<name>.msb") and attaches the
    // view, after deleting the instances of an earlier file; false, and no view, for a missing or empty file or one the view
    // refuses.
    bool Load(const char* path);
    CMsbMap* GetMsbMap() const { return m_map; }

    // Builds an instance for each part of types 0 and 7 that passes the layer
    // test and whose model the FLVER model cache holds (found through the
    // game-model services), then sets the lights. Instances made before are
    // deleted first. True when at least one instance was built.
    bool CreateParts();
    // Light slot 7 from the base row, the background keys, the light rows
    // and the fog row of the map's events.
    void SetupLights();
    // Every light slot but 7, and every fog track.
    void ClearLights();
    int32_t SetLight(int32_t slot, int32_t lightParamId);
    int32_t SetFogTrack(int32_t trackId);

    void Update(float dt);
    void Draw();

    // Null for id < 0 or no instances.
    CMapPartInstance* FindInstanceById(int32_t id) const;
    void UpdateAllBounds();

    int32_t GetInstanceSlotCount() const { return static_cast<int32_t>(m_instances.GetCount()); }
    // Null for a free slot.
    CMapPartInstance* GetInstanceAt(int32_t slot) const;

private:
    void DeleteInstances();
    void BuildParts(int32_t type, int32_t count, bool* built);

    CMsbMap* m_map = nullptr;
    CFileBuffer m_file;
    CHandleTable m_instances;
};
