#pragma once

#include "graphics/MathTypes.h"

#include <cstdint>

// A record that waits for the object made for it: (type 0, 3 or 4; id) and
// the handle word the object's handle goes into.
struct CollectSpotRecord
{
    int32_t type = -1;
    int32_t id = -1;
    int32_t objectHandle = -1;
};

// Stand-in until the collection spots are built: it keeps what the map's
// spawner registers (spots and records) without gathering, drops or motions.
// One per quest field; null elsewhere (every user tests for null).
class CCollectSpotManager
{
public:
    static constexpr int32_t kSpotCount = 96;

    enum class Behaviour : uint8_t { Plain, Parent, Child, Character };

    struct Spot
    {
        Vector4 position{0, 0, 0, 1};
        int32_t parameterId = -1;
        int32_t objectHandle = -1;
        int32_t characterKey = -1;
        Behaviour behaviour = Behaviour::Plain;
        uint8_t active = 0;
        // The stage camera's view of the spot: projections and view flags
        // (state bits 0x2100000 are the spot's own), and the two marker x
        // positions it tests entering spots against.
        float projCenter = 0.0f;
        float projLeft = 0.0f;
        float projRight = 0.0f;
        float viewDummy150 = 0.0f;
        float viewDummy151 = 0.0f;
        float windowDummy150 = 0.0f;
        float windowDummy151 = 0.0f;
        uint32_t viewFlags = 0;
        float markerX[2] = {0.0f, 0.0f};
        int32_t resetCount = 0;
    };

    static void Create();
    static void Destroy();

    // Each answers the spot's handle (its slot), or -1 when the 96 are made.
    // The stand-in takes the MSB part's position: the field items cannot see
    // the map's part types.
    int32_t AddPlainSpot(const Vector4& partPosition, int32_t parameterId, int32_t objectHandle);
    int32_t AddParentSpot(const Vector4& partPosition, int32_t parameterId, int32_t objectHandle);
    int32_t AddChildSpot(int32_t parameterId, int32_t objectHandle);
    int32_t AddCharacterSpot(int32_t parameterId, int32_t objectHandle, int32_t characterKey);
    void Update(float dt);
    int32_t FindByObject(int32_t objectHandle) const;
    const Spot* GetSpot(int32_t handle) const;
    Spot* GetSpot(int32_t handle);
    // Active (the behaviours that may veto gathering are not built).
    bool IsGatherable(int32_t handle) const;
    // The stand-in's spot has no map object state to put back: Reset counts.
    void Reset(int32_t handle);
    void Activate(int32_t handle);
    void Deactivate(int32_t handle);
    int32_t GetCount() const { return m_count; }

    // The record of (type 0, 3 or 4; id), made on first ask; null for another
    // type or when the records are used up.
    CollectSpotRecord* FindRecord(int32_t type, int32_t id);

private:
    int32_t Add(const Spot& spot);

    Spot m_spots[kSpotCount] = {};
    int32_t m_count = 0;
    CollectSpotRecord m_records[kSpotCount] = {};
    int32_t m_recordCount = 0;
};

extern CCollectSpotManager* g_collectSpotManager;
