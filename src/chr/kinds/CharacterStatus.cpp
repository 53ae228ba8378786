/*
 * Fills a character's status record from its spawn parameters, one Init for each kind of
 * character. Begin stores the flags and the id, and the kind then looks up its param rows through
 * RowOf. A quest player also takes its party entry values and derives its stats from them, so the
 * rows and inputs have to be in place before the Update calls. Local and remote versions of quest
 * players and enemies share an InitAs and differ mainly in the flags they pass.
 */
#include "chr/kinds/CharacterStatus.h"

#include "chr/kinds/CharacterSpawnParams.h"
#include "gamedata/GameData.h"
#include "resource/CharacterRow.h"
#include "resource/ParamManager.h"
#include "village/rules/StatFormulas.h"

namespace {

CParamRowView RowOf(int32_t table, int32_t id)
{
    CParamManager* params = GetParamManager();
    // The sign is tested before the cast: an id of -1 would otherwise become key 4294967295.
    // Callers get an empty view instead and test it like a bool.
    if (params == nullptr || id < 0)
        return {};
    return params->GetRowView(table, uint32_t(id));
}

}  // namespace

const CPlayerProfile* MemberProfileOf(const CCharacterStatus& status)
{
    const CNetHandle* handle = nullptr;
    // The two remote kinds each declare their own netObject and share no base that has it, so the
    // handle is found by type. For other records it stays null and the result is null.
    if (const auto* village = dynamic_cast<const CRemoteVillagePlayerStatus*>(&status))
        handle = &village->netObject;
    else if (const auto* quest = dynamic_cast<const CRemoteQuestPlayerStatus*>(&status))
        handle = &quest->netObject;
    const CNetObject* object = handle != nullptr ? NetResolveHandle(*handle) : nullptr;
    const CGameData* data = GetGameData();
    // The index is checked for a negative value before it is cast to unsigned for the lookup.
    if (object == nullptr || !object->alive || object->playerIndex < 0 || data == nullptr)
        return nullptr;
    return data->GetPlayerAt(uint32_t(object->playerIndex));
}

void CCharacterStatus::SetCharacterRow(int32_t id) { row = RowOf(CCharacterRow::kTableKey, id); }

void CCharacterStatus::Begin(const CCharacterSpawnParams& params, uint16_t set, uint16_t clear)
{
    // Clearing comes after setting, so a bit in both masks ends up clear, and bits in neither mask
    // survive. A fresh local quest player goes from 0x0001 to 0x0047: 0x0046 is set and 0x0028
    // cleared.
    flags = uint16_t((flags | set) & ~clear);
    characterId = int16_t(params.characterId);
}

void CQuestPlayerStatus::SetJob(int32_t id)
{
    // The id is cut to a byte here, but the row lookup uses it whole. An id of -1 is stored as
    // 255, gets no row, and reads as -1 again through the int8_t cast in the stat calls.
    jobId = uint8_t(id);
    jobRow = RowOf(kJobTable, id);
}

namespace {

// A link of 0 gives -1.
int32_t ImportedIndex(const CParamRowView& row) { return CCharacterRow(row).GetImportedLink() - 1; }

}  // namespace

// The result is cached in attack. SetJob and SetAbnormalBase do not refresh it, so call this again
// after changing an input.
void CQuestPlayerStatus::UpdateAttack()
{
    attack = ComputeAttackStat(int8_t(jobId), jobRow, questPlayerRow, abnormalBase, level, alternativeAction != 0,
                               ImportedIndex(row));
}

void CQuestPlayerStatus::UpdateCombatStatA()
{
    combatStatA = ComputeCombatStatA(int8_t(jobId), jobRow, questPlayerRow, abnormalBase, level, alternativeAction != 0,
                                     ImportedIndex(row));
}

// Worked out afresh on each call and not stored, unlike the two stats above.
int32_t CQuestPlayerStatus::ComputeGaugeShare() const
{
    return ComputeCombatStatB(int8_t(jobId), jobRow, questPlayerRow, abnormalBase, level, alternativeAction != 0,
                              ImportedIndex(row));
}

