#include "multiplayer/NetSession.h"

#include "foundation/memory/HeapAlloc.h"
#include "multiplayer/AdhocRequests.h"
#include "platform/host/CallTrace.h"

CNetSession* g_netSession = nullptr;

void CNetSession::Update(float) { plat::TraceCall("CNetSession::Update"); }

void CNetSession::PostUpdate(float) { plat::TraceCall("CNetSession::PostUpdate"); }

void NetSessionCreate()
{
    plat::TraceCall("NetSessionCreate");
    if (g_netSession == nullptr)
        g_netSession = NewInHeap<CNetSession>(kHeapNetwork);
}

void NetSessionDestroy()
{
    plat::TraceCall("NetSessionDestroy");
    DeleteInHeap(g_netSession);
    g_netSession = nullptr;
}

bool NetIsAdhocMode() { return g_netSession != nullptr && g_netSession->IsAdhocMode(); }

bool IsMultiplayerPlayStarted() { return g_netSession != nullptr && g_netSession->IsPlayStarted(); }

bool IsAdhocLeaveRequested() { return g_netSession != nullptr && g_netSession->IsLeaveRequested(); }

bool IsAdhocLobbyRequested() { return g_netSession != nullptr && g_netSession->IsLobbyRequested(); }

bool IsMultiplayerActive()
{
    return (g_netSession != nullptr && g_netSession->IsPlayStarted()) || AdhocStandIn().multiplayerActive;
}
