#pragma once

#include "field/FieldInteraction.h"

#include <cstdint>

// The village services' event-player part, answered by the village event
// player: whether it exists, its phase as the clock's time slot, and the
// start of an event of its list 0 with trigger and origin (1, 0, -1). The
// layer that installs the services derives from this.
class CEventVillageServices : public CFieldVillageServices
{
public:
    bool HasVillageEventPlayer() const override;
    void SetEventTimeSlot(int32_t slot) override;
    bool TriggerVillageEvent(int32_t group, int32_t number) override;
};
