#pragma once

#include "multiplayer/NetHandle.h"
#include "resource/ParamRowView.h"

#include <cstdint>

class CHeap;
class CPlayerProfile;
struct CPeerCharacterRecord;
struct CCharacterSpawnParams;

// Status flags of CCharacterStatus::flags.
constexpr uint16_t kStatusMatrixFromRecord = 0x0001;
constexpr uint16_t kStatusLocalPlayer = 0x0002;
constexpr uint16_t kStatusFriendly = 0x0004;
constexpr uint16_t kStatusNetworkCopy = 0x0008;
constexpr uint16_t kStatusDrawn = 0x0010;
constexpr uint16_t kStatusShown = 0x0020;
constexpr uint16_t kStatusCombatant = 0x0040;
constexpr uint16_t kStatusDisabled = 0x0080;
constexpr uint16_t kStatusHeldByScript = 0x0100;
constexpr uint16_t kStatusRacer = 0x0200;
constexpr uint16_t kStatusRider = 0x0400;
constexpr uint16_t kStatusPig = 0x0800;
constexpr uint16_t kStatusMapPart6 = 0x2000;
constexpr uint16_t kStatusBusyA = 0x4000;
constexpr uint16_t kStatusBusyB = 0x8000;
constexpr uint16_t kStatusAnyRacer = kStatusRacer | kStatusRider | kStatusPig;

// The view flag the quest field's stage camera sets on a character it has on
// stage (a party character is drawn only then).
constexpr int32_t kViewFlagOnStage = 0x800;

constexpr uint16_t kStatus2AlternateDraw = 0x0001;
constexpr uint16_t kStatus2Costume = 0x0002;
constexpr uint16_t kStatus2Notice = 0x0004;

// A character's live state, owned by its loader.
class CCharacterStatus
{
public:
    virtual ~CCharacterStatus() = default;
    virtual bool Init(const char* name, CHeap* heap, const CCharacterSpawnParams& params) = 0;
    virtual void Release() {}
    // The Character.param row of id; none for -1 or an absent id.
    virtual void SetCharacterRow(int32_t id);

    bool HasFlags(uint16_t bits) const { return (flags & bits) == bits; }
    bool HasAnyFlag(uint16_t bits) const { return (flags & bits) != 0; }
    bool IsRacer() const { return HasAnyFlag(kStatusAnyRacer); }

    CParamRowView row;
    float position[3] = {0.0f, 0.0f, 0.0f};
    float rotation[3] = {0.0f, 0.0f, 0.0f};
    float scale[3] = {1.0f, 1.0f, 1.0f};
    float uniformScale = 1.0f;
    float spawnHeading = 0.0f;
    float stageEdgeOffset = 0.0f;
    int32_t stamina = 100;
    int32_t maxStamina = 100;
    float modelHeight = 0.0f;
    int32_t heldItemId = -1;
    uint16_t flags = kStatusMatrixFromRecord;
    uint16_t flags2 = 0;
    int16_t characterId = -1;
    uint8_t updateClass = 0;
    uint8_t farFlag = 0;
    int32_t targetWord = -1;
    int32_t aiCounter = 0;
    // Added to the field's talk reach; an event's place-cat task sets it.
    float interactionRadius = 0.0f;

protected:
    // The flags a kind's Init sets and clears, and the character id.
    void Begin(const CCharacterSpawnParams& params, uint16_t set, uint16_t clear);
};

// The stage-view block the quest field's stage camera writes.
class CCharacterStatusCommon : public CCharacterStatus
{
public:
    static constexpr float kLowest = -3.4028235e38f;

    // The combat row (QuestPlayerParam or EnemyParam); none for the others.
    virtual CParamRowView GetCombatRow() const { return {}; }

    float stagePosition = 0.0f;
    float stageBounds[2] = {0.0f, 0.0f};
    float stageNodes[2] = {kLowest, kLowest};
    float stageUnused[4] = {kLowest, kLowest, kLowest, kLowest};
    int32_t viewFlags = 0;
};

