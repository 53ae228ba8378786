#pragma once

#include <cstdint>

// Stands in for shared play's request bytes, gift pairing and party members
// until multiplayer is built: no party and no shared play, every request
// byte 0; the setters the screens call are recorded. Tests place members
// and raise requests through the stand-in state.

// A member's synchronised player state: two busy bytes and a status word.
class CNetPlayerSync
{
public:
    static constexpr uint32_t kBusyOffsetA = 114;
    static constexpr uint32_t kBusyOffsetB = 115;
    static constexpr uint32_t kStatusOffset = 216;

    uint8_t busyA = 0;
    uint8_t busyB = 0;
    uint16_t status = 0;  // bits 0-3 read by the village screens
};

class CNetMember
{
public:
    // Bytes of the member record: set while the member has announced a quest
    // (cleared by announcing none), and once its party entries arrived.
    static constexpr uint32_t kQuestAnnouncedOffset = 6;
    static constexpr uint32_t kPartySentOffset = 7;

    int32_t slot = 0;  // 0 is the host
    bool connected = false;
    CNetPlayerSync* sync = nullptr;  // null: no synchronised state yet
    uint8_t questAnnounced = 0;
    uint8_t partySent = 0;
};

struct AdhocStandInState
{
    CNetMember* host = nullptr;
    CNetMember* self = nullptr;
    bool multiplayerActive = false;
    bool canPostSharedPlayNotice = false;
    bool countdownPending = false;
    uint8_t exchangeRequested = 0;
    uint8_t transferRequested = 0;
    uint8_t giftRequested = 0;
    uint8_t giftPartnerLocked = 0;
    int32_t giftPartnerSlot = -1;
    int32_t giftRole = 0;
    int32_t giftParameter = 0;
    int32_t lobbyRequest = 0;
    int32_t lobbyHost = 0;
    int32_t leaveRequest = 0;
    int32_t transferParameter = 0;
    int32_t sessionQuestId = -1;  // the quest the host announced, -1 none
    int32_t memberCount = 1;      // consoles in the session; 1 playing alone
    bool latches[4] = {};
    // The lobby's flags around a map change.
    bool mapReady = false;
    bool worldFrozen = false;
    uint8_t mapEntered = 0;
    // The exchange's flags around a quest field.
    bool questReady = false;
    uint8_t questEntered = 0;
};

// The stand-in's state; tests reset it with `= {}`.
AdhocStandInState& AdhocStandIn();

CNetMember* NetGetHostMember();
CNetMember* NetGetSelfMember();
CNetMember* NetGetMemberBySlot(int32_t slot);
// True in a session when the local member is not the host; false without
// a session or a local member.
bool NetIsMultiplayerGuest();
// The consoles playing together; 1 without shared play.
int32_t NetGetMemberCount();
// The quest id the session's host announced, -1 when none.
int32_t GetSessionQuestId();
// True while shared play holds a pending countdown entry.
bool NetPlayStateHasCountdown();
bool CanPostSharedPlayNotice();

bool IsAdhocExchangeRequested();
bool IsAdhocTransferRequested();
bool IsAdhocGiftRequested();
bool IsAdhocGiftPartnerLocked();
int32_t GetAdhocGiftRole();
int32_t GetAdhocGiftPartnerSlot();
void SetAdhocGiftPartnerSlot(int32_t slot);
void SetAdhocGiftRequest(int32_t request, int32_t parameter, int32_t role);
void SetAdhocLobbyRequest(int32_t request, int32_t host);
void SetAdhocLeaveRequest(int32_t request);
void SetAdhocTransferRequest(int32_t request, int32_t parameter);

// The lobby's map-ready and world-freeze flags, read by the map area during ad
// hoc play; it reports entering the map (traced).
bool IsAdhocMapReady();
bool IsAdhocWorldFrozen();
void SetAdhocMapEntered(uint8_t entered);
// The exchange's quest-ready flag, read by the quest field during ad hoc
// play; it reports entering the quest field (traced).
bool IsAdhocQuestReady();
void SetAdhocQuestEntered(uint8_t entered);

// The four remembered booleans of the host-state notices; they outlive the
// screens that read them.
bool HostStateLatchA();
void SetHostStateLatchA(bool on);
bool HostStateLatchB();
void SetHostStateLatchB(bool on);
bool GiftLockLatchA();
void SetGiftLockLatchA(bool on);
bool GiftLockLatchB();
void SetGiftLockLatchB(bool on);