bool CQuestPlayerStatus::InitAs(const CCharacterSpawnParams& params, uint16_t set, uint16_t clear, bool flagAsIs)
{
    Begin(params, set, clear);
    SetCharacterRow(params.characterId);
    // The key comes from the character row, so SetCharacterRow has to run first.
    questPlayerRow = RowOf(kQuestPlayerTable, row.S16(34));
    // Without a quest player row the stamina fields keep the values they had.
    if (questPlayerRow) {
        stamina = 1;
        maxStamina = 1;
    }
    SetAbnormalBase(params.partyEntryByte);
    SetJob(params.jobId);
    level = params.partyEntryValue;
    // A party flag of 2 stays 2 for a remote player and becomes 1 for a local one. The stat
    // formulas see the same thing either way, as they are passed only whether it is nonzero.
    alternativeAction = flagAsIs ? params.partyEntryFlag : uint8_t(params.partyEntryFlag != 0 ? 1 : 0);
    spawnEffect = params.spawnEffectFlag != 0 ? 1 : 0;
    UpdateAttack();
    UpdateCombatStatA();
    return true;
}

bool CQuestPlayerStatus::Init(const char*, CHeap*, const CCharacterSpawnParams& params)
{
    return InitAs(params, kStatusLocalPlayer | kStatusFriendly | kStatusCombatant, kStatusNetworkCopy | kStatusShown,
                  false);
}

bool CRemoteQuestPlayerStatus::Init(const char*, CHeap*, const CCharacterSpawnParams& params)
{
    // The spawn parameters name no network object, so Init can only reset the handle.
    netObject.Reset();
    return InitAs(params, kStatusFriendly | kStatusNetworkCopy | kStatusCombatant, kStatusLocalPlayer | kStatusShown,
                  true);
}

bool CVillagePlayerStatus::Init(const char*, CHeap*, const CCharacterSpawnParams& params)
{
    Begin(params, kStatusLocalPlayer | kStatusFriendly | kStatusShown, kStatusNetworkCopy | kStatusCombatant);
    headingAccumulator = 0.0f;
    SetCharacterRow(params.characterId);
    return true;
}

bool CRemoteVillagePlayerStatus::Init(const char*, CHeap*, const CCharacterSpawnParams& params)
{
    netObject.Reset();
    Begin(params, kStatusFriendly | kStatusNetworkCopy | kStatusShown, kStatusLocalPlayer | kStatusCombatant);
    SetCharacterRow(params.characterId);
    return true;
}

bool CVillagerStatus::Init(const char*, CHeap*, const CCharacterSpawnParams& params)
{
    Begin(params, kStatusFriendly | kStatusShown, kStatusLocalPlayer | kStatusNetworkCopy | kStatusCombatant);
    SetCharacterRow(params.characterId);
    viewTest = 0;
    for (int i = 0; i < 3; ++i)
        boxMin[i] = boxMax[i] = 0.0f;
    return true;
}

bool CEnemyStatus::InitAs(const CCharacterSpawnParams& params, uint16_t set, uint16_t clear)
{
    Begin(params, set, clear);
    // Enemies are keyed by character id in their own table. SetCharacterRow is not called, so the
    // base row is left as it was.
    enemyRow = RowOf(kEnemyTable, params.characterId);
    if (enemyRow) {
        stamina = maxStamina = enemyRow.S16(8);
        // The abnormal row is reached through the enemy row; a negative link there gives an empty
        // view.
        abnormalRow = RowOf(kAbnormalTable, enemyRow.S16(44));
    }
    return true;
}

bool CEnemyStatus::Init(const char*, CHeap*, const CCharacterSpawnParams& params)
{
    return InitAs(params, kStatusCombatant, kStatusLocalPlayer | kStatusFriendly | kStatusNetworkCopy | kStatusShown);
}

// The rows, the keys and the combatant flag stay, so the enemy can be used again without another
// Init.
void CEnemyStatus::Restore()
{
    flags = uint16_t(flags & ~(kStatusDrawn | kStatusShown | kStatusDisabled));
    stamina = maxStamina;
}

bool CRemoteEnemyStatus::Init(const char*, CHeap*, const CCharacterSpawnParams& params)
{
    netObject.Reset();
    return InitAs(params, kStatusNetworkCopy | kStatusCombatant, kStatusLocalPlayer | kStatusFriendly | kStatusShown);
}
