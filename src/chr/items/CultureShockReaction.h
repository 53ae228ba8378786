#pragma once

#include <cstdint>

// The village player's short reaction to a recorded culture shock: the cat
// who met it shows its emotion, the player is held and a focus camera looks
// at the player until every queued notice has been shown. A singleton of the
// map area.
class CCultureShockReaction
{
public:
    static constexpr int32_t kEmotion = 2014;

    enum State : int32_t { kIdle = 0, kReacting = 1 };

    virtual ~CCultureShockReaction() = default;

    // Made in the game-resource heap; false when the heap has no room. An
    // existing reaction is kept.
    static bool Create();
    static void Destroy();

    // Nothing unless the character, the local player, the camera manager and
    // its active camera all exist.
    void React(uint32_t characterHandle);
    void Update(float dt);
    // The scene's begin and end hooks.
    void Begin() {}
    void End() {}

    int32_t GetState() const { return m_state; }
    bool IsCameraPushed() const { return m_cameraPushed != 0; }
    bool IsPlayerHeld() const { return m_playerHeld != 0; }

private:
    int32_t m_state = kIdle;
    uint8_t m_cameraPushed = 0;
    uint8_t m_playerHeld = 0;
};

// Null outside the map area.
CCultureShockReaction* GetCultureShockReaction();
