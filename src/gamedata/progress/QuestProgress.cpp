/*
 * Tracks which quests and village quests are open or done, one entry per param table row, and
 * decides which quest opens next. Clear builds the entries from the tables, so it has to run with
 * them loaded before finds, counts or reads have anything to work on. Group, order and kind are
 * looked up in the quest table by the entry's id when a method needs them. OpenNextInGroup opens
 * at most one quest per call, and RefillGroup repeats it towards a target.
 */
#include "gamedata/progress/QuestProgress.h"

#include "foundation/util/LittleEndian.h"
#include "gamedata/GameData.h"
#include "gamedata/records/PendingEntryRecord.h"
#include "resource/ParamManager.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kNoLimit = -1;
// Most village quests of a kind opened per day.
constexpr int32_t kDailyOpenLimit[CQuestProgress::kVillageQuestKinds] = {kNoLimit, 100, 100, 100};
// The kind's limit as the day-start counter groups test it.
constexpr int32_t kKindLimit[CQuestProgress::kVillageQuestKinds] = {-1, -1, 0, 0};
constexpr int32_t kQuest412 = 412;
// Quests that must not be open and undone for group 1 to count as done.
constexpr int32_t kGroup1Blockers[] = {507, 514, 512, 501, 505, 103, 511, 506, 204, 111, 211, 205, 312, 503};

struct QuestRowFields
{
    int32_t group = 0;
    int32_t order = 0;
    int32_t kind = 0;
};

// Group and order are read unsigned and kind signed, so a kind byte of 0xFF gives -1, which none
// of the kind tests below match.
QuestRowFields ReadQuestRow(const CParamRowView& row)
{
    return {row.U8(CQuestProgress::kGroupOffset), row.U8(CQuestProgress::kOrderOffset),
            row.S8(CQuestProgress::kKindOffset)};
}

bool IsTableLoaded(int32_t key)
{
    const CParamManager* params = GetParamManager();
    return params != nullptr && params->GetTable(key) != nullptr;
}

// A quest id that a system-image record does not carry over.
bool IsSkippedSystemId(int32_t id) { return (id >= 9100 && id <= 9290) || id == 9500; }

template <typename Entry>
Entry* FindIn(Entry* entries, uint32_t count, int32_t id)
{
    for (uint32_t i = 0; i < count; ++i) {
        if (entries[i].GetId() == id)
            return &entries[i];
    }
    return nullptr;
}

template <typename Entry>
Entry* EntryAt(Entry* entries, uint32_t count, int32_t i)
{
    return i >= 0 && static_cast<uint32_t>(i) < count ? &entries[i] : nullptr;
}

int32_t CountDone(const CQuestProgressEntry* entries, uint32_t count)
{
    return static_cast<int32_t>(
        std::count_if(entries, entries + count, [](const CQuestProgressEntry& e) { return e.IsDone(); }));
}

}  // namespace

CQuestProgress::CQuestProgress() { ClearHeader(); }

CQuestProgress::~CQuestProgress() = default;

void CQuestProgress::ClearHeader()
{
    std::memset(m_header, 0, sizeof(m_header));
    // 0xFFFFFFFF reads back as -1, the free mark that TagQuest looks for; a slot left at 0 would
    // count as holding quest 0.
    for (uint32_t slot = 0; slot < kTagCount; ++slot)
        StoreLe32(m_header + 4 * slot, 0xFFFFFFFFu);
}

void CQuestProgress::SetRowCount(uint32_t offset, uint32_t rows)
{
    StoreLe16(m_header + offset, static_cast<uint16_t>(rows));
}

void CQuestProgress::Clear()
{
    ClearHeader();
    const CParamManager* params = GetParamManager();
    if (params == nullptr || !IsTableLoaded(kQuestTableKey))
        return;
    const uint32_t questRows = params->GetRowCount(kQuestTableKey);
    SetRowCount(kQuestRowCountOffset, questRows);
    // The header keeps the table's row count, while the entry count is capped at the array's
    // capacity. Rows past the cap get no entry, so FindQuest returns null for their ids.
    m_questCount = std::min(questRows, kQuestCapacity);
    for (uint32_t i = 0; i < m_questCount; ++i)
        m_quests[i].ClearWithId(static_cast<int32_t>(params->GetRowId(kQuestTableKey, static_cast<int32_t>(i))));
    if (!IsTableLoaded(kVillageQuestTableKey))
        return;
    const uint32_t villageRows = params->GetRowCount(kVillageQuestTableKey);
    SetRowCount(kVillageQuestRowCountOffset, villageRows);
    m_villageQuestCount = std::min(villageRows, kVillageQuestCapacity);
    for (uint32_t i = 0; i < m_villageQuestCount; ++i) {
        const int32_t id = static_cast<int32_t>(params->GetRowId(kVillageQuestTableKey, static_cast<int32_t>(i)));
        m_villageQuests[i].ClearWithId(id);
    }
    ClearDailyCounts();
}

