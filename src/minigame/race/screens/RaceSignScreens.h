#pragma once

#include "app/task/StepSequence.h"

#include <cstdint>

class CLayoutDialog;

// The three signs of a set's start: SET with the set's number (UI flag 24),
// the count down 3-2-1 (flag 25) that also decides the player's start boost
// and gives the computer racers their start, and START (flag 26). Each
// clears its own flag once its sign has been shown, and finishes as soon as
// its flag is clear. A sign whose layout cannot be opened clears its flag at
// once (the count down still gives the start signal), so the race never
// waits on a missing sign.
class CRaceSetSign : public CStepSequence<CRaceSetSign>
{
public:
    static constexpr int32_t kFlag = 24;
    static constexpr float kHold = 2.0f;

    CRaceSetSign();
    void OnRemove() override;

    int32_t GetPhase() const { return m_phase; }

private:
    void Open(float dt);
    void Run(float dt);

    static const StepFn kSteps[2];
    static const DrawFn kDraws[1];

    int32_t m_phase = 0;  // 0 idle, 1 in, 2 hold, 3 out
    float m_timer = 0;
    float m_hold = kHold;
};

class CRaceCountDown : public CStepSequence<CRaceCountDown>
{
public:
    static constexpr int32_t kFlag = 25;
    static constexpr float kDefaultBoostWindow = 0.25f;

    CRaceCountDown();
    void OnAdd() override;
    void OnRemove() override;

    // Test seam: what giving the start boost does, RaceGiveStartBoost unless
    // replaced (null restores it).
    using BoostHandler = bool (*)();
    static void SetBoostHandler(BoostHandler handler);

    int32_t GetPhase() const { return m_phase; }
    float GetBoostWindow() const { return m_boostWindow; }
    bool IsBoostOpen() const { return m_boostOpen != 0; }

private:
    void Open(float dt);
    void Run(float dt);
    void Finish();

    static const StepFn kSteps[2];
    static const DrawFn kDraws[1];

    int32_t m_phase = 0;  // 1, 3, 5 show 3, 2, 1; 2, 4 wait; 6 the "1"
    float m_timer = 0;
    float m_boostWindow = kDefaultBoostWindow;
    uint8_t m_boostOpen = 1;
};

class CRaceStartSign : public CStepSequence<CRaceStartSign>
{
public:
    static constexpr int32_t kFlag = 26;

    CRaceStartSign();
    void OnRemove() override;

    int32_t GetPhase() const { return m_phase; }

private:
    void Open(float dt);
    void Run(float dt);

    static const StepFn kSteps[2];
    static const DrawFn kDraws[1];

    int32_t m_phase = 0;  // 0 idle, 1 playing, 2 seen playing
};

// Closes "Race_Layout", which the first sign opens hidden for the places of
// all three and leaves open for the next: it holds a use of the "Race" set,
// so the set cannot be released while it is open.
void CloseRaceSignPlaces();

// Gives the local racer and its mount the start boost (status flag 0x200),
// once: a racer that has it keeps it. False without a local racer.
bool RaceGiveStartBoost();
