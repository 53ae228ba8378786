#pragma once

#include "app/task/StepSequence.h"

#include <cstdint>

// The top-level screen of the pig race (UI flag 3). It holds the "Race"
// layout set for its whole life and, once a frame, makes the race screen of
// each UI flag 23 to 33 that is set and takes down the one whose flag is
// clear. Removing it takes down every race screen still alive.
class CRaceMenuTask : public CStepSequence<CRaceMenuTask>
{
public:
    static constexpr int32_t kFlag = 3;
    static constexpr int32_t kFirstChildFlag = 23;
    static constexpr int32_t kChildCount = 11;
    static constexpr int32_t kLayoutSlot = 7;
    static constexpr const char* kSetName = "Race";

    CRaceMenuTask();
    ~CRaceMenuTask() override;
    void Update(float dt) override;
    void OnRemove() override;

    // The live race screen of a UI flag 23..33, or null.
    CSequence* GetChild(int32_t flag) const;

private:
    void Load(float dt);
    void Run(float dt);
    void Teardown();
    void DropChild(int32_t index);

    static const StepFn kSteps[2];
    static const DrawFn kDraws[1];

    CSequence* m_children[kChildCount] = {};
    bool m_setLoaded = false;
    bool m_tornDown = false;
    bool m_loading = false;
};
