/*
 * Holds a village's cat records in one fixed array and answers who lives, works or is expected
 * there, matching each record with its Character row by id. FillForNewGame creates the records
 * from the rows; the compact form can only be loaded into records found that way, while the full
 * form overwrites the whole array. Queries walk the first m_usedCount records and mostly filter by
 * effective kind, so a row whose imported cat or guest card is missing drops out of tests for kind
 * 0 or 1. BeginDay, ResumeDay and TickArrivals move the records through the days. The two seat
 * moves at the end carry imported cats between their usual records and those of the local player's
 * index.
 */
#include "gamedata/cats/CatRoster.h"

#include "foundation/memory/BlockPool.h"
#include "foundation/util/LittleEndian.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "resource/CharacterRow.h"
#include "resource/ParamManager.h"
#include "village/rules/StatFormulas.h"

#include <algorithm>

namespace {

// A row whose byte 0 holds this value gets no record in FillForNewGame, and ReadCompact passes it
// over.
constexpr int32_t kNoAssignedKind = 7;
constexpr int32_t kRankRows = 9;
// One past the last job index (0..14), so it can share the workplace parameter of GetRankedCatId
// without clashing with a real workplace.
constexpr int32_t kProfileWorkplace = 15;

// The hooks are shared by all rosters and stay null until set, so each call through them is
// guarded.
CCatRoster::AssignHook g_assignHook = nullptr;
CCatRoster::ArrivalHook g_arrivalHook = nullptr;
CCatRoster::ArrivalHook g_importedArrivalHook = nullptr;
constexpr int32_t kMaxLevel = 9;

// A negative id must not reach the unsigned cast, where -1 would become row 4294967295; it gives
// the empty row instead.
CCharacterRow RowOf(int32_t id) { return id >= 0 ? CCharacterRow(static_cast<uint32_t>(id)) : CCharacterRow(); }

bool HasCharacterRow(int32_t id) { return RowOf(id).IsValid(); }

// Row present and its effective kind; -1 without a row.
int32_t KindOf(const CCatRecord& record) { return CCatRecord::EffectiveKind(RowOf(record.GetId())); }

bool HasImportLink(const CCatRecord& record) { return RowOf(record.GetId()).GetImportedLink() != 0; }

// Puts candidate into a sorted list before the first entry that sorts after
// it; a full list drops its last entry for a better candidate.
template <typename Less>
uint32_t InsertOrdered(CCatRecord** list, uint32_t count, uint32_t capacity, CCatRecord* candidate, Less less)
{
    // Entries with equal keys are passed over, so among equals the earlier candidate stays in
    // front and roster order breaks ties.
    uint32_t at = 0;
    while (at < count && !less(candidate, list[at]))
        ++at;
    if (at == count) {
        if (count < capacity)
            list[count++] = candidate;
        return count;
    }
    // For a full list the shift starts at the last slot and overwrites its entry. With capacity 3,
    // keys 10, 20, 30 and candidate 15: at is 1, last is 2, 20 moves over 30, 15 takes slot 1, and
    // the count stays 3.
    const uint32_t last = count < capacity ? count : capacity - 1;
    for (uint32_t i = last; i > at; --i)
        list[i] = list[i - 1];
    list[at] = candidate;
    return count < capacity ? count + 1 : count;
}

// A sorted list of at most ten candidates in nodes of a small pool: once the
// pool is used up later candidates are dropped whatever their keys.
class CTenNodeList
{
public:
    CTenNodeList() { m_pool.Init(m_storage, sizeof(m_storage), sizeof(Node)); }

    template <typename Less>
    void Insert(CCatRecord* record, Less less)
    {
        // The node is taken before the place is searched, which is why a late candidate is dropped
        // even with the best key. InsertOrdered differs here: it pushes out its worst entry.
        Node* node = static_cast<Node*>(m_pool.Alloc());
        if (node == nullptr)
            return;
        node->record = record;
        // link points at the pointer that will be changed, either m_head or some node's next, so
        // inserting at the front needs no case of its own.
        Node** link = &m_head;
        while (*link != nullptr && !less(record, (*link)->record))
            link = &(*link)->next;
        node->next = *link;
        *link = node;
    }

