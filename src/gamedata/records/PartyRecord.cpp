/*
 * Runs the item and quest bookkeeping of one outing, from preparation to return. MoveConsumables
 * fills the stock's list from the storage and copies it to the bag; PrepareForQuest gives the bag
 * working copies of the culture-shock data. While the quest runs, items and bits change in the bag
 * alone. ReturnItems then hands carried stacks back to the storage, and FinishQuest writes the
 * working copies back and updates progress and cats. The quest id and party table are read from
 * the stock, so they must still be in place at that point.
 */
#include "gamedata/records/PartyRecord.h"

#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/items/ItemStorage.h"
#include "gamedata/progress/QuestProgress.h"
#include "gamedata/progress/QuestProgressEntry.h"
#include "gamedata/records/CelebrationRecord.h"
#include "gamedata/records/CultureShockRecord.h"
#include "gamedata/records/MedalRecord.h"
#include "resource/QuestRow.h"
#include "save/PlayerProfile.h"
#include "village/rules/SharedRules.h"

#include <algorithm>
#include <cstring>

namespace {

// One set of hooks for the whole program, both null until SetPartyReturnHooks stores a copy, so
// every call through it tests for null first.
PartyReturnHooks s_returnHooks;

constexpr uint32_t kItemKindOffset = 116;
constexpr uint32_t kStoragePool = 2;
constexpr int32_t kTaggedItems[] = {3300, 3310};
constexpr uint32_t kRowGroupOffset = 37;
constexpr uint32_t kRowKindOffset = 39;
constexpr uint32_t kRowCourseOffset = 40;
constexpr uint32_t kRowFatigueOffset = 42;
constexpr int32_t kMaxFatigue = 99;
constexpr int32_t kMaxQuestsJoined = 9999;

bool SameItem(const CItemStack& stack, const CItemId& item)
{
    return stack.GetItem().GetCategory() == item.GetCategory() && stack.GetItem().GetIndex() == item.GetIndex();
}

// The consumables move in and out whole; the build option divides them
// back, rounded up.
uint32_t ReturnedCount(const CItemStack& stack)
{
    // Rounding up keeps a partly used share: with an option of 3, 7 left over return as (7 + 2) /
    // 3 = 3. The option is raised to at least 1 so that the division cannot be by zero.
    const int32_t number = stack.GetItem().GetNumber();
    for (int32_t consumable : CPartyBag::kConsumables) {
        if (number == consumable) {
            const uint32_t option = static_cast<uint32_t>(std::max(1, GetBuildOption()));
            return (stack.GetCount() + option - 1) / option;
        }
    }
    return stack.GetCount();
}

}  // namespace

template <int32_t N>
uint32_t CItemStackList<N>::CountOf(const CItemId& item) const
{
    uint32_t sum = 0;
    for (int32_t i = 0; i < m_count; ++i) {
        if (SameItem(m_stacks[i], item))
            sum += m_stacks[i].GetCount();
    }
    return sum;
}

template <int32_t N>
uint32_t CItemStackList<N>::RoomInStacks(const CItemId& item) const
{
    uint32_t room = 0;
    for (int32_t i = 0; i < m_count; ++i) {
        const CItemStack& stack = m_stacks[i];
        if (!stack.IsEmpty() && SameItem(stack, item) && stack.GetCount() < stack.GetMaxCount())
            room += stack.GetMaxCount() - stack.GetCount();
    }
    return room;
}

// Whatever a stack's Add returns becomes the amount still to place, so n ends as the part that the
// existing stacks did not take. Emptied stacks are passed over, here and in RoomInStacks; the two
// must agree, because Add relies on the measured room.
template <int32_t N>
void CItemStackList<N>::TopUp(const CItemId& item, uint32_t* n)
{
    for (int32_t i = 0; i<m_count&& * n> 0; ++i) {
        if (!m_stacks[i].IsEmpty() && SameItem(m_stacks[i], item))
            *n = m_stacks[i].Add(*n);
    }
}