CQuestProgressEntry* CQuestProgress::FindQuest(int32_t id) { return FindIn(m_quests, m_questCount, id); }
const CQuestProgressEntry* CQuestProgress::FindQuest(int32_t id) const { return FindIn(m_quests, m_questCount, id); }

CQuestProgressEntry* CQuestProgress::FindVillageQuest(int32_t id)
{
    return FindIn(m_villageQuests, m_villageQuestCount, id);
}

const CQuestProgressEntry* CQuestProgress::FindVillageQuest(int32_t id) const
{
    return FindIn(m_villageQuests, m_villageQuestCount, id);
}

CQuestProgressEntry* CQuestProgress::QuestAt(int32_t i) { return EntryAt(m_quests, m_questCount, i); }
const CQuestProgressEntry* CQuestProgress::QuestAt(int32_t i) const { return EntryAt(m_quests, m_questCount, i); }

CQuestProgressEntry* CQuestProgress::VillageQuestAt(int32_t i)
{
    return EntryAt(m_villageQuests, m_villageQuestCount, i);
}

const CQuestProgressEntry* CQuestProgress::VillageQuestAt(int32_t i) const
{
    return EntryAt(m_villageQuests, m_villageQuestCount, i);
}

int32_t CQuestProgress::CountDoneQuests() const { return CountDone(m_quests, m_questCount); }
int32_t CQuestProgress::CountDoneVillageQuests() const { return CountDone(m_villageQuests, m_villageQuestCount); }

int32_t CQuestProgress::GetTaggedQuest(uint32_t slot) const
{
    return slot < kTagCount ? static_cast<int32_t>(LoadLe32(m_header + 4 * slot)) : -1;
}

bool CQuestProgress::IsQuestTagged(int32_t id) const
{
    for (uint32_t slot = 0; slot < kTagCount; ++slot) {
        if (GetTaggedQuest(slot) == id)
            return true;
    }
    return false;
}

void CQuestProgress::TagQuest(int32_t id)
{
    // This also stops an id of -1, which matches any free slot. When all slots are taken by other
    // ids, the loop below ends with nothing stored.
    if (IsQuestTagged(id))
        return;
    for (uint32_t slot = 0; slot < kTagCount; ++slot) {
        if (GetTaggedQuest(slot) == -1) {
            StoreLe32(m_header + 4 * slot, static_cast<uint32_t>(id));
            return;
        }
    }
}

bool CQuestProgress::OpenVillageQuest(int32_t id)
{
    const CParamRowView row = LookUpRecordRow(kVillageQuestTableKey, id);
    if (!row)
        return false;
    const int32_t kind = row.U8(kVillageQuestKindOffset);
    if (kind >= kVillageQuestKinds)
        return false;
    // For kind 1 the 100th opening of the day passes with 99 counted and the next is refused; kind
    // 0 has no limit, though its openings are counted as well.
    if (kDailyOpenLimit[kind] != kNoLimit && m_openedToday[kind] >= kDailyOpenLimit[kind])
        return false;
    CQuestProgressEntry* entry = FindVillageQuest(id);
    if (entry == nullptr)
        return false;
    entry->SetOpen(true);
    ++m_openedToday[kind];
    return true;
}

bool CQuestProgress::IsVillageQuestKindAtLimit(int32_t kind) const
{
    return kind >= 0 && kind < kVillageQuestKinds && m_openedToday[kind] >= kKindLimit[kind];
}

int32_t CQuestProgress::GetOpenedToday(int32_t kind) const
{
    return kind >= 0 && kind < kVillageQuestKinds ? m_openedToday[kind] : 0;
}

void CQuestProgress::ClearDailyCounts() { std::fill(std::begin(m_openedToday), std::end(m_openedToday), 0); }

bool CQuestProgress::IsQuest412Done() const
{
    const CQuestProgressEntry* entry = FindQuest(kQuest412);
    return entry != nullptr && entry->IsDone();
}