    // The n-th record from the front; null past the end.
    CCatRecord* At(int32_t n) const
    {
        const Node* node = m_head;
        for (int32_t i = 0; node != nullptr && i < n; ++i)
            node = node->next;
        // A negative n skips the loop and leaves node at the head, so it has to be turned into
        // null here.
        return n >= 0 && node != nullptr ? node->record : nullptr;
    }

private:
    struct Node
    {
        CCatRecord* record;
        Node* next;
    };

    alignas(Node) uint8_t m_storage[CCatRoster::kOrderedPoolNodes * sizeof(Node)];
    CBlockPool m_pool;
    // Points into m_storage of this same object, so a list must stay where it was built; a copied
    // one would still refer to the first object's nodes.
    Node* m_head = nullptr;
};

}  // namespace

void CCatRoster::SetAssignHook(AssignHook hook) { g_assignHook = hook; }

CCatRoster::AssignHook CCatRoster::GetAssignHook() { return g_assignHook; }
void CCatRoster::SetArrivalHook(ArrivalHook hook) { g_arrivalHook = hook; }

void CCatRoster::SetImportedArrivalHook(ArrivalHook hook) { g_importedArrivalHook = hook; }

CCatRoster::ArrivalHook CCatRoster::GetImportedArrivalHook() { return g_importedArrivalHook; }

// m_usedCount is left as it is, so lookups still cover the same number of now cleared records;
// FillForNewGame sets it to 0 itself.
void CCatRoster::Clear()
{
    for (CCatRecord& record : m_records)
        record.Clear();
    m_arrivals.Clear();
    m_moods.Clear();
    std::fill(std::begin(m_applicants), std::end(m_applicants), 0);
}

// Records are packed in row order without gaps: a skipped row does not use up an index, so a
// record's index is generally not its row's index. Rows beyond kRecordCount records are left out.
// The hook runs last and sees the filled roster.
void CCatRoster::FillForNewGame()
{
    Clear();
    m_usedCount = 0;
    if (CParamManager* params = GetParamManager()) {
        const int32_t rows = params->GetRowCount(CCharacterRow::kTableKey);
        for (int32_t i = 0; i < rows && m_usedCount < static_cast<uint32_t>(kRecordCount); ++i) {
            const CCharacterRow row(params->GetRowViewByIndex(CCharacterRow::kTableKey, i));
            if (!row.IsValid() || row.GetRow().U8(0) == kNoAssignedKind)
                continue;
            const int32_t id = static_cast<int32_t>(params->GetRowId(CCharacterRow::kTableKey, i));
            m_records[m_usedCount].InitFromRow(id, row);
            ++m_usedCount;
        }
    }
    if (g_assignHook != nullptr)
        g_assignHook(*this);
}

void CCatRoster::Write(SaveDest destination) const
{
    uint8_t* out = destination.data();
    for (int32_t i = 0; i < kRecordCount; ++i)
        m_records[i].Write(out + static_cast<uint32_t>(i) * CCatRecord::kSaveSize);
    for (uint32_t i = 0; i < kArrivalCapacity; ++i) {
        // Slots past the end of the list are written too, as a default Arrival, so the arrivals
        // area has a fixed size whatever the list holds.
        const Arrival entry = i < m_arrivals.Count() ? m_arrivals[i] : Arrival{};
        StoreLe16(out + kArrivalsOffset + 4 * i, static_cast<uint16_t>(entry.catId));
        StoreLe16(out + kArrivalsOffset + 4 * i + 2, static_cast<uint16_t>(entry.daysLeft));
    }
}

void CCatRoster::Read(SaveSource source)
{
    // Every record of the array is replaced, used or not. m_usedCount is not part of the saved
    // form and is not touched here, so searches go on using the count set before the load.
    const uint8_t* in = source.data();
    for (int32_t i = 0; i < kRecordCount; ++i)
        m_records[i].Read(in + static_cast<uint32_t>(i) * CCatRecord::kSaveSize);
    m_arrivals.Clear();
    for (uint32_t i = 0; i < kArrivalCapacity; ++i) {
        const Arrival entry{static_cast<int16_t>(LoadLe16(in + kArrivalsOffset + 4 * i)),
                            static_cast<int16_t>(LoadLe16(in + kArrivalsOffset + 4 * i + 2))};
        // The first negative id ends the list; anything stored behind it is ignored.
        if (entry.catId < 0)
            break;
        m_arrivals.PushBack(entry);
    }
}

