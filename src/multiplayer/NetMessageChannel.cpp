/*
 * Keeps four message channels that log what they are asked to send, and the gift boxes of the
 * member channel. The channel getters hand them out only while IsMultiplayerActive is true. The
 * objects themselves last as long as the program, so logs survive the end of a session until they
 * are cleared.
 */
#include "multiplayer/NetMessageChannel.h"

#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetSession.h"

#include "foundation/util/LittleEndian.h"

#include <algorithm>
#include <cstring>

namespace {

CNetMemberChannel s_member;
CNetMessageChannel s_player(600);
CNetMessageChannel s_race(800);
CNetMessageChannel s_base500(500);

}  // namespace

bool CNetMessageChannel::Send(const CNetMember* to, int32_t localType, uint32_t size, const void* data)
{
    // A full log keeps its first 64 messages and refuses new ones.
    if (m_count >= kLogSize)
        return false;
    Sent& sent = m_sent[m_count++];
    sent.toSlot = to != nullptr ? to->slot : -1;
    sent.type = localType;
    sent.size = size;
    // ClearLog resets only the count, so a reused entry still holds old bytes; zeroing keeps them
    // out of a shorter payload. The recorded size is the requested one: 60 bytes give size 60 with
    // 48 bytes of data.
    std::memset(sent.data, 0, sizeof sent.data);
    if (data != nullptr)
        std::memcpy(sent.data, data, std::min<uint32_t>(size, kMaxPayload));
    return true;
}

void CGiftBoxRecord::Set(int32_t i, int32_t item, int32_t count)
{
    if (i < 0 || i >= static_cast<int32_t>(kEntryCount))
        return;
    // Item 1234 is stored as category 12, index 34. A count of 0 or below wipes whatever the entry
    // held.
    entries[i] = count > 0 ? Entry{static_cast<int16_t>(item / 100), static_cast<int16_t>(item % 100), count} : Entry{};
}

void CGiftBoxRecord::Write(uint8_t (&out)[kSize]) const
{
    for (uint32_t i = 0; i < kEntryCount; ++i) {
        // Entry 2 starts at byte 16: category at 16, index at 18, count at 20, all little-endian.
        uint8_t* at = out + i * kEntrySize;
        StoreLe16(at, static_cast<uint16_t>(entries[i].category));
        StoreLe16(at + 2, static_cast<uint16_t>(entries[i].index));
        StoreLe32(at + 4, static_cast<uint32_t>(entries[i].count));
    }
}

int32_t CNetMessageChannel::CountSent(int32_t localType) const
{
    int32_t n = 0;
    for (int32_t i = 0; i < m_count; ++i)
        n += m_sent[i].type == localType ? 1 : 0;
    return n;
}

CNetMemberChannel* NetGetMemberChannel() { return IsMultiplayerActive() ? &s_member : nullptr; }
CNetMessageChannel* NetGetPlayerChannel() { return IsMultiplayerActive() ? &s_player : nullptr; }
CNetMessageChannel* NetGetRaceChannel() { return IsMultiplayerActive() ? &s_race : nullptr; }
CNetMessageChannel* NetGetChannel500() { return IsMultiplayerActive() ? &s_base500 : nullptr; }

void NetClearChannelLogs()
{
    s_member.ClearLog();
    // The boxes aren't part of the log, so ClearLog leaves them and they are reset here.
    s_member.LocalGiftBox() = {};
    s_member.PartnerGiftBox() = {};
    s_player.ClearLog();
    s_race.ClearLog();
    s_base500.ClearLog();
}

bool NetIsMultiplayerHost()
{
    const CNetMember* self = NetGetSelfMember();
    return IsMultiplayerActive() && self != nullptr && self->slot == 0;
}

// Must add members in the same order and drop duplicates the same way as NetGetMemberCount, or a
// loop up to that count would meet null or miss a member. With host and self the same object and
// one other member, index 0 is the host, 1 the other, 2 null.
CNetMember* NetGetMemberAt(int32_t index)
{
    AdhocLocalState& state = AdhocLocal();
    if (!state.hasParty || index < 0)
        return nullptr;
    CNetMember* seen[2 + AdhocLocalState::kMaxMembers] = {};
    int32_t count = 0;
    const auto add = [&](CNetMember* member) {
        if (member != nullptr && std::find(seen, seen + count, member) == seen + count)
            seen[count++] = member;
    };
    add(state.host);
    add(state.self);
    for (CNetMember* member : state.members)
        add(member);
    return index < count ? seen[index] : nullptr;
}
