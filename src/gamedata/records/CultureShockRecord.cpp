/*
 * Keeps the whole record as one byte array already in save layout, so saving and loading are plain
 * copies and every accessor works out an offset into it. Record looks up the row, adds its points
 * and then has Set turn the bit on, which can lead to the medal check. MarkViewed fills the viewed
 * list, and CommitViewed copies it over the list that WasViewedBefore reads. Bits are chosen by
 * row id, not by row index.
 */
#include "gamedata/records/CultureShockRecord.h"

#include "foundation/util/LittleEndian.h"
#include "gamedata/GameData.h"
#include "resource/ParamManager.h"
#include "resource/ParamRowHelpers.h"

#include <algorithm>
#include <cstring>

namespace {

int32_t TableKey(int32_t table) { return CCultureShockRecord::kFirstTableKey + table; }

bool TableLoaded(const CParamManager* params, int32_t table)
{
    return params != nullptr && params->GetRowCount(TableKey(table)) > 0;
}

}  // namespace

void CCultureShockRecord::Zero() { std::memset(m_bytes, 0, sizeof(m_bytes)); }

void CCultureShockRecord::ClearAll()
{
    Zero();
    SetStartRows();
}

void CCultureShockRecord::SetStartRows()
{
    CParamManager* params = GetParamManager();
    for (int32_t t = 0; t < kTableCount; ++t) {
        if (!TableLoaded(params, t))
            return;
        const int32_t key = TableKey(t);
        const int32_t rows = params->GetRowCount(key);
        for (int32_t i = 0; i < rows; ++i) {
            // Each bit newly set here also runs the medal check when game data exists.
            if (params->GetRowViewByIndex(key, i).U8(kRowAtStartOffset) == 1)
                Set(t, static_cast<int32_t>(params->GetRowId(key, i)), true, true);
        }
    }
}

bool CCultureShockRecord::IsSet(int32_t table, int32_t id) const
{
    if (!InRange(table, id))
        return false;
    // Table 2, id 21: byte 2 * 1,250 + 2 = 2,502, bit 5.
    return (m_bytes[uint32_t(table) * kTableBytes + uint32_t(id) / 8] >> (id & 7) & 1) != 0;
}

void CCultureShockRecord::Set(int32_t table, int32_t id, bool value, bool runMedalCheck)
{
    // An unchanged bit also skips the medal check, so setting the same shock again costs nothing
    // more.
    if (!InRange(table, id) || IsSet(table, id) == value)
        return;
    uint8_t& byte = m_bytes[uint32_t(table) * kTableBytes + uint32_t(id) / 8];
    const uint8_t bit = static_cast<uint8_t>(1u << (id & 7));
    byte = value ? uint8_t(byte | bit) : uint8_t(byte & ~bit);
    if (runMedalCheck) {
        if (CGameData* data = GetGameData())
            CheckMedalCultureShocks(data->GetMedalRecord());
    }
}

uint8_t CCultureShockRecord::GetByte(int32_t table, int32_t index) const
{
    if (table < 0 || table >= kTableCount || index < 0 || index >= int32_t(kTableBytes))
        return 0;
    return m_bytes[uint32_t(table) * kTableBytes + uint32_t(index)];
}

void CCultureShockRecord::CopyTableIn(int32_t table, const uint8_t* source)
{
    if (table >= 0 && table < kTableCount && source != nullptr)
        std::memcpy(m_bytes + uint32_t(table) * kTableBytes, source, kTableBytes);
}

void CCultureShockRecord::CopyTableOut(int32_t table, uint8_t* destination) const
{
    if (table >= 0 && table < kTableCount && destination != nullptr)
        std::memcpy(destination, m_bytes + uint32_t(table) * kTableBytes, kTableBytes);
}

bool CCultureShockRecord::IsComplete() const
{
    CParamManager* params = GetParamManager();
    // Without a manager no row can be outstanding, so the answer is true; a table with no rows
    // holds nothing back either. True alone does not prove that a shock was met.
    if (params == nullptr)
        return true;
    for (int32_t t = 0; t < kTableCount; ++t) {
        const int32_t key = TableKey(t);
        const int32_t rows = params->GetRowCount(key);
        for (int32_t i = 0; i < rows; ++i) {
            // A row with a negative list order is not asked for, so an unlisted shock cannot block
            // completion.
            if (params->GetRowViewByIndex(key, i).S32(kRowListOrderOffset) < 0)
                continue;
            if (!IsSet(t, static_cast<int32_t>(params->GetRowId(key, i))))
                return false;
        }
    }
    return true;
}

