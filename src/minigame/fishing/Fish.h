#pragma once

#include "minigame/fishing/FishSwimmer.h"

#include <cstdint>

// Takes a fish to the bait. Approach (mode 1): circles in for a while, darts
// at the bait and nibbles one to three times, then decides to bite (the
// third decision always bites) and holds on until its hold time runs out.
// Look (mode 2): comes close, swims straight past and is done. The fish
// entity reads the state: 9 ends an approach, 14 a look.
class CFish : public CFishSwimmer
{
public:
    static constexpr int32_t kModeNone = 0;
    static constexpr int32_t kModeApproach = 1;
    static constexpr int32_t kModeLook = 2;
    static constexpr int32_t kStateHooked = 5;
    static constexpr int32_t kApproachDone = 9;
    static constexpr int32_t kLookDone = 14;

    using CFishSwimmer::CFishSwimmer;

    void Start() override;
    void Update(float dt) override;

    void SetApproach(const Vector4& bait);
    void SetLook(const Vector4& bait);
    // Only in state 5: swims off one length ahead and reports the release.
    void LetGo();
    // The next point of a fish circling the target at reach × the school's
    // radius, and the direction to arrive in.
    void ChooseWaypoint(float reach, Vector4* point, Vector4* direction);

    int32_t GetMode() const { return m_mode; }
    int32_t GetState() const { return m_state; }
    int32_t GetRefusals() const { return m_refusals; }
    int32_t GetNibbles() const { return m_nibbles; }
    float GetBaitTimer() const { return m_baitTimer; }
    float GetHoldTime() const { return m_holdTime; }

private:
    void UpdateApproach(float dt);
    void UpdateLook(float dt);
    void Circle(float reach);
    void Sound(int32_t id) const;

    Vector4 m_target{0, 0, 0, 1};
    float m_swimDepth = 0.0f;
    int32_t m_mode = kModeNone;
    int32_t m_state = 0;
    uint8_t m_refusals = 0;
    uint8_t m_nibbles = 0;
    float m_baitTimer = 0.0f;
    float m_approachTime = 0.0f;
    float m_holdTime = 0.0f;
};