void CCatRoster::ReadCompact(CompactSource source)
{
    const uint8_t* in = source.data();
    for (int32_t i = 0; i < kCompactRecordCount; ++i) {
        const uint8_t* compact = in + static_cast<uint32_t>(i) * CCatRecord::kCompactSize;
        // The id is the first field of the compact block too, so it can be read before it is known
        // which record the data belongs to.
        const int32_t id = static_cast<int32_t>(LoadLe32(compact));
        const CCharacterRow row = RowOf(id);
        if (!row.IsValid() || row.GetRow().U8(0) == kNoAssignedKind)
            continue;
        // The data goes to the record that already has this id, not to index i. The roster
        // therefore has to be filled before this call, and a cat without a record is skipped.
        if (CCatRecord* record = FindById(id))
            record->ReadCompact(compact);
    }
    m_arrivals.Clear();
    for (uint32_t i = 0; i < kArrivalCapacity; ++i) {
        const Arrival entry{static_cast<int16_t>(LoadLe16(in + kCompactArrivalsOffset + 4 * i)),
                            static_cast<int16_t>(LoadLe16(in + kCompactArrivalsOffset + 4 * i + 2))};
        // Unlike in Read, a negative id only skips its own slot, and later entries are still
        // taken.
        if (entry.catId >= 0)
            m_arrivals.PushBack(entry);
    }
    if (g_assignHook != nullptr)
        g_assignHook(*this);
}

bool CCatRoster::IsValidSaved(SaveSource source)
{
    const uint8_t* in = source.data();
    for (int32_t i = 0; i < kRecordCount; ++i)
        if (!CCatRecord::IsValidSaved(in + static_cast<uint32_t>(i) * CCatRecord::kSaveSize))
            return false;
    for (uint32_t i = 0; i < kArrivalCapacity; ++i) {
        const int32_t id = static_cast<int16_t>(LoadLe16(in + kArrivalsOffset + 4 * i));
        const int32_t days = static_cast<int16_t>(LoadLe16(in + kArrivalsOffset + 4 * i + 2));
        // Stops where Read stops, so entries that would not be loaded cannot make the data
        // invalid.
        if (id < 0)
            break;
        if (!HasCharacterRow(id) || days < 0)
            return false;
    }
    return true;
}

CCatRecord* CCatRoster::FindById(int32_t id)
{
    return const_cast<CCatRecord*>(static_cast<const CCatRoster*>(this)->FindByIdConst(id));
}

const CCatRecord* CCatRoster::FindByIdConst(int32_t id) const
{
    // The unsigned comparison rejects negative ids together with those from 10,000 up: -1 becomes
    // 4294967295.
    if (static_cast<uint32_t>(id) >= static_cast<uint32_t>(CCatRecord::kMaxCatId))
        return nullptr;
    // The count is capped at the array size before it bounds the search. Cleared records behind
    // the used ones are not looked at, and of two records with one id the first wins.
    const uint32_t used = std::min<uint32_t>(m_usedCount, kRecordCount);
    for (uint32_t i = 0; i < used; ++i)
        if (m_records[i].GetId() == id)
            return &m_records[i];
    return nullptr;
}

CCatRecord* CCatRoster::GetByIndex(int32_t index)
{
    return index >= 0 && index < kRecordCount ? &m_records[index] : nullptr;
}

const CCatRecord* CCatRoster::GetByIndexConst(int32_t index) const
{
    return index >= 0 && index < kRecordCount ? &m_records[index] : nullptr;
}

int32_t CCatRoster::IndexOf(const CCatRecord* record) const
{
    for (int32_t i = 0; i < kRecordCount; ++i)
        if (&m_records[i] == record)
            return i;
    return -1;
}

namespace {

// Calls fn for each used record.
template <typename Roster, typename Fn>
void ForEachUsed(Roster& records, uint32_t used, Fn fn)
{
    const uint32_t count = std::min<uint32_t>(used, CCatRoster::kRecordCount);
    for (uint32_t i = 0; i < count; ++i)
        fn(records[i]);
}

}  // namespace