bool CCultureShockRecord::Record(int32_t table, int32_t id)
{
    if (table < 0 || table >= kTableCount || id < 0)
        return false;
    const CParamRowView row = LookUpParamRow(TableKey(table), static_cast<uint32_t>(id));
    if (!row)
        return false;
    // A repeatable row passes even when its bit is set. It then earns its points again, while Set
    // returns early and runs no medal check.
    if (row.U8(kRowRepeatableOffset) == 0 && IsSet(table, id))
        return false;
    // Added in 64 bits so the sum cannot overflow before the clamp: 999,990 + 50 ends as 999,999.
    SetPoints(int64_t(GetPoints()) + row.S32(kRowPointsOffset));
    Set(table, id, true, true);
    return true;
}

bool CCultureShockRecord::ListHas(uint32_t tableOffset, uint32_t idOffset, int32_t table, int32_t id) const
{
    for (int32_t i = 0; i < kListLength; ++i) {
        // Free entries hold id 0, so without this test a query for id 0 of table 0 would match
        // them.
        if (id != 0 && m_bytes[tableOffset + uint32_t(i)] == table &&
            LoadLe16(m_bytes + idOffset + 2 * uint32_t(i)) == id)
            return true;
    }
    return false;
}

// Entries fill from the front without gaps, so the first free one proves the pair is not yet held
// and takes it. A pair already held is left where it is. Once all 150 are taken, a new pair is
// dropped.
void CCultureShockRecord::MarkViewed(int32_t table, int32_t id)
{
    // Id 0 marks a free entry, so it cannot be kept.
    if (table < 0 || table > 255 || id <= 0 || id > 0xFFFF)
        return;
    for (int32_t i = 0; i < kListLength; ++i) {
        uint8_t* t = m_bytes + kViewedTableOffset + uint32_t(i);
        uint8_t* entry = m_bytes + kViewedIdOffset + 2 * uint32_t(i);
        const uint16_t held = LoadLe16(entry);
        if (held == 0) {
            *t = static_cast<uint8_t>(table);
            StoreLe16(entry, static_cast<uint16_t>(id));
            return;
        }
        if (*t == table && held == id)
            return;
    }
}

bool CCultureShockRecord::IsViewed(int32_t table, int32_t id) const
{
    return ListHas(kViewedTableOffset, kViewedIdOffset, table, id);
}

bool CCultureShockRecord::WasViewedBefore(int32_t table, int32_t id) const
{
    return ListHas(kCommittedTableOffset, kCommittedIdOffset, table, id);
}

void CCultureShockRecord::CommitViewed()
{
    // Table and id of an entry share an index across two arrays, so both arrays must be copied
    // together. The viewed list is not emptied and goes on filling after a commit.
    std::memcpy(m_bytes + kCommittedTableOffset, m_bytes + kViewedTableOffset, kListLength);
    std::memcpy(m_bytes + kCommittedIdOffset, m_bytes + kViewedIdOffset, 2 * kListLength);
}

int32_t CCultureShockRecord::GetPoints() const { return static_cast<int32_t>(LoadLe32(m_bytes + kPointsOffset)); }

void CCultureShockRecord::SetPoints(int64_t points)
{
    // Clamped before the cast, as a negative total would otherwise turn into a huge unsigned one.
    StoreLe32(m_bytes + kPointsOffset, static_cast<uint32_t>(std::clamp<int64_t>(points, 0, kPointsMax)));
}

void CCultureShockRecord::WriteSave(SaveDest destination) const { std::memcpy(destination.data(), m_bytes, kSaveSize); }

void CCultureShockRecord::ReadSave(SaveSource source) { std::memcpy(m_bytes, source.data(), kSaveSize); }

void CCultureShockRecord::ReadSystem(SystemSource source)
{
    // Tables 6..8 and both lists are not in this form and keep what the record held, hence the
    // need for a cleared record.
    std::memcpy(m_bytes, source.data(), kSystemTables * kTableBytes);
    // The copy has just replaced the start-of-game bits of tables 0..5, so they are set again.
    SetStartRows();
    // Kept in range like every other writer of the points: the image comes
    // from a file.
    SetPoints(static_cast<int32_t>(LoadLe32(source.data() + kSystemTables * kTableBytes)));
}
