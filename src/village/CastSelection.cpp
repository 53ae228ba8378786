/*
 * Casts a scene's roles from the rows of its cast files, which are merged into one sorted list
 * that is walked twice. The first walk casts provisionally, to learn which role groups can be
 * completed; the second casts for good, passing over incomplete groups and maps that reached their
 * goal. Both ask EvaluateCastConditions for a cat. It reads the cast list and player flag that
 * earlier roles left in the activity list, so the sort order decides who gets first choice, and
 * that state must be reset before each walk.
 */
#include "village/CastSelection.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/system/SystemCallbacks.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRoster.h"
#include "resource/CharacterRow.h"
#include "resource/ParamFile.h"
#include "resource/ParamFileBank.h"
#include "village/CastConditions.h"
#include "gamedata/cats/CastRoleTable.h"
#include "village/ResidentActivityList.h"

#include <algorithm>

namespace {

// Applies to the player's own record only; cats take their mood from ResolveRowEmotion.
constexpr int32_t kPlayerMood = 200;
constexpr int32_t kDaysInFilterCycle = 5;
constexpr int32_t kNoGroup = -1;
constexpr uint8_t kNeverFilledKey2[] = {2, 3};
constexpr int32_t kImportLinkLast = 5;

CVillageData* CurrentVillage()
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetCurrentVillage() : nullptr;
}

// A cat linked to an imported cat plays only through links 1..5 whose cat
// holds data.
bool ImportLinkAllows(const CCharacterRow& row)
{
    // Link 0 means no tie and passes at once; a link of 6 or more fails before GetImportedCat is
    // called.
    const int32_t link = row.GetImportedLink();
    return link == 0 || (link <= kImportLinkLast && row.GetImportedCat() != nullptr);
}

void CollectCandidates(const CResidentActivityList& list, CCatRoster& roster, CCastCandidates& candidates)
{
    // Only negative ids are refused, so record 0, the player's own, can be a candidate. The test
    // against the cast list keeps one cat from getting two roles in the same walk.
    for (uint32_t i = 0; i < roster.GetUsedCount(); ++i) {
        CCatRecord* record = roster.GetByIndex(static_cast<int32_t>(i));
        if (record == nullptr || record->GetId() < 0 || record->GetRequestByte() != 0 ||
            list.m_castList.Contains(record->GetId()))
            continue;
        // Once a role has gone to the player, a record at spot 0 no longer qualifies for the roles
        // that follow.
        if (record->GetSpot() == 0 && list.m_roleWentToPlayer != 0)
            continue;
        if (!ImportLinkAllows(CandidateRow(*record)))
            continue;
        if (!candidates.Push(record))
            return;
    }
}

// A role keeps just its slot, row id and sort keys, so the row is looked up again by id, not by
// its index in the file. Callers have to test IsValid().
CParamRowView RowView(const CCastRoleList::Role& role)
{
    CParamFileBank* bank = GetParamFileBank();
    return bank != nullptr ? bank->GetRowView(role.slot, static_cast<uint32_t>(role.rowId)) : CParamRowView{};
}

// Spot 3012 gives map 3; the division drops the point, 12.
int32_t MapOfSpot(int32_t spot) { return spot / 1000; }

// The scene kind's bank slots in the order their roles are added; 0 slots
// for an unknown kind.
uint32_t SlotsOfKind(int32_t kind, int32_t (&slots)[2])
{
    // For kind 0 the order matters: roles of slot 0 are inserted first and so stay ahead of slot
    // 2's roles with equal keys.
    switch (kind) {
    case 0:
        slots[0] = 0;
        slots[1] = 2;
        return 2;
    case 1:
        slots[0] = 7;
        return 1;
    case 2:
        slots[0] = 8;
        return 1;
    case 3:
        slots[0] = 9;
        return 1;
    case 4:
        slots[0] = 10;
        return 1;
    default:
        return 0;
    }
}

// Makes the cats and the player available again. The role group table is a separate object and
// keeps what it has gathered.
void ResetSelection(CResidentActivityList& list)
{
    CResidentActivityList::RebuildCastList(list.m_castList);
    list.m_roleWentToPlayer = 0;
}

// Writes straight into record 0 and adds no entry to the cast list, unlike the casting of a cat.
void CastPlayer(CCatRoster& roster, const CCastRoleList::Role& role, const CParamRowView& row)
{
    CCatRecord* own = roster.FindById(0);
    if (own == nullptr)
        return;
    const int32_t spot = row.S32(cast_row::kSpot);
    own->SetLocation(MapOfSpot(spot), spot, false);
    own->SetCastRowId(role.rowId);
    own->SetMood(kPlayerMood);
    own->SetCastFileSlot(role.slot);
    own->SetCastToday(true);
}

}  // namespace

