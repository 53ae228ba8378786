#pragma once

#include <cstddef>
#include <cstdint>

class CNetMember;

// Local types of the race channel (type base 800).
constexpr int32_t kRaceMsgGuestEntry = 11;
constexpr int32_t kRaceMsgHostEntry = 12;
constexpr int32_t kRaceMsgGuestReady = 13;
constexpr int32_t kRaceMsgReady = 14;
constexpr int32_t kRaceMsgGuestRetry = 15;
constexpr int32_t kRaceMsgRetry = 16;

// The payload of every race-channel message: one console's entry (11, 12;
// 12 adds the course, the computer racers and the shared seed) or only the
// sender's address (13-16; 15 and 16 carry the retry wish in byte 24).
// Travels as a little-endian image of exactly these 48 bytes.
struct RaceSetupMessage
{
    static constexpr uint32_t kSize = 48;
    static constexpr int32_t kMaxComputers = 2;
    static constexpr int32_t kMaxSets = 3;

    uint8_t address[6] = {};
    uint8_t zero6[2] = {};
    uint8_t slot = 0;
    uint8_t variant = 0;
    int16_t food = 0;
    int16_t coat = 0;
    int16_t riderId = 0;
    int16_t catId = 0;
    int16_t courseId = 0;
    uint8_t setVariants[kMaxSets] = {};
    uint8_t zero23 = 0;
    uint8_t retry = 0;
    uint8_t computerCount = 0;
    uint8_t computerSlots[kMaxComputers] = {};
    uint8_t zero28[2] = {};
    int16_t zero30[2] = {};
    int16_t computerRiders[kMaxComputers] = {};
    int16_t computerCats[kMaxComputers] = {};
    uint8_t zero42[2] = {};
    int32_t sharedSeed = 0;

    void Encode(uint8_t out[kSize]) const;
    // False for a null or short payload, which leaves the message as it was.
    bool Decode(const uint8_t* data, uint32_t size);
};
static_assert(sizeof(RaceSetupMessage) == RaceSetupMessage::kSize);
static_assert(offsetof(RaceSetupMessage, slot) == 8 && offsetof(RaceSetupMessage, courseId) == 18);
static_assert(offsetof(RaceSetupMessage, retry) == 24 && offsetof(RaceSetupMessage, computerRiders) == 34);
static_assert(offsetof(RaceSetupMessage, sharedSeed) == 44);

// Where a received entry or course goes: the race hands its own.
struct RaceSetupSink
{
    void* context = nullptr;
    // An entry of a console (name: the sender member's, "" unknown) or,
    // with computer set, a computer racer of the host's list.
    void (*setEntry)(void* context, const RaceSetupMessage& message, int32_t slot, int16_t riderId, int16_t catId,
                     bool computer, const char* name) = nullptr;
    void (*setCourse)(void* context, const RaceSetupMessage& message) = nullptr;
};

// The member whose address this is; null when none.
CNetMember* NetFindMemberByAddress(const uint8_t address[6]);
// The local member's race record; null without one or its state.
struct CNetRaceSync;
CNetRaceSync* NetGetRaceSync(const CNetMember* member);
// Every member's race record cleared.
void NetClearRaceSync();

// Sends a message on the race channel to one member (null: every member);
// false without the channel.
bool NetSendRaceSetup(const CNetMember* to, int32_t type, const RaceSetupMessage& message);
// The same message to every member but the host.
void NetSendRaceSetupToGuests(int32_t type, const RaceSetupMessage& message);

// A received race-channel message: stores entries and the course through
// the sink, counts the entries on the local member's record, sets the ready
// and retry flags of the member the payload names and, on the host, passes
// 11 on as 11, 13 as 14 and 15 as 16 to the guests. False for another type
// or a short payload.
bool NetReceiveRaceSetup(int32_t type, const uint8_t* data, uint32_t size, const RaceSetupSink& sink);
