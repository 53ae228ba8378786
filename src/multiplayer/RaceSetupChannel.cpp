/*
 * Converts race setup messages to and from their 48-byte image, sends them on the race channel and
 * applies received ones. A received image is decoded, its sender is looked up by the address
 * inside the payload, and the type then decides whether the sink, the race records or both change.
 * Guests learn about each other through the host, which passes their messages on with the address
 * untouched, so receivers credit the guest and not the host.
 */
#include "multiplayer/RaceSetupChannel.h"

#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetMessageChannel.h"

#include <algorithm>
#include <cstring>

namespace {

// The unsigned conversion gives the two's complement bits, low byte first: -2 becomes 0xFFFE and
// is stored as FE FF. Get16 reverses this.
void Put16(uint8_t* p, int16_t v)
{
    p[0] = uint8_t(uint16_t(v));
    p[1] = uint8_t(uint16_t(v) >> 8);
}

int16_t Get16(const uint8_t* p) { return int16_t(uint16_t(p[0] | p[1] << 8)); }

// Counts up to the first null, so it relies on the member list having no gaps.
int32_t MemberCount()
{
    int32_t n = 0;
    while (NetGetMemberAt(n) != nullptr)
        ++n;
    return n;
}

}  // namespace

void RaceSetupMessage::Encode(uint8_t out[kSize]) const
{
    // Bytes 6-7, 23, 28-33 and 42-43 are written by no line below and go out as zero.
    std::memset(out, 0, kSize);
    std::memcpy(out, address, sizeof address);
    out[8] = slot;
    out[9] = variant;
    Put16(out + 10, food);
    Put16(out + 12, coat);
    Put16(out + 14, riderId);
    Put16(out + 16, catId);
    Put16(out + 18, courseId);
    std::memcpy(out + 20, setVariants, sizeof setVariants);
    out[24] = retry;
    out[25] = computerCount;
    out[26] = computerSlots[0];
    out[27] = computerSlots[1];
    // Riders and cats are two separate arrays in the image: for i = 1 the rider is at byte 36 and
    // the cat at byte 40. Both entries are written whatever computerCount says.
    for (int32_t i = 0; i < kMaxComputers; ++i) {
        Put16(out + 34 + 2 * i, computerRiders[i]);
        Put16(out + 38 + 2 * i, computerCats[i]);
    }
    const uint32_t seed = uint32_t(sharedSeed);
    for (int32_t i = 0; i < 4; ++i)
        out[44 + i] = uint8_t(seed >> (8 * i));
}

bool RaceSetupMessage::Decode(const uint8_t* data, uint32_t size)
{
    // A longer payload is accepted and its bytes past 48 are ignored.
    if (data == nullptr || size < kSize)
        return false;
    *this = RaceSetupMessage{};
    std::memcpy(address, data, sizeof address);
    slot = data[8];
    variant = data[9];
    food = Get16(data + 10);
    coat = Get16(data + 12);
    riderId = Get16(data + 14);
    catId = Get16(data + 16);
    courseId = Get16(data + 18);
    std::memcpy(setVariants, data + 20, sizeof setVariants);
    retry = data[24];
    computerCount = data[25];
    computerSlots[0] = data[26];
    computerSlots[1] = data[27];
    for (int32_t i = 0; i < kMaxComputers; ++i) {
        computerRiders[i] = Get16(data + 34 + 2 * i);
        computerCats[i] = Get16(data + 38 + 2 * i);
    }
    sharedSeed =
        int32_t(uint32_t(data[44]) | uint32_t(data[45]) << 8 | uint32_t(data[46]) << 16 | uint32_t(data[47]) << 24);
    return true;
}

CNetMember* NetFindMemberByAddress(const uint8_t address[6])
{
    for (int32_t i = 0; CNetMember* member = NetGetMemberAt(i); ++i)
        if (std::memcmp(member->address, address, sizeof member->address) == 0)
            return member;
    return nullptr;
}

// The result points into the member's own sync state, so writes through it change that state and
// it lasts only as long as the state does.
CNetRaceSync* NetGetRaceSync(const CNetMember* member)
{
    return member != nullptr && member->sync != nullptr ? &member->sync->race : nullptr;
}

