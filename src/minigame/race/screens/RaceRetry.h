#pragma once

#include "app/task/StepSequence.h"
#include "menu/InfoWindow.h"

#include <cstdint>

// The question after a race (UI flag 32): race again? UI value 25 := 1 for
// yes, 0 for no. Cancel is no answer: one of the two choices must be taken.
// In a session the question answers no by itself after 50 s.
class CRaceRetry : public CStepSequence<CRaceRetry>
{
public:
    static constexpr int32_t kFlag = 32;
    static constexpr int32_t kAnswerValue = 25;
    static constexpr float kLimit = 50.0f;
    static constexpr const char* kLayoutName = "Race_Retry";

    CRaceRetry();
    void OnAdd() override;
    void OnRemove() override;

    bool IsAsking() const { return m_question.IsOpen(); }

private:
    void Open(float dt);
    void Answer(float dt);

    static const StepFn kSteps[2];
    static const DrawFn kDraws[1];

    float m_timer = 0;
    float m_limit = kLimit;
    uint8_t m_multiplayer = 0;
    CInfoWindow m_question;
};