class CCharacterResource : public CCharacterStatusCommon
{};

class CQuestPlayerStatus : public CCharacterResource
{
public:
    static constexpr int32_t kQuestPlayerTable = 5;
    static constexpr int32_t kJobTable = 82;
    static constexpr int32_t kDefaultJobRow = 12;

    bool Init(const char* name, CHeap* heap, const CCharacterSpawnParams& params) override;
    CParamRowView GetCombatRow() const override { return questPlayerRow; }
    void SetAbnormalBase(int32_t id) { abnormalBase = id; }
    void SetJob(int32_t id);
    // The stats from the job, the rows, the abnormal base, the level, the
    // alternative-action flag and the imported cat.
    void UpdateAttack();
    void UpdateCombatStatA();
    // The cat's share of the party's quest gauge maximum.
    int32_t ComputeGaugeShare() const;

    CParamRowView questPlayerRow;
    CParamRowView jobRow;
    int16_t partySlot = -1;
    int16_t networkIndex = 0;
    int32_t abnormalBase = -1;
    uint8_t jobId = 255;
    uint8_t alternativeAction = 0;
    uint8_t spawnEffect = 0;
    uint8_t unusedByte = 0;
    int32_t level = 0;
    int32_t attack = 0;
    int32_t combatStatA = 0;

protected:
    bool InitAs(const CCharacterSpawnParams& params, uint16_t set, uint16_t clear, bool flagAsIs);
};

class CRemoteQuestPlayerStatus final : public CQuestPlayerStatus
{
public:
    bool Init(const char* name, CHeap* heap, const CCharacterSpawnParams& params) override;
    CNetHandle netObject;
};

class CVillagePlayerStatus final : public CCharacterResource
{
public:
    bool Init(const char* name, CHeap* heap, const CCharacterSpawnParams& params) override;
    float headingAccumulator = 0.0f;
};

class CRemoteVillagePlayerStatus final : public CCharacterResource
{
public:
    bool Init(const char* name, CHeap* heap, const CCharacterSpawnParams& params) override;
    // The peer record of the player it stands for; null until the session
    // (or a test) gives one.
    CPeerCharacterRecord* GetSyncRecord() const { return syncRecord; }
    CPeerCharacterRecord* syncRecord = nullptr;
    CNetHandle netObject;
};

class CVillagerStatus final : public CCharacterResource
{
public:
    bool Init(const char* name, CHeap* heap, const CCharacterSpawnParams& params) override;
    int32_t mapPartValue = 0;
    uint8_t viewTest = 0;
    float boxMin[3] = {0.0f, 0.0f, 0.0f};
    float boxMax[3] = {0.0f, 0.0f, 0.0f};
};

class CEnemyStatus : public CCharacterStatusCommon
{
public:
    static constexpr int32_t kEnemyTable = 3;
    static constexpr int32_t kAbnormalTable = 65;

    bool Init(const char* name, CHeap* heap, const CCharacterSpawnParams& params) override;
    CParamRowView GetCombatRow() const override { return enemyRow; }
    // Flags 0x10, 0x20 and 0x80 cleared, stamina back to the maximum.
    void Restore();

    CParamRowView enemyRow;
    CParamRowView abnormalRow;
    // The arrangement part's two keys: its group (type data word 1) and the
    // enemy's own key (word 2, then the arrangement point id), by which the
    // quest scripts name the roster cats and the spots find their carrier.
    int32_t groupKey = -1;
    int32_t key = -1;
    uint8_t networkIndex = 0;

protected:
    bool InitAs(const CCharacterSpawnParams& params, uint16_t set, uint16_t clear);
};

class CRemoteEnemyStatus final : public CEnemyStatus
{
public:
    bool Init(const char* name, CHeap* heap, const CCharacterSpawnParams& params) override;
    CNetHandle netObject;
};

// The profile of the session member a remote player's copy stands for
// (its network object's player index); null for another record, a gone
// object or no such profile.
const CPlayerProfile* MemberProfileOf(const CCharacterStatus& status);