void NetClearRaceSync()
{
    for (int32_t i = 0; CNetMember* member = NetGetMemberAt(i); ++i)
        if (CNetRaceSync* sync = NetGetRaceSync(member))
            sync->Clear();
}

bool NetSendRaceSetup(const CNetMember* to, int32_t type, const RaceSetupMessage& message)
{
    CNetMessageChannel* channel = NetGetRaceChannel();
    if (channel == nullptr)
        return false;
    uint8_t image[RaceSetupMessage::kSize];
    message.Encode(image);
    return channel->Send(to, type, sizeof image, image);
}

void NetSendRaceSetupToGuests(int32_t type, const RaceSetupMessage& message)
{
    // Slot 0 is the host's and is skipped. The guest a relayed message came from is not, so it
    // gets its own message back. A failed send does not stop the loop.
    for (int32_t i = 0; i < MemberCount(); ++i)
        if (const CNetMember* member = NetGetMemberAt(i); member != nullptr && member->slot != 0)
            NetSendRaceSetup(member, type, message);
}

bool NetReceiveRaceSetup(int32_t type, const uint8_t* data, uint32_t size, const RaceSetupSink& sink)
{
    // Types 11 to 16 are contiguous, so this range check leaves only the two retry types for the
    // default case below.
    if (type < kRaceMsgGuestEntry || type > kRaceMsgRetry)
        return false;
    RaceSetupMessage message;
    if (!message.Decode(data, size))
        return false;
    CNetMember* sender = NetFindMemberByAddress(message.address);
    // An unknown sender does not end the handling: its entry still reaches the sink, with an empty
    // name, and the host still relays it.
    if (CNetRaceSync* record = NetGetRaceSync(sender))
        std::memcpy(record->payload, data, RaceSetupMessage::kSize);
    const bool host = NetIsMultiplayerHost();
    switch (type) {
    case kRaceMsgGuestEntry:
    case kRaceMsgHostEntry: {
        const char* name = sender != nullptr && sender->player != nullptr ? sender->player->name : "";
        if (sink.setEntry != nullptr) {
            sink.setEntry(sink.context, message, message.slot, message.riderId, message.catId, false, name);
            if (type == kRaceMsgHostEntry) {
                // The count comes from the payload and may be as high as 255; the clamp keeps the
                // index inside the two-element arrays, so a count of 5 yields two racers.
                const int32_t n = std::min<int32_t>(message.computerCount, RaceSetupMessage::kMaxComputers);
                for (int32_t i = 0; i < n; ++i)
                    sink.setEntry(sink.context, message, message.computerSlots[i], message.computerRiders[i],
                                  message.computerCats[i], true, "");
            }
        }
        if (type == kRaceMsgHostEntry && sink.setCourse != nullptr)
            sink.setCourse(sink.context, message);
        // Counted on the local member's record, not the sender's, so one number covers the entries
        // of all consoles. Repeated entries count again.
        if (CNetRaceSync* own = NetGetRaceSync(NetGetSelfMember()))
            ++own->entriesReceived;
        // Only the host relays, so a guest that receives the same type 11 does not send it on and
        // no loop arises.
        if (host && type == kRaceMsgGuestEntry)
            NetSendRaceSetupToGuests(kRaceMsgGuestEntry, message);
        return true;
    }
    case kRaceMsgGuestReady:
    case kRaceMsgReady:
        if (CNetRaceSync* record = NetGetRaceSync(sender))
            record->flags |= CNetRaceSync::kReady;
        if (host && type == kRaceMsgGuestReady)
            NetSendRaceSetupToGuests(kRaceMsgReady, message);
        return true;
    default:
        if (CNetRaceSync* record = NetGetRaceSync(sender)) {
            // One flag says that an answer came, the other what it was. A retry byte of 0 sets the
            // first and clears the second, so the latest answer replaces an earlier one.
            record->flags |= CNetRaceSync::kRetryChosen;
            record->flags = uint16_t(message.retry != 0 ? record->flags | CNetRaceSync::kRetryWanted
                                                        : record->flags & ~CNetRaceSync::kRetryWanted);
        }
        if (host && type == kRaceMsgGuestRetry)
            NetSendRaceSetupToGuests(kRaceMsgRetry, message);
        return true;
    }
}
