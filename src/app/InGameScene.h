#pragma once

#include "app/GameVillageServices.h"
#include "app/StepSequence.h"

#include <cstdint>

// Stands in for the in-game scene until the field scenes are built: it
// installs the village services and owns the village event player, takes the
// first pending request as the running map (saying so on stdout, the host's
// view of it; the map's event file and the common events come and go with
// it), and every frame ticks the village clock, the field interaction and
// the event player, as the map area scene will. Its end request finishes it.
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
    // Entering and leaving a map: its event file and the common events.
    void EnterMapEvents(int32_t map);
    void LeaveMapEvents();

    static const StepFn kSteps[3];
    static const DrawFn kDraws[1];

    CGameVillageServices m_services;
    int32_t m_mapEventGroup = 0;
    uint8_t m_ownsEventPlayer = 0;
};
