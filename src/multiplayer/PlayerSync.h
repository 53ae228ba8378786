#pragma once

#include <cstdint>

// One carry or lift of a remote player as its machine reports it: the
// network writes the request, the local replay writes the progress.
struct CPeerHoldGroup
{
    int16_t targetId = -1;  // the character id of what is taken
    uint8_t request = 0;
    uint8_t progress = 0;
    int32_t areaId = 0;
    float position[3] = {};  // of the held or carried character
    float heading = 0.0f;
    uint8_t state = 255;  // the held or carried character's state; 255 none
};

// The record kept per remote player of a session, filled between frames
// from received messages. Carry requests: 0 none, 1 take, 3 grab, 4 release,
// 6 drop; progress 0 none, 2 taken, 3 grabbed, 4 release pending, 5
// released. Lift requests: 8 and 10 take, 11 release, 13 drop; progress 7
// none, 9 taken, 10 grabbed, 12 release pending.
struct CPeerCharacterRecord
{
    CPeerCharacterRecord() { lift.request = lift.progress = 7; }

    // Set by a position message (character channel type 0).
    uint8_t valid = 0;
    float position[3] = {};
    float heading = 0.0f;
    uint32_t wordA = 0;
    uint32_t wordB = 0;
    // A value message (type 1) of this frame.
    uint8_t valueArrived = 0;
    int32_t value = 0;
    CPeerHoldGroup carry;
    CPeerHoldGroup lift;
    // The costume state (type 15).
    uint8_t costume = 0;

    // The one-frame fields.
    void ClearEvents() { valueArrived = 0; }
};

// Character channel message types.
constexpr uint8_t kCharacterPosition = 0;
constexpr uint8_t kCharacterValue = 1;
constexpr uint8_t kCharacterCostume = 15;
constexpr uint32_t kCharacterPositionSize = 24;

// A received character-channel message into the sender's record: the
// 24-byte position (floats x, y, z, heading, words A and B, little-endian),
// the 4-byte value, the 1-byte costume state. False, the record unchanged,
// for another type or a message of another size.
bool ReceiveCharacterMessage(CPeerCharacterRecord& record, uint8_t type, const uint8_t* data, uint32_t size);

// The session's character channel: the least session has none, so nothing
// is sent. A test installs one to see
// what would have gone to every member (the count and last message of each
// type).
class CNetCharacterChannel
{
public:
    static constexpr uint32_t kTypes = 16;

    void Send(uint8_t type, const void* data, uint32_t size);
    uint32_t GetSendCount(uint8_t type) const { return type < kTypes ? m_counts[type] : 0; }
    // The last message of that type (at most 24 bytes).
    const uint8_t* GetLast(uint8_t type) const { return type < kTypes ? m_last[type] : nullptr; }

private:
    uint32_t m_counts[kTypes] = {};
    uint8_t m_last[kTypes][kCharacterPositionSize] = {};
};

CNetCharacterChannel* NetGetCharacterChannel();
void NetSetCharacterChannel(CNetCharacterChannel* channel);

// The session's sync frames: the send interval (0.2 s) and the apply
// interval (0.1 s) each elapse in the frame whose time reaches them. The
// session's update advances them; without a session neither elapses.
constexpr float kNetSendInterval = 0.2f;
constexpr float kNetApplyInterval = 0.1f;
bool NetIsSendFrame();
bool NetIsApplyFrame();
float NetGetSendInterval();
float NetGetApplyInterval();
void NetAdvanceSyncFrames(float dt);
// Test hook: this frame's answers as given (the next advance recomputes).
void NetSetSyncFrames(bool send, bool apply);

// Player-sync message kinds: carrying 2 to 6, lifting 7 to 11.
enum EPlayerSyncMessage : uint8_t {
    kSyncCarryPickUp = 2,
    kSyncCarryGrab = 3,
    kSyncCarryPutDown = 4,
    kSyncCarryReleased = 5,
    kSyncCarriedState = 6,
    kSyncLiftPickUp = 7,
    kSyncLiftGrab = 8,
    kSyncLiftRelease = 9,
    kSyncLiftDrop = 10,
    kSyncHeldState = 11,
};

// The session's player-sync channel: the least session has none, so every
// message is skipped and no remote
// player is replayed. A test installs one to replay a record it fills and
// to see what would have been sent (the last message of each kind).
class CPlayerSync
{
public:
    static constexpr uint32_t kKinds = 12;

    void Send(uint8_t kind, const void* data, uint32_t size);
    uint32_t GetSendCount(uint8_t kind) const { return kind < kKinds ? m_counts[kind] : 0; }
    uint32_t GetTotalSendCount() const;
    // The payload of the last message of that kind (at most 20 bytes).
    const uint8_t* GetLast(uint8_t kind) const { return kind < kKinds ? m_last[kind] : nullptr; }

private:
    uint32_t m_counts[kKinds] = {};
    uint8_t m_last[kKinds][20] = {};
};

// Null (the least session has none) unless installed.
CPlayerSync* NetGetPlayerSync();
void NetSetPlayerSync(CPlayerSync* sync);
