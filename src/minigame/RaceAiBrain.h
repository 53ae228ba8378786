#pragma once

#include <cstdint>

class CActor;

// Stand-in for the race AI's brains until the race AI is built: a slot
// keeps the racer it drives and an output word, which only tests set (the
// brain's choices belong to the race AI).
class CRaceAiBrainSlot
{
public:
    void Bind(CActor* racer, int32_t racerIndex)
    {
        m_racer = racer;
        m_racerIndex = racerIndex;
    }
    void Update(float dt)
    {
        m_updates += 1;
        m_time += dt;
    }
    uint32_t GetInput() const { return m_output; }
    void SetOutputStandIn(uint32_t word) { m_output = word; }
    CActor* GetRacer() const { return m_racer; }
    int32_t GetRacerIndex() const { return m_racerIndex; }
    int32_t GetUpdateCount() const { return m_updates; }

private:
    CActor* m_racer = nullptr;
    int32_t m_racerIndex = -1;
    uint32_t m_output = 0;
    int32_t m_updates = 0;
    float m_time = 0.0f;
};

// Up to four brains, one a computer pig. Null outside a race: the race
// scene does not make it yet, so computer racers run without a brain.
class CRaceAiBrainManager
{
public:
    static constexpr int32_t kMaxBrains = 4;

    // Made in the game-resource heap; an existing one is kept.
    static bool Create();
    static void Destroy();

    // A brain for the racer; null for no racer or when four are held.
    CRaceAiBrainSlot* AddBrain(CActor* racer);
    void RemoveBrain(CRaceAiBrainSlot* slot);
    int32_t GetBrainCount() const;

private:
    CRaceAiBrainSlot m_slots[kMaxBrains];
    bool m_used[kMaxBrains] = {};
};

extern CRaceAiBrainManager* g_raceAiBrainManager;
