#include "multiplayer/AdhocRequests.h"

#include "multiplayer/NetSession.h"
#include "platform/host/CallTrace.h"

#include <initializer_list>

namespace {

AdhocStandInState g_state;

}  // namespace

AdhocStandInState& AdhocStandIn() { return g_state; }

CNetMember* NetGetHostMember() { return g_state.host; }
CNetMember* NetGetSelfMember() { return g_state.self; }

CNetMember* NetGetMemberBySlot(int32_t slot)
{
    for (CNetMember* member : {g_state.host, g_state.self})
        if (member != nullptr && member->slot == slot)
            return member;
    return nullptr;
}

bool NetIsMultiplayerGuest() { return IsMultiplayerActive() && g_state.self != nullptr && g_state.self->slot != 0; }

int32_t NetGetMemberCount() { return IsMultiplayerActive() && g_state.memberCount > 1 ? g_state.memberCount : 1; }

int32_t GetSessionQuestId() { return g_state.sessionQuestId; }

bool NetPlayStateHasCountdown() { return g_state.countdownPending; }
bool CanPostSharedPlayNotice() { return g_state.canPostSharedPlayNotice; }

bool IsAdhocMapReady() { return g_state.mapReady; }
bool IsAdhocWorldFrozen() { return g_state.worldFrozen; }

void SetAdhocMapEntered(uint8_t entered)
{
    plat::TraceCall("SetAdhocMapEntered");
    g_state.mapEntered = entered;
}

bool IsAdhocQuestReady() { return g_state.questReady; }

void SetAdhocQuestEntered(uint8_t entered)
{
    plat::TraceCall("SetAdhocQuestEntered");
    g_state.questEntered = entered;
}

bool IsAdhocExchangeRequested() { return g_state.exchangeRequested != 0; }
bool IsAdhocTransferRequested() { return g_state.transferRequested != 0; }
bool IsAdhocGiftRequested() { return g_state.giftRequested != 0; }
bool IsAdhocGiftPartnerLocked() { return g_state.giftPartnerLocked != 0; }
int32_t GetAdhocGiftRole() { return g_state.giftRole; }
int32_t GetAdhocGiftPartnerSlot() { return g_state.giftPartnerSlot; }
void SetAdhocGiftPartnerSlot(int32_t slot) { g_state.giftPartnerSlot = slot; }

void SetAdhocGiftRequest(int32_t request, int32_t parameter, int32_t role)
{
    g_state.giftRequested = request != 0 ? 1 : 0;
    g_state.giftParameter = parameter;
    g_state.giftRole = role;
}

void SetAdhocLobbyRequest(int32_t request, int32_t host)
{
    g_state.lobbyRequest = request;
    g_state.lobbyHost = host;
}

void SetAdhocLeaveRequest(int32_t request) { g_state.leaveRequest = request; }

void SetAdhocTransferRequest(int32_t request, int32_t parameter)
{
    g_state.transferRequested = request != 0 ? 1 : 0;
    g_state.transferParameter = parameter;
}

bool HostStateLatchA() { return g_state.latches[0]; }
void SetHostStateLatchA(bool on) { g_state.latches[0] = on; }
bool HostStateLatchB() { return g_state.latches[1]; }
void SetHostStateLatchB(bool on) { g_state.latches[1] = on; }
bool GiftLockLatchA() { return g_state.latches[2]; }
void SetGiftLockLatchA(bool on) { g_state.latches[2] = on; }
bool GiftLockLatchB() { return g_state.latches[3]; }
void SetGiftLockLatchB(bool on) { g_state.latches[3] = on; }
