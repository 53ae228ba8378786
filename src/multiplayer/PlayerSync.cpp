/*
 * Decodes received character messages into a remote player's record, paces network work with two
 * independent timers and keeps the installed channel objects. NetAdvanceSyncFrames computes the
 * send and apply answers, which then hold until the next advance or override. Both Send methods
 * only count a message and keep its payload for inspection. The installed channels are borrowed
 * pointers: replacing one frees nothing.
 */
#include "multiplayer/PlayerSync.h"

#include "foundation/util/LittleEndian.h"
#include "multiplayer/NetSession.h"

#include <cstring>

namespace {

CPlayerSync* g_playerSync = nullptr;
CNetCharacterChannel* g_characterChannel = nullptr;

struct SyncFrames
{
    float sendElapsed = 0.0f;
    float applyElapsed = 0.0f;
    bool send = false;
    bool apply = false;
};
SyncFrames g_frames;

// Assembles the bits from little-endian bytes, then copies them into the float, since reading the
// integer through a float pointer would break the aliasing rules.
float LoadF32(const uint8_t* p)
{
    const uint32_t bits = LoadLe32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Whether this frame's time reached the interval; the remainder carries on.
bool Elapse(float* elapsed, float dt, float interval)
{
    *elapsed += dt;
    if (*elapsed < interval)
        return false;
    *elapsed -= interval;
    // Time beyond a second whole interval is dropped, so a long frame causes one elapse and no
    // burst afterwards. From zero with an interval of 0.2, a dt of 0.25 carries about 0.05 over,
    // while 0.5 leaves 0.3 and resets to 0.
    if (*elapsed >= interval)
        *elapsed = 0.0f;
    return true;
}

}  // namespace

bool ReceiveCharacterMessage(CPeerCharacterRecord& record, uint8_t type, const uint8_t* data, uint32_t size)
{
    if (data == nullptr)
        return false;
    switch (type) {
    case kCharacterPosition:
        // The exact size is checked before the first write, which bounds the reads and keeps a
        // rejected message from half filling the record.
        if (size != kCharacterPositionSize)
            return false;
        for (int i = 0; i < 3; ++i)
            record.position[i] = LoadF32(data + 4 * i);
        record.heading = LoadF32(data + 12);
        record.wordA = LoadLe32(data + 16);
        record.wordB = LoadLe32(data + 20);
        record.valid = 1;
        return true;
    case kCharacterValue:
        if (size != 4)
            return false;
        record.value = static_cast<int32_t>(LoadLe32(data));
        // Marks an arrival even when the value equals the previous one; it stays set until
        // ClearEvents.
        record.valueArrived = 1;
        return true;
    case kCharacterCostume:
        if (size != 1)
            return false;
        record.costume = data[0] != 0 ? 1 : 0;
        return true;
    default:
        return false;
    }
}

void CNetCharacterChannel::Send(uint8_t type, const void* data, uint32_t size)
{
    if (type >= kTypes)
        return;
    ++m_counts[type];
    // Cleared first so that a short message does not show the tail of a longer earlier one.
    std::memset(m_last[type], 0, sizeof m_last[type]);
    if (data != nullptr)
        std::memcpy(m_last[type], data, size < sizeof m_last[type] ? size : sizeof m_last[type]);
}

CNetCharacterChannel* NetGetCharacterChannel() { return g_characterChannel; }

void NetSetCharacterChannel(CNetCharacterChannel* channel) { g_characterChannel = channel; }

// The session test masks a flag still set from before the session was destroyed.
bool NetIsSendFrame() { return g_netSession != nullptr && g_frames.send; }

bool NetIsApplyFrame() { return g_netSession != nullptr && g_frames.apply; }

float NetGetSendInterval() { return kNetSendInterval; }

float NetGetApplyInterval() { return kNetApplyInterval; }

void NetAdvanceSyncFrames(float dt)
{
    g_frames.send = Elapse(&g_frames.sendElapsed, dt, kNetSendInterval);
    g_frames.apply = Elapse(&g_frames.applyElapsed, dt, kNetApplyInterval);
}

void NetSetSyncFrames(bool send, bool apply)
{
    g_frames.send = send;
    g_frames.apply = apply;
}

void CPlayerSync::Send(uint8_t kind, const void* data, uint32_t size)
{
    if (kind >= kKinds)
        return;
    ++m_counts[kind];
    std::memset(m_last[kind], 0, sizeof m_last[kind]);
    if (data != nullptr)
        std::memcpy(m_last[kind], data, size < sizeof m_last[kind] ? size : sizeof m_last[kind]);
}

uint32_t CPlayerSync::GetTotalSendCount() const
{
    uint32_t total = 0;
    for (uint32_t count : m_counts)
        total += count;
    return total;
}

CPlayerSync* NetGetPlayerSync() { return g_playerSync; }

void NetSetPlayerSync(CPlayerSync* sync) { g_playerSync = sync; }
