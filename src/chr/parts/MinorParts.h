#pragma once

#include <cstdint>

class CActorComponents;
class CKindDataHolder;

// A combatant's reaction meter (slot 8): hits fill it, it drains over time,
// and once full it empties and rests for its cooldown.
class CReactionMeterPart
{
public:
    // The largest float: a meter without combat values never fills.
    static constexpr float kSwitchedOff = 3.402823466e38f;

    CReactionMeterPart() = default;
    CReactionMeterPart(float threshold, float decayRate, float cooldownTime)
        : m_threshold(threshold), m_decayRate(decayRate), m_cooldownTime(cooldownTime)
    {
    }
    virtual ~CReactionMeterPart() = default;

    void Update(float dt);
    void Add(float amount);
    bool IsFull() const { return m_value >= m_threshold; }
    bool IsCoolingDown() const { return m_cooldown > 0.0f; }
    bool IsSwitchedOff() const { return m_threshold == kSwitchedOff; }
    float GetValue() const { return m_value; }

private:
    float m_value = 0.0f;
    float m_cooldown = 0.0f;
    float m_threshold = kSwitchedOff;
    float m_decayRate = 0.0f;
    float m_cooldownTime = 0.0f;
};

// The local cat's mood cycle (slot 12): the controller word's level signal
// steps it through the persistent moods of its level.
class CMoodCyclePart
{
public:
    static constexpr int32_t kLevels = 5;
    static constexpr int32_t kSteps = 5;
    static constexpr uint32_t kSignalMask = 0xF00000;

    CMoodCyclePart(CActorComponents* components, CKindDataHolder* holder) : m_components(components), m_holder(holder)
    {
    }
    virtual ~CMoodCyclePart() = default;

    static int32_t MoodOf(int32_t level, int32_t step);
    void SetFromMood(int32_t moodId);
    void Update(float dt);
    int32_t GetLevel() const { return m_level; }
    int32_t GetStep() const { return m_step; }

private:
    void Apply();

    int32_t m_level = 0;
    int32_t m_step = 0;
    CActorComponents* m_components;
    CKindDataHolder* m_holder;
};

// Slot 20: a value set at creation; nothing here reads it.
class CValuePart
{
public:
    virtual ~CValuePart() = default;
    int32_t value = 0;
};

// Slot 29: the bits the current frame's animation events set.
struct CFrameEventBitsPart
{
    void Add(uint32_t more) { bits |= more; }
    void Clear() { bits = 0; }

    uint32_t bits = 0;
    int32_t actorHandle = -1;
};

// Slot 33: an animation event suspends gravity for the frame it runs in.
struct CGravityGatePart
{
    bool IsGravityEnabled() const;

    uint8_t suspend = 0;
    CActorComponents* components = nullptr;
};

// Slot 34: while animation events ask for it, the hit body collides with
// nothing. The request of the last frame is kept to see it begin and end.
struct CHitSuspendPart
{
    static constexpr uint8_t kRequested = 0x01;
    static constexpr uint8_t kRequestedBefore = 0x02;

    void Request() { bits = uint8_t(bits | kRequested); }
    void PreUpdate();
    // After the frame's animation events.
    void Update();

    uint8_t bits = 0;
    CActorComponents* components = nullptr;
};
