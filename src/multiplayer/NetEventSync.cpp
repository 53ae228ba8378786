/*
 * Holds the single event synchroniser and records each message it is asked to send as a counter
 * plus the latest values. Create must run before the free functions can record anything; until
 * then, and after Destroy, they answer false. The give-up bytes are public state that other code
 * reads and writes directly.
 */
#include "multiplayer/NetEventSync.h"

#include "foundation/memory/HeapAlloc.h"
#include "platform/host/CallTrace.h"

CNetEventSync* g_netEventSync = nullptr;

// The call is traced even when an object already exists, whereas Destroy is traced only when there
// is one to delete. If the heap had no room the pointer stays null, and a later call tries again.
void CNetEventSync::Create()
{
    plat::TraceCall("CNetEventSync::Create");
    if (g_netEventSync == nullptr)
        g_netEventSync = NewInHeap<CNetEventSync>(kHeapNetwork);
}

void CNetEventSync::Destroy()
{
    if (g_netEventSync == nullptr)
        return;
    plat::TraceCall("CNetEventSync::Destroy");
    DeleteInHeap(g_netEventSync);
    // Nulling the pointer makes a second Destroy harmless and lets Create build a fresh object.
    g_netEventSync = nullptr;
}

void CNetEventSync::RegisterParty() { plat::TraceCall("CNetEventSync::RegisterParty"); }

void CNetEventSync::FirstPass(float) {}

void CNetEventSync::SecondPass(float) {}

// Resets just the give-up bytes; the counters, the combat record and sectionByte keep their
// values.
void CNetEventSync::Clear()
{
    plat::TraceCall("CNetEventSync::Clear");
    giveUpReport = 0;
    requestMark = 0;
    giveUpRequestState = 0;
}

void CNetEventSync::SendGiveUp()
{
    plat::TraceCall("CNetEventSync::SendGiveUp");
    ++m_giveUpsSent;
    // The sender sees its own give-up as the others do.
    giveUpReport = 1;
}

// Only counts the request; giveUpRequestState is the host's side and stays as it was.
void CNetEventSync::SendGiveUpRequest()
{
    plat::TraceCall("CNetEventSync::SendGiveUpRequest");
    ++m_requestsSent;
}

// lastCharacter is shared with SendHitPoints and SendRespawn, so after one of those it may name a
// different character than lastAttacker and lastRow belong to.
void CNetEventSync::SendEnemyHit(int32_t character, int32_t attacker, int32_t rowId, int32_t table, bool direct)
{
    plat::TraceCall("CNetEventSync::SendEnemyHit");
    ++m_combat.enemyHits;
    m_combat.lastCharacter = character;
    m_combat.lastAttacker = attacker;
    m_combat.lastRow = rowId;
    m_combat.lastTable = table;
    m_combat.lastDirect = direct;
}

void CNetEventSync::SendHitPoints(int32_t character, int32_t hitPoints)
{
    plat::TraceCall("CNetEventSync::SendHitPoints");
    ++m_combat.hitPoints;
    m_combat.lastCharacter = character;
    m_combat.lastValue = hitPoints;
}

void CNetEventSync::SendRespawn(int32_t character)
{
    plat::TraceCall("CNetEventSync::SendRespawn");
    ++m_combat.respawns;
    m_combat.lastCharacter = character;
}

// Payload, size and target are ignored; just the count and the event number remain.
bool CNetEventSync::SendGameEvent(int32_t event, const void*, uint32_t, bool)
{
    ++m_gameEventsSent;
    m_lastGameEvent = event;
    return true;
}

bool SendGatheredItem(int32_t networkIndex, int32_t itemId)
{
    plat::TraceCall("SendGatheredItem");
    if (g_netEventSync == nullptr)
        return false;
    // The item id goes low byte first: 0x1234 becomes 0x34, 0x12. Higher bits are dropped, and the
    // network index is cut to one byte.
    const uint8_t payload[3] = {uint8_t(networkIndex), uint8_t(itemId & 0xFF), uint8_t((itemId >> 8) & 0xFF)};
    return g_netEventSync->SendGameEvent(7, payload, sizeof payload, false);
}

bool SendCounterAction(int32_t networkIndex, int32_t partnerIndex, int32_t actionId)
{
    plat::TraceCall("SendCounterAction");
    if (g_netEventSync == nullptr)
        return false;
    // Each value keeps its low byte only, so a partner index of -1 is stored as 255.
    const uint8_t payload[3] = {uint8_t(networkIndex), uint8_t(partnerIndex), uint8_t(actionId)};
    return g_netEventSync->SendGameEvent(13, payload, sizeof payload, true);
}

void CNetEventSync::SendSectionX(float x)
{
    ++m_sectionMessagesSent;
    m_lastSectionX = x;
}