template <int32_t N>
bool CItemStackList<N>::Add(const CItemId& item, uint32_t n)
{
    if (IsFull())
        return false;
    const uint32_t room = RoomInStacks(item);
    if (n <= room) {
        TopUp(item, &n);
        return true;
    }
    const CParamRowView row = ItemParamRow(item.GetNumber());
    if (!row)
        return false;
    const uint32_t most = row.U8(CItemStack::kMaxOffset);
    // A maximum of 0 would divide by zero below and keep the filling loop from ever ending.
    if (most == 0)
        return false;
    // Count the new stacks first: a list that cannot hold them all takes
    // nothing, rather than dropping what it has no room for.
    const uint32_t rest = n - room;
    // Rounded up: with a maximum of 10, room for 3 and n = 25, the rest of 22 needs (22 + 9) / 10
    // = 3 stacks, filled below as 10, 10 and 2.
    const uint32_t stacks = (rest + most - 1) / most;
    if (stacks > static_cast<uint32_t>(N - m_count))
        return false;
    TopUp(item, &n);
    while (n > 0) {
        const uint32_t k = std::min(most, n);
        m_stacks[m_count++] = CItemStack(item, static_cast<uint8_t>(k));
        n -= k;
    }
    return true;
}

template <int32_t N>
bool CItemStackList<N>::AddWhole(const CItemId& item, uint32_t n)
{
    // Topping up comes before the test for a full list, so a full list can still take n when its
    // stacks have room. It also means that a false result does not prove that nothing was added.
    TopUp(item, &n);
    if (n == 0)
        return true;
    if (IsFull())
        return false;
    // The count is one byte: a larger rest is lost, and said so.
    m_stacks[m_count++] = CItemStack(item, static_cast<uint8_t>(std::min<uint32_t>(n, 255)));
    return n <= 255;
}

template <int32_t N>
bool CItemStackList<N>::Remove(const CItemId& item, uint32_t n)
{
    // Checking the total first makes the removal all or nothing: past this point the stacks
    // together hold at least n.
    if (m_count == 0 || CountOf(item) < n)
        return false;
    bool found = false;
    for (int32_t i = 0; i < m_count; ++i) {
        if (!SameItem(m_stacks[i], item))
            continue;
        found = true;
        // Reached with n = 0 either once enough was taken or when the caller asked for none; the
        // result is then true as long as the item has a stack, even an emptied one.
        if (n == 0)
            break;
        // The count is read before Remove changes it, since n must drop by what this stack really
        // gave. Taking 7 from stacks of 5 and 8 empties the first and takes 2 from the second.
        const uint32_t had = m_stacks[i].GetCount();
        m_stacks[i].Remove(n);
        n -= std::min(had, n);
    }
    return found;
}

// The template bodies are in this source file, so each capacity used elsewhere must be
// instantiated here. The bag's carried list shares the first line because kCarriedRoom is also
// 600; if the two sizes part, it needs a line of its own.
template class CItemStackList<CPartyStock::kItemRoom>;
template class CItemStackList<CPartyBag::kCollectedRoom>;

void CPartyStock::ClearPartyEntries()
{
    m_items.Clear();
    for (PartyEntry& entry : m_entries)
        entry = PartyEntry{};
    m_questId = -1;
    m_questValueA = 0;
    m_questValueB = 0;
}

bool CPartyStock::SetPartyEntry(int32_t index, const PartyEntry& entry)
{
    if (index < 0 || index >= kEntryCount)
        return false;
    m_entries[index] = entry;
    return true;
}

const PartyEntry* CPartyStock::PartyEntryAt(int32_t index) const
{
    return index >= 0 && index < kEntryCount ? &m_entries[index] : nullptr;
}

void CPartyBag::Reset()
{
    m_carried.Clear();
    m_collected.Clear();
    m_gauge = kFullGauge;
    FreeBitTables();
    m_points = 0;
    m_cleared = 0;
}

bool CPartyBag::HasConsumable(int32_t which) const
{
    return which >= 0 && which < 3 && CountCarried(CItemId(kConsumables[which])) > 0;
}

void CPartyBag::UseConsumable(int32_t which)
{
    if (which >= 0 && which < 3)
        RemoveCarried(CItemId(kConsumables[which]), 1);
}

// Adds up the items in the matching stacks, not the number of stacks. Only the low 16 bits of kind
// are compared, and items without a row are left out.
uint32_t CPartyBag::CountItemKind(int32_t kind) const
{
    uint32_t sum = 0;
    for (int32_t i = 0; i < m_collected.Count(); ++i) {
        const CItemStack& stack = *m_collected.At(i);
        const CParamRowView row = ItemParamRow(stack.GetItem().GetNumber());
        if (row && row.U16(kItemKindOffset) == static_cast<uint16_t>(kind))
            sum += stack.GetCount();
    }
    return sum;
}

