/*
 * Owns the single multiplayer session object and answers questions about it through free
 * functions. The ad-hoc, play-started, leave and lobby queries test the pointer first, so they
 * answer false while no session exists. The session's update drives the sync-frame timers. The
 * field scene and the leave timer flag sit beside the session, not in it, so they can be set
 * without one and outlast its destruction.
 */
#include "multiplayer/NetSession.h"
#include "multiplayer/PlayerSync.h"

#include "foundation/memory/HeapAlloc.h"
#include "multiplayer/AdhocRequests.h"
#include "platform/host/CallTrace.h"

CNetSession* g_netSession = nullptr;

namespace {

int32_t s_fieldScene = 0;
bool s_leaveTimerArmed = false;

}  // namespace

void CNetSession::Update(float dt)
{
    plat::TraceCall("CNetSession::Update");
    NetAdvanceSyncFrames(dt);
}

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
    // Cleared so that the queries do not follow a dangling pointer and a later create makes a new
    // session.
    g_netSession = nullptr;
}

bool NetIsAdhocMode() { return g_netSession != nullptr && g_netSession->IsAdhocMode(); }

bool IsMultiplayerPlayStarted() { return g_netSession != nullptr && g_netSession->IsPlayStarted(); }

bool IsAdhocLeaveRequested() { return g_netSession != nullptr && g_netSession->IsLeaveRequested(); }

bool IsAdhocLobbyRequested() { return g_netSession != nullptr && g_netSession->IsLobbyRequested(); }

bool IsMultiplayerActive()
{
    // The local ad-hoc state can make this true by itself, even without a session.
    return (g_netSession != nullptr && g_netSession->IsPlayStarted()) || AdhocLocal().multiplayerActive;
}

void NetSetFieldScene(int32_t scene)
{
    plat::TraceCall("NetSetFieldScene");
    s_fieldScene = scene;
}

int32_t NetGetFieldScene() { return s_fieldScene; }

void NetStartLeaveTimer()
{
    plat::TraceCall("NetStartLeaveTimer");
    s_leaveTimerArmed = true;
}

void NetStopLeaveTimer()
{
    plat::TraceCall("NetStopLeaveTimer");
    s_leaveTimerArmed = false;
}

bool IsNetLeaveTimerArmed() { return s_leaveTimerArmed; }
