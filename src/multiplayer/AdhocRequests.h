#pragma once

#include <cstdint>

// Shared play's request bytes, gift pairing and party members in their
// least form: no party and no shared play, every request byte 0; the setters
// the screens call are recorded. Tests place members and raise requests
// through the local state.

// A member's race record: the last race-channel payload, its flags and the
// entries this console received (kept on the local member's record).
struct CNetRaceSync
{
    static constexpr uint32_t kPayloadSize = 48;
    static constexpr uint16_t kReady = 0x10, kRetryChosen = 0x20, kRetryWanted = 0x40;

    uint8_t state = 0;
    uint8_t payload[kPayloadSize] = {};
    uint16_t flags = 0;
    uint16_t entriesReceived = 0;

    void Clear() { *this = CNetRaceSync{}; }
};

// A member's synchronised player state: two busy bytes, the ready bytes of
// the party and session screens, the trading byte and a status word.
class CNetPlayerSync
{
public:
    static constexpr uint32_t kPartyReadyOffset = 108;
    static constexpr uint32_t kBusyOffsetA = 114;
    static constexpr uint32_t kBusyOffsetB = 115;
    static constexpr uint32_t kSessionReadyOffset = 116;
    static constexpr uint32_t kTradingOffset = 143;
    static constexpr uint32_t kStatusOffset = 216;
    // Status bit 3: ready for the transfer session.
    static constexpr uint16_t kTransferReadyBit = 0x8;

    uint8_t partyReady = 0;
    uint8_t busyA = 0;
    uint8_t busyB = 0;
    uint8_t sessionReady = 0;
    uint8_t trading = 0;
    uint16_t status = 0;  // bits 0-3 read by the village screens
    CNetRaceSync race;

    // The member's 52-byte member record as the party last told it, valid
    // once stored.
    static constexpr uint32_t kMemberRecordSize = 52;
    uint8_t memberRecord[kMemberRecordSize] = {};
    bool memberRecordValid = false;
    void SetMemberRecord(const uint8_t (&record)[kMemberRecordSize]);
};

// What a member tells the party about its player: the name and the flags
// the party screens read.
struct CNetPlayerRecord
{
    static constexpr uint32_t kNameCapacity = 32;
    // Activity kind 1's flag word.
    static constexpr uint32_t kListedBit = 0x10, kReadyBit = 0x100;

    char name[kNameCapacity] = {};
    uint8_t ready = 0;
    uint8_t group = 0;
    // Activity kind 0.
    uint8_t listed = 0;
    uint8_t activityReady = 0;
    uint32_t activityFlags = 0;
    uint8_t tradeReady = 0;
    // Asks the trade dialog for its waiting key help.
    uint8_t tradeKeyHelp = 0;
};

// A party found by a search: its advertised options by number (option 20
// the member count, 1025 the host's name text).
class CNetPartyInfo
{
public:
    static constexpr int32_t kMemberCountOption = 20, kHostNameOption = 1025;
    static constexpr int32_t kMaxOptions = 8;

    // Every option dropped; value is kept for the caller.
    void Init(int32_t value)
    {
        m_value = value;
        m_count = 0;
    }
    // False when the info is full.
    bool SetOption(int32_t option, intptr_t value);
    // 0 when absent.
    intptr_t GetOption(int32_t option) const;
    int32_t GetMemberCount() const { return static_cast<int32_t>(GetOption(kMemberCountOption)); }
    int32_t GetValue() const { return m_value; }

private:
    struct Option
    {
        int32_t id;
        intptr_t value;
    };
    Option m_options[kMaxOptions] = {};
    int32_t m_count = 0;
    int32_t m_value = 0;
};

// The party's trade: two offers of five entries (a count below 1 is empty).
struct CNetTradeRecord
{
    static constexpr int32_t kOfferSize = 5;
    struct Entry
    {
        int16_t category = 0;
        int16_t index = 0;
        int32_t count = 0;
    };
    Entry offers[2][kOfferSize] = {};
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
    CNetPlayerRecord* player = nullptr;  // null until known
    // What the session identifies the member by.
    uint8_t address[6] = {};
};

struct AdhocLocalState
{
    static constexpr int32_t kMaxMembers = 4, kMaxFoundParties = 16;

    CNetMember* host = nullptr;
    CNetMember* self = nullptr;
    // The party's other members (host and self need not repeat here); the
    // party exists while hasParty is set.
    CNetMember* members[kMaxMembers] = {};
    bool hasParty = false;
    // The current search's parties (counted while hasParty is set).
    CNetPartyInfo foundParties[kMaxFoundParties] = {};
    int32_t foundPartyCount = 0;
    CNetTradeRecord* trade = nullptr;  // null outside a trade
    bool multiplayerActive = false;
    bool canPostSharedPlayNotice = false;
    bool countdownPending = false;
    uint8_t exchangeRequested = 0;
    uint8_t transferRequested = 0;
    uint8_t giftRequested = 0;
    uint8_t giftPartnerLocked = 0;
    int32_t giftPartnerSlot = -1;
    // The member slot the running gift sequence gives to, -1 none.
    int32_t giftSequencePartner = -1;
    int32_t giftRole = 0;
    int32_t giftParameter = 0;
    int32_t lobbyRequest = 0;
    int32_t lobbyHost = 0;
    int32_t leaveRequest = 0;
    int32_t transferParameter = 0;
    // The quest field the party goes to together and its quest.
    int32_t exchangeField = 0;
    int32_t exchangeQuest = -1;
    int32_t sessionQuestId = -1;  // the quest the host announced, -1 none
    bool latches[4] = {};
    // The lobby's flags around a map change.
    bool mapReady = false;
    bool worldFrozen = false;
    uint8_t mapEntered = 0;
    // The exchange's flags around a quest field.
    bool questReady = false;
    uint8_t questEntered = 0;
};

// The local state; tests reset it with `= {}`.
AdhocLocalState& AdhocLocal();

CNetMember* NetGetHostMember();
CNetMember* NetGetSelfMember();
CNetMember* NetGetMemberBySlot(int32_t slot);
// Members of the current party (host, self and the others, each once); 0
// without a party.
int32_t NetGetMemberCount();
// Parties the current search found; 0 without a party object.
int32_t NetGetFoundPartyCount();
// Non-zero with info filled when found party n exists.
int32_t NetGetFoundParty(CNetPartyInfo* info, int32_t n);
// The party's trade record; null outside a trade.
CNetTradeRecord* NetGetTradeRecord();
// True in a session when the local member is not the host; false without
// a session or a local member.
bool NetIsMultiplayerGuest();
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
// The member slot of the running gift sequence's partner, -1 without one.
int32_t GetAdhocGiftSequencePartner();
void SetAdhocGiftPartnerSlot(int32_t slot);
void SetAdhocGiftRequest(int32_t request, int32_t parameter, int32_t role);
void SetAdhocLobbyRequest(int32_t request, int32_t host);
void SetAdhocLeaveRequest(int32_t request);
void SetAdhocTransferRequest(int32_t request, int32_t parameter);
void SetAdhocExchangeRequest(int32_t request, int32_t field, int32_t questId);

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