bool CPartyBag::TestBit(int32_t table, int32_t bit) const
{
    if (table < 0 || table >= kBitTableCount || bit < 0 || bit >= kBitsPerTable)
        return false;
    const uint32_t at = m_tables.Find(table);
    if (at == m_tables.End())
        return false;
    // Bits are numbered from the lowest of each byte: bit 19 is bit 3 of byte 2. SetBit uses the
    // same layout.
    return (m_tables.At(at).value[bit / 8] >> (bit % 8) & 1) != 0;
}

void CPartyBag::SetBit(int32_t table, int32_t bit, bool on)
{
    if (table < 0 || table >= kBitTableCount || bit < 0 || bit >= kBitsPerTable)
        return;
    const uint32_t at = m_tables.Find(table);
    if (at == m_tables.End())
        return;
    uint8_t* buffer = m_tables.At(at).value;
    const auto mask = static_cast<uint8_t>(1u << (bit % 8));
    buffer[bit / 8] = on ? buffer[bit / 8] | mask : buffer[bit / 8] & ~mask;
}

// The bag owns these heap buffers. The map is emptied along with them, or later lookups would
// reach freed memory and the next call would free it twice.
void CPartyBag::FreeBitTables()
{
    for (uint32_t i = m_tables.Begin(); i < m_tables.End(); ++i)
        FreeToOwnerHeap(m_tables.At(i).value);
    m_tables.Clear();
}

void CPartyBag::PrepareForQuest()
{
    // Old buffers go first, so preparing again does not leak them.
    FreeBitTables();
    if (GetGameData() == nullptr)
        return;
    const CCultureShockRecord& shocks = GetGameData()->GetCultureShockRecord();
    m_points = shocks.GetPoints();
    for (int32_t table = 0; table < kPreparedTables; ++table) {
        auto* buffer = static_cast<uint8_t*>(AllocFromHeap(kBitTableBytes, kHeapGameResource));
        // A table that gets no memory is never inserted, so the map holds no null buffers. Its
        // bits then read as false, and FinishQuest leaves that table of the record as it was.
        if (buffer == nullptr)
            continue;
        std::memset(buffer, 0, kBitTableBytes);
        shocks.CopyTableOut(table, buffer);
        m_tables.Insert({table, buffer});
    }
}

void CPartyRecord::MoveConsumables(CItemStorage& storage)
{
    for (int32_t number : CPartyBag::kConsumables) {
        const CItemId item(number);
        const uint32_t c = ItemStorageCount(storage, item, kStoragePool);
        if (c >= 1 && m_stock.AddPrepared(item, c * static_cast<uint32_t>(GetBuildOption())))
            ItemStorageRemove(storage, item, c, kStoragePool);
    }
    // Copies every prepared stack, not just the consumables. The stock keeps its list, so a second
    // call without clearing would carry the same items again.
    for (int32_t i = 0; i < m_stock.GetItemCount(); ++i) {
        const CItemStack& stack = *m_stock.ItemAt(i);
        m_bag.AddCarried(stack.GetItem(), stack.GetCount());
    }
}

// The carried list is not emptied here, so a second call would add everything to the storage
// again; Reset is what empties it.
void CPartyBag::ReturnItems()
{
    CGameData* data = GetGameData();
    if (data == nullptr)
        return;
    for (int32_t i = 0; i < m_carried.Count(); ++i) {
        const CItemStack& stack = *m_carried.At(i);
        ItemStorageAdd(data->GetItemStorage(), stack.GetItem(), ReturnedCount(stack), kStoragePool, true);
    }
}

void CPartyBag::OpenQuestCourse()
{
    CGameData* data = GetGameData();
    CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    const CQuestRow row(static_cast<uint32_t>(data != nullptr ? data->GetPartyRecord().GetStock().GetQuestId() : -1));
    if (village == nullptr || !row.IsValid())
        return;
    const int32_t course = row.GetRow().S8(kRowCourseOffset);
    CRaceCourseRecord& courses = village->GetRaceCourseRecord();
    // Only a course that is still closed is opened and announced, so repeating a quest does not
    // announce it again. The hook also needs a requested stage above 0.
    if (courses.IsCourseOpen(course) == 0) {
        courses.SetCourse(course, 1);
        if (courses.GetRequestedStage() > 0 && s_returnHooks.courseOpened != nullptr)
            s_returnHooks.courseOpened(course);
    }
}