uint16_t CCatRoster::CountResidents(bool includeImported) const
{
    uint16_t count = 0;
    ForEachUsed(m_records, m_usedCount, [&](const CCatRecord& record) {
        const int32_t kind = KindOf(record);
        if (record.IsResident() && (kind == 0 || kind == 1) && (includeImported || !HasImportLink(record)))
            ++count;
    });
    return count;
}

uint16_t CCatRoster::CountResidentsOfKind(int32_t kind) const
{
    // -1 stands for kinds 0 and 1 together; as for the single kinds, cats with an import link are
    // left out.
    if (kind == -1)
        return CountResidents(false);
    uint16_t count = 0;
    ForEachUsed(m_records, m_usedCount, [&](const CCatRecord& record) {
        if (record.IsResident() && !HasImportLink(record) && KindOf(record) == kind)
            ++count;
    });
    return count;
}

uint16_t CCatRoster::CountAssignedNative() const
{
    uint16_t count = 0;
    ForEachUsed(m_records, m_usedCount, [&](const CCatRecord& record) {
        if (record.IsWorkAssigned() && RowOf(record.GetId()).IsValid() && !HasImportLink(record) && KindOf(record) == 0)
            ++count;
    });
    return count;
}

// Village state plays no part: cats that live outside are counted as well as residents.
uint16_t CCatRoster::CountFreeCats() const
{
    uint16_t count = 0;
    ForEachUsed(m_records, m_usedCount, [&](const CCatRecord& record) {
        const int32_t kind = KindOf(record);
        if (kind == 0 || kind == 1 || kind == 6)
            ++count;
    });
    return count;
}

uint16_t CCatRoster::CountCastToday() const
{
    uint16_t count = 0;
    ForEachUsed(m_records, m_usedCount, [&](const CCatRecord& record) {
        if (record.IsCastToday() && !HasImportLink(record) && KindOf(record) == 0)
            ++count;
    });
    return count;
}

uint16_t CCatRoster::CountMet() const
{
    uint16_t count = 0;
    ForEachUsed(m_records, m_usedCount, [&](const CCatRecord& record) {
        const int32_t kind = KindOf(record);
        if ((kind == 0 || kind == 1 || kind == 6) && !record.IsUnmet())
            ++count;
    });
    return count;
}

