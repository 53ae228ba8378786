/*
 * Answers shared-play questions from one file-wide state and records in it the requests that the
 * setters receive. Nothing is sent: a setter's value stays there until a getter, or a caller of
 * AdhocLocal, reads it. The party functions work on member pointers placed in that state from
 * outside; they neither create nor delete members.
 */
#include "multiplayer/AdhocRequests.h"

#include "multiplayer/NetSession.h"
#include "platform/host/CallTrace.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

AdhocLocalState g_state;

}  // namespace

// Hands out the state itself, not a copy, so a write through the reference shows in the next
// getter call.
AdhocLocalState& AdhocLocal() { return g_state; }

void CNetPlayerSync::SetMemberRecord(const uint8_t (&record)[kMemberRecordSize])
{
    std::memcpy(memberRecord, record, kMemberRecordSize);
    // Set after the copy and not cleared here; a later record simply overwrites the earlier one.
    memberRecordValid = true;
}

CNetMember* NetGetHostMember() { return g_state.host; }
CNetMember* NetGetSelfMember() { return g_state.self; }

// Doesn't look at hasParty, so a placed member is found even when NetGetMemberCount answers 0.
// Host and self are tried first and win over another member with the same slot.
CNetMember* NetGetMemberBySlot(int32_t slot)
{
    for (CNetMember* member : {g_state.host, g_state.self})
        if (member != nullptr && member->slot == slot)
            return member;
    for (CNetMember* member : g_state.members)
        if (member != nullptr && member->slot == slot)
            return member;
    return nullptr;
}

int32_t NetGetMemberCount()
{
    if (!g_state.hasParty)
        return 0;
    // Room for host, self and four members, six in all, so add can't run past the end.
    const CNetMember* seen[2 + AdhocLocalState::kMaxMembers] = {};
    int32_t count = 0;
    const auto add = [&](const CNetMember* member) {
        // Duplicates are recognised by pointer, not by slot. With host and self the same object
        // and one other member, the second add is dropped and the count is 2.
        if (member == nullptr || std::find(seen, seen + count, member) != seen + count)
            return;
        seen[count++] = member;
    };
    add(g_state.host);
    add(g_state.self);
    for (const CNetMember* member : g_state.members)
        add(member);
    return count;
}

int32_t NetGetFoundPartyCount()
{
    // The clamp keeps the count within the foundParties array, which NetGetFoundParty relies on
    // for its index check: a stored 20 counts as 16, a negative count as 0.
    return g_state.hasParty ? std::clamp(g_state.foundPartyCount, 0, AdhocLocalState::kMaxFoundParties) : 0;
}

int32_t NetGetFoundParty(CNetPartyInfo* info, int32_t n)
{
    // On failure info is left untouched, so the caller must test the result before reading it.
    if (info == nullptr || n < 0 || n >= NetGetFoundPartyCount())
        return 0;
    *info = g_state.foundParties[n];
    return 1;
}

CNetTradeRecord* NetGetTradeRecord() { return g_state.trade; }

// An option already present is overwritten in place, which works even when all eight entries are
// taken; only a new number can fail.
bool CNetPartyInfo::SetOption(int32_t option, intptr_t value)
{
    for (int32_t i = 0; i < m_count; ++i)
        if (m_options[i].id == option) {
            m_options[i].value = value;
            return true;
        }
    if (m_count >= kMaxOptions)
        return false;
    m_options[m_count++] = {option, value};
    return true;
}

// A stored 0 reads the same as an absent option.
intptr_t CNetPartyInfo::GetOption(int32_t option) const
{
    for (int32_t i = 0; i < m_count; ++i)
        if (m_options[i].id == option)
            return m_options[i].value;
    return 0;
}

// Not the plain opposite of NetIsMultiplayerHost: without a session or a local member both are
// false.
bool NetIsMultiplayerGuest() { return IsMultiplayerActive() && g_state.self != nullptr && g_state.self->slot != 0; }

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
int32_t GetAdhocGiftSequencePartner() { return g_state.giftSequencePartner; }
void SetAdhocGiftPartnerSlot(int32_t slot) { g_state.giftPartnerSlot = slot; }

void SetAdhocGiftRequest(int32_t request, int32_t parameter, int32_t role)
{
    // Any non-zero request, negative ones included, is stored as 1. The partner slot isn't
    // touched; SetAdhocGiftPartnerSlot sets it separately.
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

// Field and quest are stored even when request is 0, so withdrawing a request also replaces them.
void SetAdhocExchangeRequest(int32_t request, int32_t field, int32_t questId)
{
    g_state.exchangeRequested = request != 0 ? 1 : 0;
    g_state.exchangeField = field;
    g_state.exchangeQuest = questId;
}

// The four latches share one array, A and B of the host state at 0 and 1, the gift lock's at 2 and
// 3. Resetting the local state clears them too.
bool HostStateLatchA() { return g_state.latches[0]; }
void SetHostStateLatchA(bool on) { g_state.latches[0] = on; }
bool HostStateLatchB() { return g_state.latches[1]; }
void SetHostStateLatchB(bool on) { g_state.latches[1] = on; }
bool GiftLockLatchA() { return g_state.latches[2]; }
void SetGiftLockLatchA(bool on) { g_state.latches[2] = on; }
bool GiftLockLatchB() { return g_state.latches[3]; }
void SetGiftLockLatchB(bool on) { g_state.latches[3] = on; }
