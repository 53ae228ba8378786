#include "field/FieldInteraction.h"

#include "app/flow/SceneRequests.h"
#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "multiplayer/NetSession.h"
#include "village/VillageClock.h"

CFieldInteraction* g_fieldInteraction = nullptr;

namespace {

CFieldInteraction::DayEndRequest g_dayEndRequest = nullptr;

}  // namespace

void CFieldInteraction::SetDayEndRequest(DayEndRequest request) { g_dayEndRequest = request; }

void CFieldInteraction::StartDay()
{
    SetPhaseDay();
    m_startOfDayPending = 0;
    m_dayEndAsked = 0;
}

void CFieldInteraction::StartMorning()
{
    StartDay();
    if (g_villageClock != nullptr)
        g_villageClock->SetIdleTimerEnabled(false);
    g_sceneRequests.mapAreaRequest = kMorningMap;
    g_sceneRequests.mapAreaParameter = kMorningEntry;
}

void CFieldInteraction::StartSpecialMorning(int32_t daysSince)
{
    if (daysSince != 0 && daysSince != 1)
        return;
    StartDay();
    if (g_villageClock != nullptr)
        g_villageClock->SetIdleTimerEnabled(false);
    g_sceneRequests.mapAreaRequest = kSpecialMorningMap;
    g_sceneRequests.mapAreaParameter = daysSince == 0 ? kSpecialMorningEntry0 : kSpecialMorningEntry1;
}

void CFieldInteraction::StartResume()
{
    g_sceneRequests.mapAreaRequest = kMorningMap;
    g_sceneRequests.mapAreaParameter = kMorningEntry;
}

void CFieldInteraction::ClearEveningWords()
{
    m_startOfDayPending = 0;
    m_dayEndAsked = 0;
    m_jobChanges.Clear();
}

void CFieldInteraction::Update(bool fieldLayerEnabled)
{
    if (IsSharedPlayActive() || IsMultiplayerPlayStarted() || !fieldLayerEnabled || !CanEndDay())
        return;
    // Until the event scripts run the day-end event, a failed request still
    // marks the day as requested, so the day end is asked for once.
    if (!RequestDayEndEvent(0) && g_villageClock != nullptr)
        g_villageClock->SetDayEndRequested(true);
    if (m_dayEndAsked == 0) {
        m_dayEndAsked = 1;
        if (g_dayEndRequest != nullptr)
            g_dayEndRequest();
    }
}

void CreateFieldInteraction()
{
    if (g_fieldInteraction == nullptr)
        g_fieldInteraction = NewInHeap<CFieldInteraction>(kHeapGameResource);
}

void DestroyFieldInteraction()
{
    DeleteInHeap(g_fieldInteraction);
    g_fieldInteraction = nullptr;
}

uint32_t CFieldVillageServices::GetStartOfDayPending() const
{
    return g_fieldInteraction != nullptr ? g_fieldInteraction->GetStartOfDayPending() : 0;
}

void CFieldVillageServices::NoticeJobChange(int32_t catId) const
{
    if (g_fieldInteraction != nullptr)
        g_fieldInteraction->NoticeJobChange(catId);
}

bool CFieldVillageServices::IsTalkBusy() const
{
    return g_fieldInteraction != nullptr && g_fieldInteraction->IsTalkBusy();
}

int32_t CFieldVillageServices::GetActivityCount() const
{
    return g_fieldInteraction != nullptr ? g_fieldInteraction->GetActivityCount() : 0;
}
