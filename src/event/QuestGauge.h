#pragma once

#include <cstdint>

// The party's shared quest gauge: a value between 0 and a maximum that the
// spawning party members build up, raised and lowered by play, published to
// the quest HUD every frame. In shared play the host owns the value: a
// guest's change goes to the host, the host's new value to everyone.
class CQuestGauge
{
public:
    static constexpr int32_t kKindCount = 5;
    // AddByKind's deltas by kind.
    static constexpr int32_t kKindDeltas[kKindCount] = {2, -2, 3, -2, 10};
    // The HUD's UI values: value, maximum, level.
    static constexpr int32_t kUiValue = 0;
    static constexpr int32_t kUiMaximum = 1;
    static constexpr int32_t kUiLevel = 2;
    // Shared-play events: a guest's change to the host, the host's value to
    // all.
    static constexpr int32_t kEventChange = 8;
    static constexpr int32_t kEventValue = 9;

    CQuestGauge();
    virtual ~CQuestGauge() = default;

    // Maximum and thresholds 0; the value is kept.
    void ResetMaximum();
    void AddMaximum(int32_t amount);
    // Value = maximum; thresholds at one third and two thirds of it.
    void Fill();
    // 0 below one third, 1 below two thirds, else 2.
    int32_t GetLevel(int32_t value) const;

    // Nothing while locked, for delta 0 or an empty gauge. Rising stops at
    // the maximum and plays the party character's gain feedback; falling
    // stops at 0, or at 1 with floor.
    void Add(int32_t delta, int32_t characterHandle, bool floor);
    void Subtract(int32_t amount, int32_t characterHandle);
    // Kinds outside 0..4 do nothing.
    void AddByKind(int32_t kind, int32_t characterHandle);
    void AddFraction(float fraction, int32_t characterHandle, bool floor);
    // The host's value, unclamped; nothing while locked.
    void Set(int32_t value, bool rose, int32_t characterHandle);
    // Unlocks and drains the value to 0 (the quest fails).
    void Reset();
    void Lock() { m_locked = 1; }
    bool IsLocked() const { return m_locked != 0; }
    // A level change is told to the AI; the HUD's values are published.
    void Update(float dt);

    int32_t GetValue() const { return m_value; }
    int32_t GetMaximum() const { return m_maximum; }
    int32_t GetStoredLevel() const { return m_level; }
    int32_t GetOneThird() const { return m_oneThird; }
    int32_t GetTwoThirds() const { return m_twoThirds; }

private:
    int32_t m_value = 0;
    int32_t m_maximum = 0;
    int32_t m_level = 0;
    uint8_t m_locked = 0;
    int32_t m_oneThird = 0;
    int32_t m_twoThirds = 0;
};

// The quest event player's periodic drain, set up by a quest command.
// A paused drain holds its countdown (the pause is otherwise meaningless).
class CQuestGaugeDrain
{
public:
    virtual ~CQuestGaugeDrain() = default;

    void Setup(int32_t amount, float period);
    void Pause() { m_paused = 1; }
    void Resume() { m_paused = 0; }
    void Clear();
    // Amount times the party's members; 0 without a character manager.
    int32_t GetDrainPerTick() const;
    // Only the host drains.
    void Update(float dt);

    float GetTimeLeft() const { return m_timeLeft; }
    float GetPeriod() const { return m_period; }
    int32_t GetAmount() const { return m_amount; }
    bool IsPaused() const { return m_paused != 0; }

private:
    float m_timeLeft = 0.0f;
    float m_period = 0.0f;
    int32_t m_amount = 0;
    uint8_t m_paused = 0;
};

// g_questGauge on the game-resource heap (null when it has no room); an
// existing gauge is kept.
void CreateQuestGauge();
void DestroyQuestGauge();

extern CQuestGauge* g_questGauge;