void CPartyBag::FinishQuest(bool multiplayer)
{
    CGameData* data = GetGameData();
    if (data == nullptr)
        return;
    const int32_t questId = data->GetPartyRecord().GetStock().GetQuestId();
    CVillageData* village = data->GetCurrentVillage();
    CQuestProgress* progress = village != nullptr ? &village->GetProgress().GetQuestProgress() : nullptr;
    // Runs whether or not the quest was cleared: one collected stack of either tagged item is
    // enough to tag it.
    for (int32_t i = 0; i < m_collected.Count() && progress != nullptr; ++i) {
        const int32_t number = m_collected.At(i)->GetItem().GetNumber();
        if (number == kTaggedItems[0] || number == kTaggedItems[1])
            progress->TagQuest(questId);
    }
    m_points = std::clamp(m_points, 0, kMaxPoints);
    CCultureShockRecord& shocks = data->GetCultureShockRecord();
    shocks.SetPoints(m_points);
    const CQuestRow row(static_cast<uint32_t>(questId));
    // The copies must go back before FreeBitTables releases them. Points and tables are kept even
    // when the quest was not cleared.
    for (uint32_t i = m_tables.Begin(); i < m_tables.End(); ++i)
        if (m_tables.At(i).value != nullptr)
            shocks.CopyTableIn(m_tables.At(i).key, m_tables.At(i).value);
    FreeBitTables();

    if (data->GetPlayerIndex() == 0 && m_cleared != 0 && progress != nullptr) {
        // Taken before the entry is set done. Comparing it with the state afterwards lets the
        // extra refill run only on the return that brings the change.
        const bool first = progress->IsQuest412Done();
        if (CQuestProgressEntry* entry = progress->FindQuest(questId)) {
            // The hook, course, refills, milestone, medals and celebration belong to the first
            // completion only. An entry already done skips them all.
            if (!entry->IsDone() && row.IsValid()) {
                // Called before SetDone, so the hook still finds the entry not done.
                if (s_returnHooks.questDone != nullptr)
                    s_returnHooks.questDone(questId);
                OpenQuestCourse();
                entry->SetDone(true);
                progress->RefillGroup(row.GetRow().S8(kRowKindOffset), row.GetRow().U8(kRowGroupOffset));
                if (!first && progress->IsQuest412Done())
                    progress->RefillGroup(4, 2);
                village->GetProgress().MarkQuestMilestone(questId);
                CheckMedalQuestLine(data->GetMedalRecord());
                data->GetCelebrationRecord().SetPendingForQuest(questId);
            }
            // Again in every case: the done day moves to today.
            entry->SetDone(true);
        }
    }

    // Depends on neither the clear nor the player index, so a failed quest tires the cats too.
    if (!multiplayer && village != nullptr) {
        const int32_t tiring = row.IsValid() ? row.GetRow().S8(kRowFatigueOffset) : 0;
        const int32_t today = village->GetDayCounter();
        for (int32_t i = 0; i < CPartyStock::kEntryCount; ++i) {
            // Not null, because i stays within the table. Entries without a cat, or whose cat is
            // not in the roster, are skipped below.
            const PartyEntry* entry = data->GetPartyRecord().GetStock().PartyEntryAt(i);
            CCatRecord* cat = entry->catId >= 0 ? village->GetRoster().FindById(entry->catId) : nullptr;
            if (cat == nullptr)
                continue;
            // The row value is signed and the sum is held to 0..99: 95 + 10 gives 99, and 5 - 10
            // gives 0.
            cat->SetFatigue(std::clamp(cat->GetFatigue() + tiring, 0, kMaxFatigue));
            cat->SetTalkTopicValue(today);
            cat->SetQuestsJoined(std::min(cat->GetQuestsJoined() + 1, kMaxQuestsJoined));
        }
        // Counted once for each return, however many cats went.
        if (CPlayerProfile* profile = GameDataPlayer()) {
            profile->SetLastQuestDay(static_cast<int16_t>(today));
            profile->AddQuestCount();
        }
    }
    // Reset leaves this flag alone, so it is lowered here for the next return.
    m_returnHandled = 0;
}

void SetPartyReturnHooks(const PartyReturnHooks& hooks) { s_returnHooks = hooks; }

const PartyReturnHooks& GetPartyReturnHooks() { return s_returnHooks; }

void AddToPartyBag(int32_t itemNumber, uint32_t n)
{
    if (CGameData* data = GetGameData())
        data->GetPartyRecord().GetBag().AddCollected(CItemId(itemNumber), n);
}

int32_t CountPartyBagItem(int32_t itemNumber)
{
    CGameData* data = GetGameData();
    // Looks at the carried list, whereas AddToPartyBag fills the collected one, so items picked up
    // that way do not show in this count.
    return data != nullptr ? static_cast<int32_t>(data->GetPartyRecord().GetBag().CountCarried(CItemId(itemNumber)))
                           : 0;
}
