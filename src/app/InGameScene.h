#pragma once

#include "app/GameVillageServices.h"
#include "app/StepSequence.h"

#include <cstdint>

// Stands in for the in-game scene until the field scenes are built: it
// installs the village services, takes the first pending request as the
// running map (saying so on stdout, the host's view of it), and every frame
// ticks the village clock and the field interaction, as the map area scene
// will. Its end request finishes it.
class CInGameScene : public CStepSequence<CInGameScene>
{
public:
    CInGameScene();
    ~CInGameScene() override;

private:
    void StepStart(float dt);
    void StepRun(float dt);
    void StepEnd(float dt);
    void DrawNothing() {}

    static const StepFn kSteps[3];
    static const DrawFn kDraws[1];

    CGameVillageServices m_services;
};