// Scans the group's undone quests once and opens the closed, eligible one with the lowest order.
// An open quest of kind 3 or 4 anywhere in the group holds back the opening; an open quest of kind
// 0 does not.
void CQuestProgress::OpenNextInGroup(int32_t group)
{
    const bool allow4 = IsQuest412Done();
    CQuestProgressEntry* candidate = nullptr;
    int32_t candidateOrder = 0;
    bool limitedOpen = false;
    for (uint32_t i = 0; i < m_questCount; ++i) {
        CQuestProgressEntry& entry = m_quests[i];
        if (entry.IsDone())
            continue;
        const CParamRowView row = LookUpRecordRow(kQuestTableKey, entry.GetId());
        if (!row)
            continue;
        const QuestRowFields fields = ReadQuestRow(row);
        if (fields.group != group || fields.order == 0)
            continue;
        if (entry.IsOpen()) {
            if (fields.kind == 3 || fields.kind == 4)
                limitedOpen = true;
            continue;
        }
        // Kind 4 waits until quest 412 is done. With eligible quests of order 5, 2 and 2, the
        // first of the two at 2 wins, because an equal order does not replace the candidate.
        const bool eligible = fields.kind == 0 || fields.kind == 3 || (fields.kind == 4 && allow4);
        if (eligible && (candidate == nullptr || fields.order < candidateOrder)) {
            candidate = &entry;
            candidateOrder = fields.order;
        }
    }
    // This is decided after the whole loop, since the blocking quest may come later in the array
    // than the candidate.
    if (!limitedOpen && candidate != nullptr)
        candidate->SetOpen(true);
}

int32_t CQuestProgress::CountOpenInGroup(int32_t group) const
{
    int32_t count = 0;
    for (uint32_t i = 0; i < m_questCount; ++i) {
        const CQuestProgressEntry& entry = m_quests[i];
        if (entry.IsDone() || !entry.IsOpen())
            continue;
        const CParamRowView row = LookUpRecordRow(kQuestTableKey, entry.GetId());
        if (!row)
            continue;
        const QuestRowFields fields = ReadQuestRow(row);
        // These are the kinds that OpenNextInGroup can open, so RefillGroup compares like with
        // like; kind 4 counts even while quest 412 is not done.
        if (fields.group == group && fields.order > 0 && (fields.kind == 0 || fields.kind == 3 || fields.kind == 4))
            ++count;
    }
    return count;
}

void CQuestProgress::RefillGroup(int32_t kind, int32_t group)
{
    if (GetGameData() == nullptr)
        return;
    if (kind == 0) {
        OpenNextInGroup(group);
        return;
    }
    if (kind != 3 && kind != 4)
        return;
    // Open quests a group keeps, by group 0..3, for kinds 3 and 4.
    static constexpr int32_t kTargets[4][2] = {{1, 1}, {3, 3}, {3, 1}, {3, 3}};
    // The row is the group and the column is kind - 3: group 2 has target 3 for kind 3 but 1 for
    // kind 4. Any other group gets target 0 and opens nothing.
    const int32_t target = group >= 0 && group < 4 ? kTargets[group][kind - 3] : 0;
    // n rises once per pass whether or not a quest opened, so the loop ends even when nothing can
    // open. For group 1 with none open and target 3, a first pass that opens a kind 3 quest leaves
    // the other two passes without effect.
    for (int32_t n = CountOpenInGroup(group); n < target; ++n)
        OpenNextInGroup(group);
}

int32_t CQuestProgress::CountDoneInGroup(int32_t group) const
{
    int32_t count = 0;
    for (uint32_t i = 0; i < m_questCount; ++i) {
        const CQuestProgressEntry& entry = m_quests[i];
        if (!entry.IsDone())
            continue;
        const CParamRowView row = LookUpRecordRow(kQuestTableKey, entry.GetId());
        const QuestRowFields fields = ReadQuestRow(row);
        if (row && fields.group == group && fields.order > 0)
            ++count;
    }
    return count;
}

