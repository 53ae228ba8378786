#pragma once

#include <cstdint>

// Stand-in for the queue of item pickups the quest screens announce until
// they are built: a singleton of the quest field that holds nothing. Calls
// are reported to the call trace.
class CPickupNoticeQueue
{
public:
    // Made in the game-resource heap; nothing when one exists.
    static void Create();
    static void Destroy();
    static CPickupNoticeQueue* Get();

    void Update(float dt);
    int32_t GetCount() const { return 0; }
};
