#include "minigame/RaceItemEvents.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "multiplayer/NetSession.h"

CRaceItemEvents* g_raceItemEvents = nullptr;

namespace {

RaceNetEventLog s_log;

}  // namespace

bool CRaceItemEvents::Create()
{
    if (g_raceItemEvents == nullptr)
        g_raceItemEvents = NewInHeap<CRaceItemEvents>(kHeapGameResource);
    return g_raceItemEvents != nullptr;
}

void CRaceItemEvents::Destroy()
{
    DeleteInHeap(g_raceItemEvents);
    g_raceItemEvents = nullptr;
}

void CRaceItemEvents::SetItem(int32_t player, int32_t itemType, int32_t uses)
{
    if (player < 0 || player >= kPlayers)
        return;
    m_panels[player].itemType = itemType;
    m_panels[player].uses = uses;
}

void CRaceItemEvents::SetPoints(int32_t player, int32_t points)
{
    if (player >= 0 && player < kPlayers)
        m_panels[player].points = points;
}

void CRaceItemEvents::PushPointsGain(int32_t player, int32_t amount)
{
    if (player < 0 || player >= kPlayers || amount == 0 || m_queued >= kPopupQueue)
        return;
    ++m_queued;
    m_panels[player].lastGain = amount;
    ++m_panels[player].popups;
}

void RaceSendTouch(int32_t player)
{
    ++s_log.touches;
    s_log.lastTouch = player;
}

RaceNetEventLog& GetRaceNetEventLog() { return s_log; }