// With a null heap or a failed allocation m_roles stays null: Insert then refuses each role,
// Count() stays 0 and both walks of SelectCast have nothing to do.
CCastRoleList::CCastRoleList(CHeap* heap)
    : m_roles(static_cast<Role*>(heap != nullptr ? AllocFromHeap(sizeof(Role) * kCapacity, heap) : nullptr))
{
}

CCastRoleList::~CCastRoleList() { FreeToOwnerHeap(m_roles); }

bool CCastRoleList::Insert(const Role& role)
{
    if (m_roles == nullptr || m_count >= kCapacity)
        return false;
    // Before the first role that sorts after the new one, so equal keys keep
    // the order the roles came in.
    const auto sortsAfter = [&role](const Role& r) {
        if (role.key1 != r.key1)
            return role.key1 < r.key1;
        if (role.key2 != r.key2)
            return role.key2 < r.key2;
        // Turned round against the other keys, as key 3 sorts descending: among equal keys 1 and
        // 2, a new 5 entering 9, 5, 2 stops at the 2 and lands behind the old 5.
        return role.key3 > r.key3;
    };
    Role* end = m_roles + m_count;
    Role* at = std::find_if(m_roles, end, sortsAfter);
    // Shifts the tail up by one, last role first because the ranges overlap. The capacity check
    // above ensures that end + 1 stays within the storage.
    std::move_backward(at, end, end + 1);
    *at = role;
    ++m_count;
    return true;
}

void AddCastRows(CResidentActivityList&, int32_t slot, CCastRoleList& roles)
{
    const CVillageData* village = CurrentVillage();
    CParamFileBank* bank = GetParamFileBank();
    const CParamFile* file = bank != nullptr ? bank->GetTable(slot) : nullptr;
    if (village == nullptr || file == nullptr)
        return;
    const int32_t day = village->GetDayCounter();
    // The second modulo keeps the result in 0..4 for negative days: day 7 gives 2, day -1 gives
    // (-1 + 5) % 5 = 4.
    const int32_t dayOfCycle = ((day % kDaysInFilterCycle) + kDaysInFilterCycle) % kDaysInFilterCycle;
    for (int32_t i = 0; i < file->GetRowCount(); ++i) {
        const CParamRowView row = file->GetRowViewByIndex(i);
        if (!row.IsValid())
            continue;
        // Read as signed, so that a byte of 0xFF equals -1 and the row counts on every day.
        const int32_t filter = row.Read<int8_t>(cast_row::kDayFilter, -1);
        if (filter != -1 && filter != dayOfCycle)
            continue;
        const CCastRoleList::Role role{slot, static_cast<int32_t>(file->GetRowId(i)), row.U8(cast_row::kKey1),
                                       row.U8(cast_row::kKey2), row.U8(cast_row::kKey3)};
        if (!roles.Insert(role))
            return;
    }
}

int32_t EvaluateCastConditions(CResidentActivityList& list, const CParamRowView& row)
{
    CVillageData* village = CurrentVillage();
    if (village == nullptr || !row.IsValid())
        return -1;
    const uint8_t key2 = row.U8(cast_row::kKey2);
    if (std::find(std::begin(kNeverFilledKey2), std::end(kNeverFilledKey2), key2) != std::end(kNeverFilledKey2) ||
        row.Read<int8_t>(cast_row::kUnfilledMark, 0) != -1)
        return -1;

    CCatRoster& roster = village->GetRoster();
    CCastCandidates candidates;
    CollectCandidates(list, roster, candidates);
    CCatGroupGrid grid(*village);
    const CastConditionContext context{*village, grid};
    // Conditions run in row order, each on the candidates the earlier ones left. Kinds are single
    // bytes and parameters four bytes wide: condition 2 has its kind at 52 + 2 = 54 and its
    // parameter at 60 + 8 = 68.
    for (int32_t i = 0; i < cast_row::kConditionCount; ++i) {
        const uint8_t kind = row.U8(cast_row::kConditionKinds + static_cast<uint32_t>(i));
        const int32_t parameter = row.S32(cast_row::kConditionParams + 4 * static_cast<uint32_t>(i));
        switch (ApplyCastCondition(context, kind, parameter, candidates)) {
        case CastConditionResult::kGoOn:
            break;
        case CastConditionResult::kNoCat:
            return -1;
        case CastConditionResult::kPlayerCast:
            return 0;
        }
    }
    // Absent card guests are dropped only now, so the conditions above still had them among the
    // candidates.
    candidates.Filter([](const CCatRecord& cat) {
        const CCharacterRow catRow = CandidateRow(cat);
        return ImportLinkAllows(catRow) && !CCatRecord::IsCardGuestAbsent(cat.GetId());
    });
    const CCatRecord* chosen = nullptr;
    // The strict comparison keeps the earlier cat on a tie: fatigues 30, 10, 10 choose the second
    // candidate. If record 0 wins, callers treat the 0 just like kPlayerCast.
    for (uint32_t i = 0; i < candidates.Count(); ++i)
        if (chosen == nullptr || candidates.At(i)->GetFatigue() < chosen->GetFatigue())
            chosen = candidates.At(i);
    return chosen != nullptr ? chosen->GetId() : -1;
}

