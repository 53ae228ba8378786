#pragma once

#include "ai/AiList.h"

#include <cstdint>

// The call sound: effect 191 at most once a second, each kept listed for a
// second and stopped once it has finished. At most five are listed.
class CAiCommandSound
{
public:
    static constexpr uint32_t kCapacity = 5;
    static constexpr int32_t kEffect = 191;
    static constexpr int32_t kVolume = 127;
    static constexpr float kCooldown = 1.0f;

    struct Playing
    {
        int32_t handle = -1;
        float secondsLeft = 0.0f;
    };

    static CAiCommandSound* Create();
    static void Destroy();
    static CAiCommandSound* Get();

    // A new sound when the cooldown is over, else the current one again.
    void Arm();
    // -1 with five listed.
    int32_t Play(int32_t effect);
    int32_t PlayRequested(int32_t effect);
    void Update(float dt);

    int32_t GetRequest() const { return m_request; }
    uint32_t GetPlayingCount() const { return m_playing.GetCount(); }

private:
    CAiPooledList<Playing, kCapacity> m_playing;
    float m_cooldown = 0.0f;
    int32_t m_current = -1;
    int32_t m_request = -1;
};

// What the player sees of a call: UI value 6 is 1 for the first second and
// 2 for the next one and a half, then 0.
class CAiCommandFeedback
{
public:
    static constexpr int32_t kUiValue = 6;
    static constexpr float kFirstPhase = 1.0f;
    static constexpr float kSecondPhase = 1.5f;

    static CAiCommandFeedback* Create();
    static void Destroy();
    static CAiCommandFeedback* Get();

    void Init();
    void Shutdown();

    bool CanStart() const { return (m_phase == 0 || m_phase == 1) && m_busy == 0 && m_spent == 0; }
    bool IsIdle() const { return m_phase != 2 && m_spent == 0 && m_busy == 0; }
    void SetBusy() { m_busy = 1; }
    void ClearSpent() { m_spent = 0; }
    void Start();
    void Update(float dt);

    int32_t GetPhase() const { return m_phase; }

private:
    int32_t m_phase = 0;
    float m_firstTimer = 0.0f;
    float m_secondTimer = 0.0f;
    uint8_t m_busy = 0;
    uint8_t m_spent = 0;
};
