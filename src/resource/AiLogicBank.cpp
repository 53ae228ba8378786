/*
 * Condenses parameter rows into fixed arrays indexed by kind, the position of a logic id in
 * AiLogicKindIds. Build looks up each kind's row in the affordance tables and packs its flag and
 * value pairs into a bit mask plus a value array. The packed records are copies, so they do not
 * need the affordance bank once Build has returned. FillSuggestEntries works separately, from the
 * parameter manager.
 */
#include "resource/AiLogicBank.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapIds.h"
#include "resource/AffordanceBank.h"
#include "resource/ParamManager.h"

namespace {

CAiLogicBank* s_aiLogicBank = nullptr;

constexpr int32_t kSuggestParamKey = 30;
constexpr uint32_t kAffordanceEntrySize = 4;

// Entry 3, for example, has its flag at byte 12 and its value at byte 14.
bool EntrySet(const CParamRowView& row, uint32_t entry) { return row.S16(entry * kAffordanceEntrySize) != 0; }

int16_t EntryValue(const CParamRowView& row, uint32_t entry) { return row.S16(entry * kAffordanceEntrySize + 2); }

}  // namespace

// A position here is the kind index into the point, table and suggest arrays alike: 1420 is kind
// 3. Reordering the ids renumbers the kinds for every user of those arrays.
const int32_t AiLogicKindIds[kAiLogicKindCount] = {
    1080, 1400, 1410,  1420,  1440,  1520,  1530,  1540,  1550,  1560,  1570,  1580,  1590,
    1610, 1620, 1630,  1640,  1650,  1660,  1670,  9950,  9952,  9954,  9955,  9961,  9963,
    9969, 9975, 11080, 11420, 11440, 11560, 11570, 11580, 11640, 11650, 19950, 19952, 19969,
};

int32_t AiLogicKindIndex(int32_t logicId)
{
    for (int32_t kind = 0; kind < kAiLogicKindCount; ++kind) {
        if (AiLogicKindIds[kind] == logicId)
            return kind;
    }
    return -1;
}

CAiLogicBank* GetAiLogicBank() { return s_aiLogicBank; }

bool CAiLogicBank::Create()
{
    if (s_aiLogicBank != nullptr)
        return true;
    s_aiLogicBank = NewInHeap<CAiLogicBank>(kHeapGameResource);
    return s_aiLogicBank != nullptr;
}

void CAiLogicBank::Destroy()
{
    if (s_aiLogicBank == nullptr)
        return;
    CAiLogicBank* bank = s_aiLogicBank;
    s_aiLogicBank = nullptr;
    DeleteInHeap(bank);
}

void CAiLogicBank::FillSuggestEntries()
{
    CParamManager* params = GetParamManager();
    for (int32_t kind = 0; kind < kAiLogicKindCount; ++kind) {
        const int32_t id = AiLogicKindIds[kind];
        // Without a parameter manager the row is empty, but the logic id is still written.
        m_suggest[kind].row =
            params == nullptr ? CParamRowView{} : params->GetRowView(kSuggestParamKey, static_cast<uint32_t>(id));
        m_suggest[kind].logicId = id;
    }
}

AiPointRecord CAiLogicBank::PackPointRecord(const CParamRowView& row)
{
    AiPointRecord record;
    // Counts stored values apart from the entry number, because the skipped entries 22 to 27 leave
    // a gap in the flags but none in the values. Entry 28 sets bit 28 yet lands in values[22], and
    // entry 30 fills the last place, values[24].
    int32_t value = 0;
    for (uint32_t entry = 0; entry <= 30; ++entry) {
        if (entry >= 22 && entry <= 27)
            continue;
        if (EntrySet(row, entry))
            record.flags |= 1u << entry;
        // Stored even when the flag is clear, so that each entry keeps a fixed position.
        record.values[value++] = EntryValue(row, entry);
    }
    return record;
}

AiTableRecord CAiLogicBank::PackTableRecord(const CParamRowView& row)
{
    AiTableRecord record;
    for (uint32_t entry = 0; entry < static_cast<uint32_t>(kAiTableValueCount); ++entry) {
        if (EntrySet(row, entry))
            record.flags = static_cast<uint16_t>(record.flags | (1u << entry));
        record.values[entry] = EntryValue(row, entry);
    }
    return record;
}

void CAiLogicBank::Build(const CAffordanceBank& affordances)
{
    if (CParamFile* points = affordances.GetTable(0)) {
        for (int32_t kind = 0; kind < kAiLogicKindCount; ++kind) {
            const CParamRowView row = points->FindRowView(static_cast<uint32_t>(AiLogicKindIds[kind]));
            if (row)
                m_points[kind] = PackPointRecord(row);
        }
    }
    for (int32_t t = 1; t <= kAiLogicTableCount; ++t) {
        // Slot 0 holds the points, so slot t fills m_tables[t - 1]: slot 29 goes to index 28.
        CParamFile* table = affordances.GetTable(t);
        if (table == nullptr)
            continue;
        for (int32_t kind = 0; kind < kAiLogicKindCount; ++kind) {
            const CParamRowView row = table->FindRowView(static_cast<uint32_t>(AiLogicKindIds[kind]));
            if (row)
                m_tables[t - 1][kind] = PackTableRecord(row);
        }
    }
}

const AiTableRecord* CAiLogicBank::GetTableRecords(int32_t n) const
{
    return (n >= 0 && n < kAiLogicTableCount) ? m_tables[n] : nullptr;
}

const AiSuggestEntry* CAiLogicBank::GetSuggestEntry(int32_t logicId) const
{
    const int32_t kind = AiLogicKindIndex(logicId);
    // A known id gets a non-null entry even when its row is empty, so the row needs its own check.
    return kind < 0 ? nullptr : &m_suggest[kind];
}