void SelectCast(CResidentActivityList& list, int32_t sceneKind)
{
    CVillageData* village = CurrentVillage();
    if (village == nullptr)
        return;
    int32_t slots[2] = {};
    const uint32_t slotCount = SlotsOfKind(sceneKind, slots);
    if (slotCount == 0)
        return;
    // One list takes the roles of all slots, so the sort runs across files, not file by file.
    CCastRoleList roles(GetHeap(kHeapGameResource));
    for (uint32_t i = 0; i < slotCount; ++i)
        AddCastRows(list, slots[i], roles);

    CCastRoleTable table(*village);
    CCatGroupGrid grid(*village);
    ResetSelection(list);
    table.Reset();
    grid.ClearMarks();

    // First pass: the role groups fill; its cats are given back afterwards.
    for (uint32_t i = 0; i < roles.Count(); ++i) {
        const CCastRoleList::Role& role = roles.At(i);
        const CParamRowView row = RowView(role);
        if (row.IsValid()) {
            const int32_t cat = EvaluateCastConditions(list, row);
            if (cat == 0) {
                list.m_roleWentToPlayer = 1;
            } else if (cat > 0) {
                // A provisional entry: it marks the cat as taken for the rest of this walk and
                // goes away with the reset below.
                CResidentEntry entry;
                entry.catId = static_cast<int16_t>(cat);
                entry.castByte58 = row.S8(cast_row::kEntryByte);
                list.m_castList.Push(entry);
                if (const int32_t key = row.S32(cast_row::kRoleGroupKey); key >= 0)
                    table.AddRoleRow(key, row.U8(cast_row::kRequiredCount), role.rowId);
            }
        }
        PollSystemCallbacks();
    }
    // Without this, cats from the first walk would still be in the list and CollectCandidates
    // would refuse them for the real casting.
    ResetSelection(list);

    // Second pass: roles of complete groups, while their map has room.
    CCatRoster& roster = village->GetRoster();
    for (uint32_t i = 0; i < roles.Count(); ++i) {
        const CCastRoleList::Role& role = roles.At(i);
        const CParamRowView row = RowView(role);
        const int32_t spot = row.S32(cast_row::kSpot);
        if (!row.IsValid() || village->IsMapGoalReached(MapOfSpot(spot))) {
            // The continue skips the poll at the end of the loop body, so this path makes its own.
            PollSystemCallbacks();
            continue;
        }
        const int32_t key = row.S32(cast_row::kRoleGroupKey);
        // The conditional binds more loosely than ||: a role without a group or of a complete
        // group is evaluated, others get -1. The cat may differ from the first walk's, since roles
        // of incomplete groups no longer take any.
        const int32_t cat = key == kNoGroup || table.IsComplete(key) ? EvaluateCastConditions(list, row) : -1;
        if (cat == 0) {
            CastPlayer(roster, role, row);
            list.m_roleWentToPlayer = 1;
        } else if (cat > 0) {
            CResidentEntry entry;
            entry.catId = static_cast<int16_t>(cat);
            entry.castFileSlot = static_cast<int16_t>(role.slot);
            entry.castRowId = static_cast<int16_t>(role.rowId);
            entry.mapId = static_cast<int16_t>(MapOfSpot(spot));
            entry.spot = spot;
            entry.mood = ResolveRowEmotion(row);
            entry.castByte95 = row.U8(cast_row::kBehaviourByte);
            entry.castByte58 = row.S8(cast_row::kEntryByte);
            // Counted right away, so that the map goal test for the following roles takes this cat
            // into account.
            village->CountMapVisit(entry.mapId);
            if (CCatRecord* record = roster.FindById(cat)) {
                record->SetInRoleGroup(true);
                record->SetRoleGroupKey(key);
            }
            list.m_castList.Push(entry);
        }
        PollSystemCallbacks();
    }
    // Until here only the list shows which cats are taken, so it is applied once the last role is
    // settled.
    list.ApplyCastList();
}
