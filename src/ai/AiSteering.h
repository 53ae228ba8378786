#pragma once

#include "graphics/MathTypes.h"

#include <cstdint>

class CActor;

// Action codes the actor brains write into a character's kind data.
constexpr int32_t kAiActionStand = 0;
constexpr int32_t kAiActionWalk = 16;
constexpr int32_t kAiActionTurn = 0x2001000;

// Wraps an angle difference into [-pi, pi].
float AiWrapAngle(float angle);

// Turns a target position into a walk command, passing characters in the
// way on one fixed side.
class CAiSteering
{
public:
    static constexpr uint32_t kBlockerCapacity = 64;

    void SetCharacter(CActor* character) { m_character = character; }
    // Writes walk (16) with the heading towards target, or a detour heading;
    // nothing when the target is within the epsilon.
    void Steer(const Vector4& target);
    // 0 when the target is the character's position.
    float HeadingTowards(const Vector4& target) const;
    // Whether another character blocks the desired heading; the detour
    // heading that passes the nearest blocker then.
    bool FindDetour(float heading, float* detour, int32_t* blocker = nullptr);
    uint32_t GetBlockerCount() const { return m_blockerCount; }

private:
    CActor* m_character = nullptr;
    int32_t m_blockers[kBlockerCapacity] = {};
    uint32_t m_blockerCount = 0;
};

// Stops a character now and then in a marked map region: it turns to the
// region's direction, waits, turns back, then ignores regions for 5 s.
class CAiAreaAction
{
public:
    static constexpr float kCooldown = 5.0f;

    // A random draw below the row's chance; false unless idle or without a
    // row.
    bool CanStart(int32_t rowId) const;
    bool Start(int32_t rowId, const CActor* character);
    void Update(const CActor* character, float dt);
    void WriteOutput(CActor* character) const;
    bool IsActive() const { return m_active != 0; }
    int32_t GetState() const { return m_state; }

private:
    uint8_t m_active = 0;
    int32_t m_rowId = -1;
    int32_t m_state = 0;
    float m_targetHeading = 0.0f;
    float m_returnHeading = 0.0f;
    float m_wait = 0.0f;
    float m_cooldown = 0.0f;
};
