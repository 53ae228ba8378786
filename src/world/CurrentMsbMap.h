#pragma once

#include <cstdint>

#include "graphics/MathTypes.h"
#include "world/MsbEntry.h"

class CMsbMap;

// Where code without a scene finds the loaded map and asks which numbered
// region (point type 14) a position lies in. Does not own the map.
class CCurrentMsbMap
{
public:
    static constexpr int32_t kRegionPointType = 14;

    void Set(CMsbMap* map) { m_map = map; }
    // Called before destruction; nothing to give back.
    void Release() {}
    CMsbMap* GetMap() const { return m_map; }

    // -1 without a map.
    int32_t GetRegionCount() const;
    // Layer-filtered; null without a map.
    MsbPointEntry GetRegion(int32_t i) const;
    bool IsInRegion(int32_t i, const Vector4& position) const;
    // The first s32 of the region's type data, -1 for a null region.
    int32_t GetRegionId(int32_t i) const;
    // The id of the first region (in type order) holding the position, -1
    // when none does.
    int32_t GetRegionIdAt(const Vector4& position) const;

private:
    CMsbMap* m_map = nullptr;
};

// The single holder on the game-resource heap (null when it has no room);
// nothing when one exists.
void CreateCurrentMsbMap();
void DestroyCurrentMsbMap();
CCurrentMsbMap* GetCurrentMsbMap();
