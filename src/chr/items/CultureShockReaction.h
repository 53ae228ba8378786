#pragma once

#include <cstdint>

// Stand-in for the player's reaction to a recorded culture shock until it is
// built: a singleton of the map area that stays idle. Calls are reported to
// the call trace.
class CCultureShockReaction
{
public:
    // Made in the game-resource heap; false when the heap has no room. An
    // existing reaction is kept.
    static bool Create();
    static void Destroy();

    // The character (handle) whose culture shock was just recorded.
    void React(uint32_t characterHandle);
    void Update(float dt);
};

// Null outside the map area.
CCultureShockReaction* GetCultureShockReaction();
