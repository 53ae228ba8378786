/*
 * Counts misses for the items whose parameter row holds a threshold other than 0. Clear builds the
 * list from the item table, CountMiss and Reset move the counts, and LastDueId compares them with
 * the thresholds, which are read from the rows at each query and not saved.
 */
#include "gamedata/records/DropGuaranteeTable.h"

#include "foundation/util/LittleEndian.h"
#include "gamedata/items/ItemStack.h"
#include "resource/ParamManager.h"

#include <algorithm>

namespace {

constexpr int32_t kItemParamKey = 7;
constexpr uint32_t kThresholdOffset = 136;

}  // namespace

void CDropGuaranteeTable::EmptyUsed()
{
    // Works from the current used count, so it must run before Clear sets that to 0.
    std::fill(m_entries, m_entries + std::min<int32_t>(m_usedCount, kEntryCount), Entry{});
}

void CDropGuaranteeTable::Clear()
{
    m_usedCount = 0;
    CParamManager* params = GetParamManager();
    if (params == nullptr)
        return;
    const int32_t rows = params->GetRowCount(kItemParamKey);
    // Rows beyond a full table get no entry.
    for (int32_t i = 0; i < rows && m_usedCount < kEntryCount; ++i) {
        const CParamRowView row = params->GetRowViewByIndex(kItemParamKey, i);
        if (row && row.U32(kThresholdOffset) != 0)
            m_entries[m_usedCount++] = {static_cast<uint16_t>(params->GetRowId(kItemParamKey, i)), 0};
    }
}

int32_t CDropGuaranteeTable::LastDueId() const
{
    // The loop does not stop at a hit, so of several due items the last entry wins; -1 when none
    // is due.
    int32_t due = -1;
    for (const Entry& entry : m_entries) {
        if (entry.itemId == 0)
            continue;
        const CParamRowView row = ItemParamRow(entry.itemId);
        if (row && entry.misses >= row.U32(kThresholdOffset))
            due = entry.itemId;
    }
    return due;
}

void CDropGuaranteeTable::CountMiss(int32_t itemId)
{
    // The count stops at kMaxMisses instead of growing on.
    for (Entry& entry : m_entries)
        if (Matches(entry, itemId) && entry.misses < kMaxMisses)
            ++entry.misses;
}

void CDropGuaranteeTable::Reset(int32_t itemId)
{
    for (Entry& entry : m_entries)
        if (Matches(entry, itemId))
            entry.misses = 0;
}

void CDropGuaranteeTable::WriteSave(SaveDest destination) const
{
    // Every entry is written, used or not, at 4 bytes each.
    for (int32_t i = 0; i < kEntryCount; ++i) {
        StoreLe16(destination.data() + 4 * i, m_entries[i].itemId);
        StoreLe16(destination.data() + 4 * i + 2, m_entries[i].misses);
    }
}

void CDropGuaranteeTable::ReadSave(SaveSource source)
{
    for (int32_t i = 0; i < kEntryCount; ++i)
        m_entries[i] = {LoadLe16(source.data() + 4 * i), LoadLe16(source.data() + 4 * i + 2)};
}
