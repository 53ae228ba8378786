#pragma once

#include <cstdint>

class CNetMember;

// The session's message channels in their least form: a channel of a type base records what it is asked to send (nothing leaves
// the machine); the receiving side is whatever handler the race hands the
// payloads to. The member channel (type base 700), the player channel
// (600), the race channel (800) and the channel of type base 500 exist
// while shared play runs.
class CNetMessageChannel
{
public:
    static constexpr uint32_t kMaxPayload = 48;
    static constexpr int32_t kLogSize = 64;

    struct Sent
    {
        int32_t toSlot = -1;  // -1: every member
        int32_t type = 0;     // the local type
        uint32_t size = 0;
        uint8_t data[kMaxPayload] = {};
    };

    explicit CNetMessageChannel(int32_t typeBase) : m_typeBase(typeBase) {}

    // Records the message (its payload cut to 48 bytes); false for a
    // negative size or a full log, which drops it.
    bool Send(const CNetMember* to, int32_t localType, uint32_t size, const void* data);
    int32_t GetTypeBase() const { return m_typeBase; }
    int32_t GetSentCount() const { return m_count; }
    // Empty outside 0..count - 1.
    Sent GetSent(int32_t i) const { return i >= 0 && i < m_count ? m_sent[i] : Sent{}; }
    // The number of recorded messages of a local type.
    int32_t CountSent(int32_t localType) const;
    void ClearLog() { m_count = 0; }

private:
    int32_t m_typeBase;
    int32_t m_count = 0;
    Sent m_sent[kLogSize];
};

// A gift box as the member channel carries it (local type 22): five
// entries of 8 bytes in box order, each {s16 item category (item number /
// 100), s16 item index (item number % 100), s32 count}, all zero for an
// empty entry.
struct CGiftBoxRecord
{
    static constexpr uint32_t kEntryCount = 5, kEntrySize = 8, kSize = kEntryCount * kEntrySize;
    struct Entry
    {
        int16_t category = 0;
        int16_t index = 0;
        int32_t count = 0;
    };
    Entry entries[kEntryCount] = {};

    // Entry i holds count of item number item; count 0 or below leaves it
    // empty. Nothing outside 0..4.
    void Set(int32_t i, int32_t item, int32_t count);
    void Write(uint8_t (&out)[kSize]) const;
};

// The session's member channel: the member messages (the gift box, type
// 22; the gift partner's release, type 20) and the two gift boxes of a
// gift, the local player's and the partner's. Its type base is this host's
// choice, one no other channel of the session uses.
class CNetMemberChannel : public CNetMessageChannel
{
public:
    static constexpr int32_t kTypeBase = 700;
    static constexpr int32_t kGiftReleaseType = 20, kGiftBoxType = 22;

    CNetMemberChannel() : CNetMessageChannel(kTypeBase) {}

    CGiftBoxRecord& LocalGiftBox() { return m_localBox; }
    CGiftBoxRecord& PartnerGiftBox() { return m_partnerBox; }

private:
    CGiftBoxRecord m_localBox;
    CGiftBoxRecord m_partnerBox;
};

// Null while no shared play runs.
CNetMemberChannel* NetGetMemberChannel();
CNetMessageChannel* NetGetPlayerChannel();
CNetMessageChannel* NetGetRaceChannel();
CNetMessageChannel* NetGetChannel500();
// Every channel's log emptied and the gift boxes cleared (tests).
void NetClearChannelLogs();

// True in a running session whose local member is slot 0.
bool NetIsMultiplayerHost();
// The party's members in the order of NetGetMemberCount; null outside it.
CNetMember* NetGetMemberAt(int32_t index);
