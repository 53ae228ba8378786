#pragma once

#include "foundation/memory/FixedVector.h"
#include "graphics/MathTypes.h"
#include "world/MsbEntry.h"

#include <cstdint>

class CMsbMap;

// One course zone: a type-12 box region of the course map with what the
// computer racers' states read of it.
struct RaceZone
{
    MsbPointEntry point;
    Vector4 position;
    int16_t index = 0;
    uint8_t passRule = 0;  // 3 spans the track, 2 forced by data, 0 otherwise
    uint8_t side = 0;      // 1 touches the high-z edge, 2 the low-z edge
    float length = 0.0f;
    float width = 0.0f;
    float halfLength = 0.0f;
    float halfWidth = 0.0f;
    uint8_t passed = 0;  // kind 0: the local racer has reached it
};

// The track's width band [centre - reach, centre + reach] as the course
// frame keeps it; present is false without a frame.
struct RaceTrackBand
{
    bool present = false;
    float centre = 0.0f;
    float reach = 2.0f;
};
// The band of the race's course frame (through its installed hooks).
RaceTrackBand GetRaceTrackBand();

// The course zones of the current set, four kinds by the point's first type
// byte. Built from the map at each set start; a singleton in the
// game-resource heap, null outside a race.
class CRaceCourseZones
{
public:
    static constexpr int32_t kPointType = 12;
    static constexpr int32_t kZoneShape = 4;
    static constexpr uint32_t kCapacity0 = 16, kCapacity1 = 96, kCapacity2 = 96, kCapacity3 = 32;
    using Kind0List = CInlineFixedVector<RaceZone, kCapacity0>;
    using Kind1List = CInlineFixedVector<RaceZone, kCapacity1>;
    using Kind2List = CInlineFixedVector<RaceZone, kCapacity2>;
    using Kind3List = CInlineFixedVector<RaceZone, kCapacity3>;

    // False for no map; otherwise the four lists rebuilt from its type-12
    // points of shape 4 (a full list drops the rest of its kind).
    bool Build(const CMsbMap* map);
    // No map and no zones: for a map that is gone.
    void Clear();
    // The local racer's passing sound and the computer racers' warnings.
    void Update(float dt);

    // Zones near x for the computer racers (false without a track band or
    // when nothing was found): kind 1 overlapping [x - r, x + r], the
    // others with their front edge inside it.
    bool FindKind0(Kind0List* out, float x) const;
    bool FindKind1(Kind1List* out, float x) const;
    bool FindKind2(Kind2List* out, float x) const;
    bool FindKind3(Kind3List* out, float x) const;
    static bool IsInWidth(const RaceZone& zone, float z)
    {
        return z >= zone.position.z - zone.halfWidth && z <= zone.position.z + zone.halfWidth;
    }
    static bool IsPast(const RaceZone& zone, float x) { return x > zone.position.x + zone.halfLength; }

    const Kind0List& Kind0() const { return m_kind0; }
    const Kind1List& Kind1() const { return m_kind1; }
    const Kind2List& Kind2() const { return m_kind2; }
    const Kind3List& Kind3() const { return m_kind3; }
    float GetReach() const { return m_reach; }

private:
    const CMsbMap* m_map = nullptr;
    float m_reach = 3.5f;
    Kind0List m_kind0;
    Kind1List m_kind1;
    Kind2List m_kind2;
    Kind3List m_kind3;
};

// Made in the game-resource heap when absent.
bool CreateRaceCourseZones();
void DestroyRaceCourseZones();
extern CRaceCourseZones* g_raceCourseZones;
