/*
 * Keeps four racer records and a log of outgoing racer messages in static storage. While
 * IsMultiplayerActive is false, lookups give null and sends are ignored. Consuming a record clears
 * its flags but leaves its values.
 */
#include "multiplayer/RacerSync.h"

#include "multiplayer/NetSession.h"

#include <cstring>

namespace {

CRacerSyncRecord s_records[4];
RacerChannelLog s_log;

}  // namespace

CRacerSyncRecord* FindRacerSyncRecord(int32_t playerNumber)
{
    if (!IsMultiplayerActive() || playerNumber < 0 || playerNumber >= 4)
        return nullptr;
    return &s_records[playerNumber];
}

void ConsumeRacerSyncRecord(int32_t playerNumber)
{
    if (playerNumber >= 0 && playerNumber < 4)
        s_records[playerNumber].flags = 0;
}

void ResetRacerSyncRecords()
{
    for (CRacerSyncRecord& record : s_records)
        record = {};
}

void NetSendOnChannel(ERacerChannel channel, uint8_t type, const void* data, uint32_t size)
{
    if (!IsMultiplayerActive() || channel > kChannelCharacterEvent || type >= 8)
        return;
    ++s_log.count[channel][type];
    // The payload is cut to 16 bytes but the full size is logged: a 20-byte message keeps 16 and
    // records 20.
    const uint32_t kept = size < 16 ? size : 16;
    std::memcpy(s_log.last[channel][type], data, kept);
    s_log.lastSize[channel][type] = size;
}

RacerChannelLog& GetRacerChannelLog() { return s_log; }
