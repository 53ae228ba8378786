#pragma once

#include "app/task/StepSequence.h"

#include <cstdint>

// Stand-in for the quest field scene until quests are built: a child of the
// in-game scene that takes the quest's four numbers and ends at once with
// nothing requested. Calls are reported to the call trace.
class CQuestScene : public CStepSequence<CQuestScene>
{
public:
    CQuestScene();
    ~CQuestScene() override;

    // Written by the in-game scene from the quest's row before the scene is
    // added; the defaults stand when the quest has no row.
    int32_t m_mapNumber = -1;
    int32_t m_mapLayer = -1;
    int32_t m_arrangementNumber = 1;
    int32_t m_eventNumber = 9999;

private:
    void StepEnd(float dt);
    void DrawNothing() {}

    static const StepFn kSteps[1];
    static const DrawFn kDraws[1];
};
