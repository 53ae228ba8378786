#pragma once

#include <cstdint>

// Stand-in for the notice of items just obtained until it is built: a
// singleton of the map area that is always idle. Calls are reported to the
// call trace.
class CItemNoticeFlow
{
public:
    // Made in the game-resource heap; false when the heap has no room. An
    // existing flow is kept.
    static bool Create();
    static void Destroy();

    void Update(float dt);
    bool IsIdle() const { return true; }
    // The notice of count of item just obtained: recorded only.
    void Start(int32_t item, int32_t count);
};

// Null outside the map area.
CItemNoticeFlow* GetItemNoticeFlow();
