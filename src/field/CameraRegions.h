#pragma once

#include "graphics/MathTypes.h"

#include <cstdint>

class CMsbMap;

// The map's camera regions (type-0 points): while the local player stands
// in one whose entered byte is 0, the map camera rides the region's paths.
// Region data: +0 s16 channel-0 path, +2 s16 channel-1 path, +4 f32 blend
// time (applied only on entry), +8 f32 height offset, +12 f32 horizontal
// and +16 f32 vertical follow factor, +20 s32 flag (0: the camera aims at
// its target node), +24 s32 key. A region whose block is shorter is passed
// over. One per map area (g_cameraRegions).
class CCameraRegions
{
public:
    static constexpr int32_t kType = 0;
    static constexpr uint32_t kDataBytes = 28;

    CCameraRegions() = default;
    ~CCameraRegions();
    CCameraRegions(const CCameraRegions&) = delete;
    CCameraRegions& operator=(const CCameraRegions&) = delete;

    // Counts the map's camera regions and zeroes their entered bytes (game-
    // resource heap; without room no region applies).
    void Setup(const CMsbMap* map);
    // An event's mark on the first region of the key: a region marked non-0
    // stops being applied while the player stands in it.
    void SetEntered(int32_t key, uint8_t value);
    // Applies the first region of the key with blend time 0.
    void PlayByKey(int32_t key);
    // Every unmarked region holding the position is applied, every frame.
    void Update(const Vector4& position);

    int32_t GetCount() const { return m_count; }
    // 0 for an index outside.
    uint8_t GetEntered(int32_t index) const;

private:
    void Apply(int32_t index, bool entering) const;
    int32_t FindKey(int32_t key) const;

    int32_t m_count = 0;
    uint8_t* m_entered = nullptr;
    const CMsbMap* m_msb = nullptr;
};

extern CCameraRegions* g_cameraRegions;
// Made in the game-resource heap and set up on the map; an existing set is
// replaced. Destroy: nothing when absent.
CCameraRegions* CreateCameraRegions(const CMsbMap* map);
void DestroyCameraRegions();
