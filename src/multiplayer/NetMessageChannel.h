#pragma once

#include <cstdint>

class CNetMember;

// The session's message channels in their least form: a channel of a type base records what it is asked to send (nothing leaves
// the machine); the receiving side is whatever handler the race hands the
// payloads to. The player channel (type base 600), the race channel (800)
// and the channel of type base 500 exist while shared play runs.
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

// Null while no shared play runs.
CNetMessageChannel* NetGetPlayerChannel();
CNetMessageChannel* NetGetRaceChannel();
CNetMessageChannel* NetGetChannel500();
// Every channel's log emptied (tests).
void NetClearChannelLogs();

// True in a running session whose local member is slot 0.
bool NetIsMultiplayerHost();
// The party's members in the order of NetGetMemberCount; null outside it.
CNetMember* NetGetMemberAt(int32_t index);
