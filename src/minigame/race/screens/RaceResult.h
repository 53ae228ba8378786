#pragma once

#include "app/task/StepSequence.h"

#include <cstdint>

// The outcome of a set after the goal banner (UI flag 31): the course, its
// distance and the set, this set's order with its points and the standings
// with the players' colours. Decide goes on once the key prompt shows after
// a second; in a session the screen also goes on by itself after 50 s. It
// answers UI value 27 := 1 once.
class CRaceResult : public CStepSequence<CRaceResult>
{
public:
    static constexpr int32_t kFlag = 31;
    static constexpr int32_t kDoneValue = 27;
    static constexpr float kKeyDelay = 1.0f, kLimit = 50.0f;
    static constexpr const char* kLayoutName = "Race_Result";

    // Takes the race HUD down.
    CRaceResult();
    void OnAdd() override;
    void OnRemove() override;

    float GetKeyDelay() const { return m_keyDelay; }
    bool IsAnswered() const { return m_answered != 0; }

private:
    void Open(float dt);
    void Run(float dt);

    static const StepFn kSteps[2];
    static const DrawFn kDraws[1];

    float m_keyDelay = kKeyDelay;
    float m_elapsed = 0;
    float m_limit = kLimit;
    uint8_t m_multiplayer = 0;
    uint8_t m_answered = 0;
};
