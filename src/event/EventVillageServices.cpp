/*
 * Forwards the village services' event calls to the global village event player, which may be
 * absent in each of them.
 */
#include "event/EventVillageServices.h"

#include "event/EventInstance.h"
#include "event/EventPlayer.h"

bool CEventVillageServices::HasVillageEventPlayer() const { return g_villageEventPlayer != nullptr; }

void CEventVillageServices::SetEventTimeSlot(int32_t slot)
{
    if (g_villageEventPlayer != nullptr)
        g_villageEventPlayer->SetPhase(slot);
}

bool CEventVillageServices::TriggerVillageEvent(int32_t group, int32_t number)
{
    CEventInstance* event =
        g_villageEventPlayer != nullptr ? g_villageEventPlayer->FindEvent(0, group, number) : nullptr;
    // Null covers both an absent player and a failed lookup, so false doesn't tell them apart.
    if (event == nullptr)
        return false;
    event->SetTrigger(1, 0, -1);
    event->SetOrigin(1, 0, -1);
    return true;
}