int32_t CCatRoster::SumResidentExperience() const
{
    // Added up in 64 bits and clamped at the end, so large stored experience values cannot
    // overflow the result. The player's own character, id 0, is left out, while imported residents
    // do count.
    int64_t sum = 0;
    ForEachUsed(m_records, m_usedCount, [&](const CCatRecord& record) {
        const int32_t kind = KindOf(record);
        if (record.IsResident() && record.GetId() != 0 && (kind == 0 || kind == 1))
            sum += record.GetExperience();
    });
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

int32_t CCatRoster::GetVillageRank() const
{
    CParamManager* params = GetParamManager();
    const int32_t sum = SumResidentExperience();
    for (int32_t i = 0; params != nullptr && i < kRankRows; ++i) {
        const CParamRowView row = params->GetRowView(kGameRuleKey, static_cast<uint32_t>(i));
        // The rank is the first row whose value is above the sum, so reaching a value exactly
        // already passes it. If rows 0 and 1 held 100 and 300, a sum of 99 would give 0 and a sum
        // of 100 would give 1. A sum that no row exceeds gives 9, as does a missing param manager.
        if (row && sum < row.S32(0))
            return i;
    }
    return kRankRows;
}

// Goes through the Character rows instead of the records, so a cat that has a row but no record
// counts as not yet at the top level. With no rows to check the answer is true.
bool CCatRoster::AreAllCatsMaxLevel() const
{
    const CParamManager* params = GetParamManager();
    const int32_t rows = params != nullptr ? params->GetRowCount(CCharacterRow::kTableKey) : 0;
    for (int32_t i = 0; i < rows; ++i) {
        const CCharacterRow row(params->GetRowViewByIndex(CCharacterRow::kTableKey, i));
        const auto id = static_cast<int32_t>(params->GetRowId(CCharacterRow::kTableKey, i));
        if (!row.IsValid() || id == 0 || row.GetImportedLink() != 0)
            continue;
        if (const int32_t kind = CCatRecord::EffectiveKind(row); kind != 0 && kind != 1)
            continue;
        const CCatRecord* record = FindByIdConst(id);
        if (record == nullptr || record->GetLevel() < kMaxLevel)
            return false;
    }
    return true;
}

bool CCatRoster::HasSkilledResident() const
{
    bool found = false;
    ForEachUsed(m_records, m_usedCount, [&](const CCatRecord& record) {
        if (!record.IsResident() || record.GetJoinOrder() < 0)
            return;
        // Once found is set the loop condition fails at once, so the remaining records cost no
        // further job checks.
        for (int32_t job = 0; job < CCatRecord::kJobCount && !found; ++job)
            found = record.IsJobLevelAbove1ForJob(job);
    });
    return found;
}

uint16_t CCatRoster::CountMastersInWorkplace(int32_t workplace) const
{
    uint16_t count = 0;
    ForEachUsed(m_records, m_usedCount, [&](const CCatRecord& record) {
        if (record.IsResident() && record.IsMaster() && record.GetWorkplace() == workplace)
            ++count;
    });
    return count;
}

uint16_t CCatRoster::CountMasters() const
{
    uint16_t count = 0;
    ForEachUsed(m_records, m_usedCount, [&](const CCatRecord& record) {
        if (record.IsResident() && record.IsMaster())
            ++count;
    });
    return count;
}

int32_t CCatRoster::FindChiefOfWorkplace(int32_t workplace) const
{
    const uint32_t used = std::min<uint32_t>(m_usedCount, kRecordCount);
    for (uint32_t i = 0; i < used; ++i) {
        const CCatRecord& record = m_records[i];
        if (record.IsResident() && record.IsChief() && record.GetWorkplace() == workplace)
            return record.GetId();
    }
    return -1;
}

// Only cats with an order of 0 or more are listed, resident or not. When more match than fit,
// those with the smallest orders are kept; ListGroupDescending keeps those with the greatest.
uint32_t CCatRoster::ListGroupAscending(int32_t workplace, CCatRecord** list, uint32_t capacity)
{
    uint32_t count = 0;
    if (list == nullptr || capacity == 0)
        return 0;
    ForEachUsed(m_records, m_usedCount, [&](CCatRecord& record) {
        if (record.GetWorkplace() == workplace && record.GetWorkplaceOrder() >= 0 && KindOf(record) == 0)
            count = InsertOrdered(list, count, capacity, &record, [](const CCatRecord* a, const CCatRecord* b) {
                return a->GetWorkplaceOrder() < b->GetWorkplaceOrder();
            });
    });
    return count;
}

uint32_t CCatRoster::ListGroupDescending(int32_t workplace, CCatRecord** list, uint32_t capacity)
{
    uint32_t count = 0;
    if (list == nullptr || capacity == 0)
        return 0;
    ForEachUsed(m_records, m_usedCount, [&](CCatRecord& record) {
        if (record.GetWorkplace() == workplace && record.GetWorkplaceOrder() >= 0 && KindOf(record) == 0)
            count = InsertOrdered(list, count, capacity, &record, [](const CCatRecord* a, const CCatRecord* b) {
                return a->GetWorkplaceOrder() > b->GetWorkplaceOrder();
            });
    });
    return count;
}

uint32_t CCatRoster::ListWorkplace(int32_t workplace, CCatRecord** list, uint32_t capacity, bool residentsOnly)
{
    uint32_t count = 0;
    if (list == nullptr || capacity == 0)
        return 0;
    ForEachUsed(m_records, m_usedCount, [&](CCatRecord& record) {
        // The order is not tested here, so cats with order -1 are listed as well and sort before
        // those with an order of 0 or more.
        if (record.GetWorkplace() == workplace && KindOf(record) == 0 && (!residentsOnly || record.IsResident()))
            count = InsertOrdered(list, count, capacity, &record, [](const CCatRecord* a, const CCatRecord* b) {
                return a->GetWorkplaceOrder() < b->GetWorkplaceOrder();
            });
    });
    return count;
}

int32_t CCatRoster::GetRankedCatId(int32_t workplace, int32_t n, bool residentsOnly)
{
    // For this value n and residentsOnly are ignored. Without a current village the answer is
    // 0xFFFF, not the -1 that the other paths return.
    if (workplace == kProfileWorkplace) {
        CGameData* data = GetGameData();
        const CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
        return village != nullptr ? village->GetProfileCatId() : 0xFFFF;
    }
    if (workplace < 0)
        return -1;
    // At most kOrderedPoolNodes cats can be ranked. InsertOrdered keeps the lowest orders, so the
    // list is right up to that length even when more cats work there.
    CCatRecord* list[kOrderedPoolNodes] = {};
    const uint32_t count = ListWorkplace(workplace, list, kOrderedPoolNodes, residentsOnly);
    if (n < 0 || static_cast<uint32_t>(n) >= count)
        return -1;
    const int32_t id = list[n]->GetId();
    return FindById(id) != nullptr ? id : -1;
}

int32_t CCatRoster::GetResidentByJoinOrder(int32_t workplace, int32_t n)
{
    // With more than ten matching residents, n counts through the first ten in roster order,
    // sorted by join order; a later record is not considered even if its cat joined earlier.
    CTenNodeList list;
    ForEachUsed(m_records, m_usedCount, [&](CCatRecord& record) {
        const int32_t kind = KindOf(record);
        if (record.IsResident() && record.GetWorkplace() == workplace && record.GetJoinOrder() >= 0 &&
            !HasImportLink(record) && (kind == 0 || kind == 1))
            list.Insert(&record,
                        [](const CCatRecord* a, const CCatRecord* b) { return a->GetJoinOrder() < b->GetJoinOrder(); });
    });
    const CCatRecord* record = list.At(n);
    return record != nullptr ? record->GetId() : -1;
}

int32_t CCatRoster::FindFirstFreeInWorkplace(int32_t workplace, bool mastersOnly, bool busyAllowed)
{
    CTenNodeList list;
    ForEachUsed(m_records, m_usedCount, [&](CCatRecord& record) {
        if (!record.IsResident() || record.GetWorkplace() != workplace || record.GetJoinOrder() < 0 ||
            KindOf(record) != 0 || (mastersOnly && !record.IsMaster()))
            return;
        // A cat is free when it is in no role group, not cast today and has no cast row;
        // busyAllowed drops all three conditions.
        if (!busyAllowed && (record.IsInRoleGroup() || record.IsCastToday() || record.GetCastRowId() != -1))
            return;
        // The workplace order decides and the join order only breaks ties: (2, 9) comes before (3,
        // 1).
        list.Insert(&record, [](const CCatRecord* a, const CCatRecord* b) {
            if (a->GetWorkplaceOrder() != b->GetWorkplaceOrder())
                return a->GetWorkplaceOrder() < b->GetWorkplaceOrder();
            return a->GetJoinOrder() < b->GetJoinOrder();
        });
    });
    const CCatRecord* record = list.At(0);
    return record != nullptr ? record->GetId() : -1;
}

// Takes a snapshot of the first applicants in roster order. GetApplicantId reads that snapshot, so
// a state changed later shows only after the next call; unfilled places hold -1.
void CCatRoster::ListApplicants()
{
    std::fill(std::begin(m_applicants), std::end(m_applicants), -1);
    int32_t found = 0;
    ForEachUsed(m_records, m_usedCount, [&](const CCatRecord& record) {
        if (found < kApplicantCount && record.GetState() == kCatApplicant)
            m_applicants[found++] = record.GetId();
    });
}

int32_t CCatRoster::GetApplicantId(int32_t i) const { return i >= 0 && i < kApplicantCount ? m_applicants[i] : -1; }

bool CCatRoster::AddArrival(int32_t id)
{
    // All checks come before the first change, so a refused cat keeps its state and state 4 is
    // never set here without a list entry.
    if (!HasCharacterRow(id) || m_arrivals.IsFull())
        return false;
    CCatRecord* record = FindById(id);
    if (record == nullptr)
        return false;
    record->SetState(kCatArriving);
    // One day left means the next TickArrivals outside shared play brings the cat in. The cast to
    // 16 bits loses nothing, because FindById accepts only ids below 10,000.
    m_arrivals.PushBack(Arrival{static_cast<int16_t>(id), 1});
    return true;
}

void CCatRoster::TickArrivals()
{
    const bool shared = IsSharedPlayActive();
    for (Arrival& entry : m_arrivals) {
        if (entry.daysLeft > 0)
            --entry.daysLeft;
        // In shared play the days still count down but nobody arrives. An entry that reached 0
        // then stays in the list, is not lowered further, and is handled by the first tick outside
        // shared play.
        if (shared || entry.daysLeft != 0)
            continue;
        // The hook runs before the state changes, so it still finds the record as it was before
        // becoming a resident.
        if (g_arrivalHook != nullptr)
            g_arrivalHook(entry.catId);
        if (CCatRecord* record = FindById(entry.catId))
            record->SetState(kCatResident);
    }
    if (shared)
        return;
    // Arrived entries are removed in a second pass, so the loop above does not change the list it
    // walks. The index stands still after an erase because another entry may now be at i.
    for (uint32_t i = 0; i < m_arrivals.Count();) {
        if (m_arrivals[i].daysLeft == 0)
            m_arrivals.EraseAt(i);
        else
            ++i;
    }
}

void CCatRoster::ResetDailyFields(CCatRecord& record)
{
    record.SetCastRowId(-1);
    record.SetCastFileSlot(-1);
    record.SetInRoleGroup(false);
    // Passing false keeps this reset from counting as a map visit. Since -1 is not the free spot
    // 999999, it also becomes the last spot and clears the body mode.
    record.SetLocation(-1, -1, false);
    record.SetCastToday(false);
    record.ClearGiftReady();
}

void CCatRoster::BeginDay()
{
    for (CCatRecord& record : m_records) {
        ResetDailyFields(record);
        record.SetTalkStep(0);
        record.SetS8(CCatRecord::kTalkCursorOffset, 0);
        record.SetTalkMark(false);
        // Done before the refreshes below, which may rebuild the record. Only state 2 changes
        // here; hired cats in state 4 wait for TickArrivals.
        if (record.GetState() == kCatJoining)
            record.SetState(kCatResident);
        record.RefreshImported(*this);
        record.RefreshCardGuest();
        // From here on the resets act on the record as the two refreshes left it, so a cat rebuilt
        // today also starts with clean daily talk data.
        record.GetTalkMemory().ResetDaily();
        record.ClearEventTalks();
        record.SetCarriedCharacter(-1);
        record.ResetParamBytes();
    }
}

void CCatRoster::ResumeDay()
{
    for (CCatRecord& record : m_records) {
        // The player's own record keeps its place and cast data when a day is resumed. For the
        // other cats less is reset than in BeginDay: talk step, talk mark, daily talk memory and
        // carried character stay, and joining cats do not become residents.
        if (record.GetId() != 0) {
            ResetDailyFields(record);
            record.ClearEventTalks();
            record.RefreshImported(*this);
            record.RefreshCardGuest();
        }
        record.ResetParamBytes();
    }
}

void CCatRoster::SaveMoods()
{
    // Moods are kept by record position, not by id, so the records must keep their order until
    // RestoreMoods. After Clear the list is empty and restoring changes nothing.
    m_moods.Clear();
    ForEachUsed(m_records, m_usedCount, [&](const CCatRecord& record) { m_moods.PushBack(record.GetMood()); });
}

void CCatRoster::RestoreMoods()
{
    const uint32_t count = std::min<uint32_t>(m_moods.Count(), std::min<uint32_t>(m_usedCount, kRecordCount));
    for (uint32_t i = 0; i < count; ++i)
        m_records[i].SetMood(m_moods[i]);
}

CCatRoster* CurrentCatRoster()
{
    CGameData* data = GetGameData();
    CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    return village != nullptr ? &village->GetRoster() : nullptr;
}

namespace {

int32_t ImportLinkOf(const CCatRecord& record)
{
    const int32_t id = record.GetId();
    return id >= 0 ? CCharacterRow(static_cast<uint32_t>(id)).GetImportedLink() : 0;
}

// Every record with an import link swapped out and so put outside.
void SwapOutImported(CCatRoster& roster)
{
    for (int32_t i = 0; i < CCatRoster::kRecordCount; ++i) {
        CCatRecord* record = roster.GetByIndex(i);
        if (ImportLinkOf(*record) > 0) {
            record->SetSwappedOut(true);
            record->RefreshImported(roster);
        }
    }
}

// Takes the record out of its workplace, so the cat is not listed or counted there a second time
// beside the record that received its data.
void ClearSeatWork(CCatRecord& record)
{
    record.SetWorkplaceOrder(-1);
    record.SetWorkplace(-1);
    record.SetMaster(false);
    record.SetChief(false);
}

// into takes from's data; from is swapped out and into back in.
void MoveSeat(CCatRoster& roster, CCatRecord& from, CCatRecord& into)
{
    // The copy comes first, because refreshing a swapped-out record puts it outside. If from and
    // into are the same record, the two flag calls leave it swapped in, which undoes
    // SwapOutImported for it.
    into.CopySavedFrom(from);
    from.SetSwappedOut(true);
    into.SetSwappedOut(false);
    from.RefreshImported(roster);
    into.RefreshImported(roster);
}

// Pairs each record with an import link of 1 to 5 with the record of the same import slot for the
// local player's index. Link 3 with player 1 asks for ImportedCatRowId(2, 1). Outside players 0 to
// 3 no step runs, and a pair may be one record twice.
template <typename Step>
void ForEachSeatTwin(CCatRoster& roster, Step step)
{
    const int32_t player = GameDataPlayerIndex();
    if (player < 0 || player > 3)
        return;
    for (int32_t i = 0; i < CCatRoster::kRecordCount; ++i) {
        CCatRecord* q = roster.GetByIndex(i);
        const int32_t link = ImportLinkOf(*q);
        if (link < 1 || link > 5)
            continue;
        const int32_t twinId = ImportedCatRowId(link - 1, player);
        CCatRecord* twin = twinId >= 0 ? roster.FindById(twinId) : nullptr;
        if (twin != nullptr)
            step(*q, *twin);
    }
}

}  // namespace

void CCatRoster::MoveImportedCatsToSeat()
{
    // All linked records go out first and the loop brings back only the receiving ones. Those
    // without a twin, or with a link above 5, therefore stay swapped out.
    SwapOutImported(*this);
    CGameData* data = GetGameData();
    ForEachSeatTwin(*this, [&](CCatRecord& q, CCatRecord& twin) {
        MoveSeat(*this, q, twin);
        // A cat already in its seat's record must keep its work; going on would clear the
        // workplace of the very record just brought back.
        if (q.GetId() == twin.GetId())
            return;
        ClearSeatWork(q);
        if (data != nullptr)
            data->GetMemberSelection().ReplaceId(q.GetId(), twin.GetId());
    });
}

void CCatRoster::MoveImportedCatsBack()
{
    SwapOutImported(*this);
    CGameData* data = GetGameData();
    ForEachSeatTwin(*this, [&](CCatRecord& q, CCatRecord& twin) {
        // The same move with the roles exchanged: the twin gives its data back to q, and the
        // twin's work is cleared afterwards.
        MoveSeat(*this, twin, q);
        if (q.GetId() == twin.GetId())
            return;
        ClearSeatWork(twin);
        if (data != nullptr)
            data->GetMemberSelection().ReplaceId(twin.GetId(), q.GetId());
    });
}

bool CCatRoster::IsLocalImportedCatId(int32_t id)
{
    // The id is tested for being non-negative because ImportedCatRowId can itself give a negative
    // result, which must not match.
    for (int32_t slot = 0; slot < 5; ++slot)
        if (id >= 0 && ImportedCatRowId(slot, GameDataPlayerIndex()) == id)
            return true;
    return false;
}

int32_t CCatRoster::CountVillageCatalogue() const
{
    CParamManager* params = GetParamManager();
    if (params == nullptr)
        return 0;
    int32_t count = 0;
    const int32_t rows = params->GetRowCount(CCharacterRow::kTableKey);
    for (int32_t i = 0; i < rows; ++i) {
        const CCharacterRow row(params->GetRowViewByIndex(CCharacterRow::kTableKey, i));
        const int32_t kind = CCatRecord::EffectiveKind(row);
        if (row.GetImportedLink() > 0) {
            const int32_t id = static_cast<int32_t>(params->GetRowId(CCharacterRow::kTableKey, i));
            // An imported row counts only while its import holds a cat, since its effective kind
            // is 2 otherwise, and only if it belongs to the local player.
            count += kind == 0 && IsLocalImportedCatId(id) ? 1 : 0;
        } else if (row.GetGuestLink() <= 0) {
            // Rows with a guest-card link do not reach this line and are not counted, whether or
            // not their slot holds a card.
            count += kind == 0 || kind == 1 ? 1 : 0;
        }
    }
    return count;
}
