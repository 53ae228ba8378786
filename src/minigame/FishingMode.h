#pragma once

#include "app/task/StepSequence.h"

#include <cstdint>

// Stand-in for the fishing task of maps 301 and 610 until fishing is built:
// the map area scene adds it when it loads the map and removes and deletes it
// at its teardown; until then it runs and never ends. Calls are reported to
// the call trace.
class CFishingMode : public CStepSequence<CFishingMode>
{
public:
    explicit CFishingMode(int32_t mapId);
    ~CFishingMode() override;

    void OnAdd() override;
    void OnRemove() override;
    int32_t GetMapId() const { return m_mapId; }

private:
    void StepWait(float dt);
    void DrawNothing() {}

    static const StepFn kSteps[1];
    static const DrawFn kDraws[1];

    int32_t m_mapId;
};
