#pragma once

#include <cstdint>

// Flags of a received racer record: what arrived since it was consumed.
constexpr uint32_t kRacerSyncPosition = 0x1;
constexpr uint32_t kRacerSyncStateChange = 0x2;
constexpr uint32_t kRacerSyncPoints = 0x4;
constexpr uint32_t kRacerSyncStats = 0x40;

// The record kept per race player number of a session, filled between
// frames from the racer messages of that player's machine. Packed word:
// bits 0-9 points, 13-20 state index, 21-28 amount, 29 set for a gain.
struct CRacerSyncRecord
{
    uint32_t flags = 0;
    float x = 0.0f;
    float z = 0.0f;
    uint32_t packed = 0;
    uint8_t stat2 = 0;
    uint8_t bumpCode = 0;

    int32_t GetPoints() const { return int32_t(packed & 0x3FF); }
    int32_t GetStateIndex() const { return int32_t((packed >> 13) & 0xFF); }
    int32_t GetAmount() const { return int32_t((packed >> 21) & 0xFF); }
    bool IsGain() const { return (packed >> 29 & 1) != 0; }
};

// The session's racer records: four records that only a shared race (or a
// test) fills. Null outside a running session or for
// a player number outside 0-3.
CRacerSyncRecord* FindRacerSyncRecord(int32_t playerNumber);
// Clears that record's flags (every kind of update is applied once).
void ConsumeRacerSyncRecord(int32_t playerNumber);
// Every record back to empty (tests).
void ResetRacerSyncRecords();

// The session's character-state and character-event channels as the racers
// use them, recorded: nothing is sent outside a
// running session; otherwise the count and last payload (up to 16 bytes) of
// each message type 0..7 are kept.
enum ERacerChannel : uint8_t {
    kChannelCharacterState = 0,
    kChannelCharacterEvent = 1,
};
void NetSendOnChannel(ERacerChannel channel, uint8_t type, const void* data, uint32_t size);
struct RacerChannelLog
{
    uint32_t count[2][8] = {};
    uint8_t last[2][8][16] = {};
    uint32_t lastSize[2][8] = {};
};
RacerChannelLog& GetRacerChannelLog();