// Walks the table rather than the entries and fails on the first row chosen by keep whose entry is
// not done, open or not. A row without an entry is passed over. The result is true when keep picks
// no row, but false when the table is not loaded.
template <typename Keep>
bool CQuestProgress::NoOpenUndoneRow(Keep keep) const
{
    const CParamManager* params = GetParamManager();
    if (params == nullptr || !IsTableLoaded(kQuestTableKey))
        return false;
    const int32_t rows = params->GetRowCount(kQuestTableKey);
    for (int32_t i = 0; i < rows; ++i) {
        const CParamRowView row = params->GetRowViewByIndex(kQuestTableKey, i);
        const int32_t id = static_cast<int32_t>(params->GetRowId(kQuestTableKey, i));
        const QuestRowFields fields = ReadQuestRow(row);
        if (fields.order == 0 || fields.kind == 2 || !keep(id, fields.group))
            continue;
        const CQuestProgressEntry* entry = FindQuest(id);
        if (entry != nullptr && !entry->IsDone())
            return false;
    }
    return true;
}

bool CQuestProgress::AreMainQuestsDone() const
{
    return NoOpenUndoneRow([](int32_t, int32_t group) { return group == 0 || group == 1 || group == 3; });
}

bool CQuestProgress::AreGroup2QuestsDone() const
{
    return NoOpenUndoneRow([](int32_t, int32_t group) { return group == 2; });
}

bool CQuestProgress::AreGroup1QuestsDone() const
{
    if (!IsTableLoaded(kQuestTableKey))
        return false;
    // The listed quests count against the group only while open and undone; one still closed does
    // not matter. The scan after this loop leaves them out, as it would demand that they be done.
    for (const int32_t id : kGroup1Blockers) {
        const CQuestProgressEntry* entry = FindQuest(id);
        if (entry != nullptr && entry->IsOpen() && !entry->IsDone())
            return false;
    }
    return NoOpenUndoneRow([](int32_t id, int32_t group) {
        return group == 1 &&
               std::find(std::begin(kGroup1Blockers), std::end(kGroup1Blockers), id) == std::end(kGroup1Blockers);
    });
}

void CQuestProgress::WriteSave(SaveDest destination) const
{
    std::memcpy(destination.data(), m_header, kHeaderSize);
    for (uint32_t i = 0; i < m_questCount; ++i)
        m_quests[i].WriteSave(destination.subspan(kQuestsOffset + i * kEntrySize).first<kEntrySize>());
    // Village entries start at a fixed offset whatever the number of quest entries. Only entries
    // in use are written, so the bytes of unused slots keep what the destination held.
    for (uint32_t i = 0; i < m_villageQuestCount; ++i)
        m_villageQuests[i].WriteSave(destination.subspan(kVillageQuestsOffset + i * kEntrySize).first<kEntrySize>());
}

void CQuestProgress::ReadSave(SaveSource source)
{
    // Records go to entries by position, so Clear must have set the entry counts first. The header
    // brings its stored row counts along, but the loops do not use them.
    std::memcpy(m_header, source.data(), kHeaderSize);
    for (uint32_t i = 0; i < m_questCount; ++i)
        m_quests[i].ReadSave(source.subspan(kQuestsOffset + i * kEntrySize).first<kEntrySize>());
    for (uint32_t i = 0; i < m_villageQuestCount; ++i)
        m_villageQuests[i].ReadSave(source.subspan(kVillageQuestsOffset + i * kEntrySize).first<kEntrySize>());
}

void CQuestProgress::ReadSystem(SystemSource source)
{
    // Only the tag slots are taken; the rest of the header stays as it was.
    std::memcpy(m_header, source.data(), 4 * kTagCount);
    auto apply = [&source](uint32_t offset, auto find) {
        const auto record = source.subspan(offset).template first<kEntrySize>();
        const int32_t id = static_cast<int32_t>(LoadLe32(record.data()));
        // Records are matched by id, not by position. Ids 9100 to 9290 and 9500 are skipped, so
        // 9290 is dropped while 9291 is looked up; an id without an entry is ignored.
        if (IsSkippedSystemId(id))
            return;
        if (CQuestProgressEntry* entry = find(id))
            entry->ApplySystem(record);
    };
    // One offset runs through both loops, so the village records begin right after the last quest
    // record and the loops cannot change places.
    uint32_t offset = kHeaderSize;
    for (uint32_t i = 0; i < kSystemQuestRecords; ++i, offset += kEntrySize)
        apply(offset, [this](int32_t id) { return FindQuest(id); });
    for (uint32_t i = 0; i < kSystemVillageQuestRecords; ++i, offset += kEntrySize)
        apply(offset, [this](int32_t id) { return FindVillageQuest(id); });
}
