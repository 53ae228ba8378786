#pragma once

#include <cstdint>

class CMsbMap;

// Stand-in for the quest field's field-item uses until they are built: a
// singleton that keeps the map whose item events it was asked to place and
// counts its frames. Calls are reported to the call trace.
class CItemUsePool
{
public:
    // Made in the game-resource heap; false when the heap has no room. An
    // existing pool is kept.
    static bool Create();
    static void Destroy();

    // The map's item events (type 3).
    void PlaceItemEvents(const CMsbMap* msb);
    void Update(float dt);
    void Draw();

    const CMsbMap* GetPlacedMap() const { return m_placed; }
    int32_t GetUpdateCount() const { return m_updates; }

private:
    const CMsbMap* m_placed = nullptr;
    int32_t m_updates = 0;
};

// Null outside the quest field.
CItemUsePool* GetItemUsePool();
