/*
 * Answers three fortune queries by chaining table lookups in one loaded image. A day becomes a
 * calendar date, then a cycle number, and from that a sign or a group and sub-value, which pick
 * the row and column of a text id. Steps that find nothing return -1 or false and their callers
 * pass it on, so the text methods write their outputs only on success.
 */
#include "chr/DivineData.h"

#include "foundation/util/LittleEndian.h"
#include "fs/FileSync.h"
#include "gamedata/GameData.h"
#include "resource/MessageBank.h"

#include <algorithm>
#include <cstring>

namespace {

// Day offsets of the twelve signs in the 360-day daily cycle, which starts
// on 15 March 2010 for sign 0.
constexpr int32_t kSignOffsets[12] = {0, 37, 62, 99, 124, 161, 186, 223, 248, 273, 310, 335};
constexpr int32_t kDailyCycle = 360;
constexpr int32_t kResidentEntries = 10;

const char* Text(int32_t slot, int32_t id)
{
    const CMessageBank* bank = GetMessageBank();
    const char* text = bank != nullptr ? bank->GetMessage(slot, id) : nullptr;
    return text != nullptr ? text : "";
}

}  // namespace

bool CDivineData::Load(const char* path)
{
    Unload();
    if (LoadFileSync(m_image, path, false) <= 0 || !Check()) {
        Unload();
        return false;
    }
    return true;
}

bool CDivineData::LoadImage(const uint8_t* data, uint32_t size)
{
    Unload();
    void* block = m_image.Allocate(size);
    if (block == nullptr)
        return false;
    std::memcpy(block, data, size);
    if (!Check()) {
        Unload();
        return false;
    }
    return true;
}

bool CDivineData::Check() const
{
    const auto* bytes = static_cast<const uint8_t*>(m_image.GetData());
    const uint64_t size = m_image.GetSize();
    if (bytes == nullptr || size < kHeaderSize)
        return false;
    for (uint32_t i = 0; i < kTableCount; ++i) {
        const uint64_t table = LoadLe32(bytes + kFirstTableOffset + 4 * i);
        if (table + kTableHeaderSize > size)
            return false;
        const uint64_t data = table + LoadLe32(bytes + table);
        // With a 1000-byte file, a table at 100 and a data offset of 12, rows start at 112 and 888
        // bytes remain: 20 rows of 44 bytes (880) pass, 21 rows (924) fail.
        const uint64_t extent = uint64_t(LoadLe32(bytes + table + 4)) * LoadLe32(bytes + table + 8);
        if (data > size || extent > size - data)
            return false;
    }
    return true;
}

CDivineData::Table CDivineData::GetTable(uint32_t index) const
{
    const auto* bytes = static_cast<const uint8_t*>(m_image.GetData());
    if (bytes == nullptr || index >= kTableCount)
        return {nullptr, 0, 0};
    // The offsets are followed unchecked because both loaders keep an image only after Check. Row
    // contents are not covered by that, so queries go through Table::Row with the width they need.
    const uint32_t table = LoadLe32(bytes + kFirstTableOffset + 4 * index);
    return {bytes + table + LoadLe32(bytes + table), LoadLe32(bytes + table + 4), LoadLe32(bytes + table + 8)};
}

int32_t CDivineData::GetCycleNumber(CDayNumber day) const
{
    int32_t year = 0, month = 0, dayOfMonth = 0;
    if (!IsLoaded() || !day.ToDate(&year, &month, &dayOfMonth))
        return -1;
    const Table starts = GetTable(kMonthStarts);
    for (uint32_t n = 0; n < starts.rowCount; ++n) {
        // The year takes bytes 0 and 1 and months 1 to 12 take bytes 2 to 13, hence 14 bytes.
        const uint8_t* row = starts.Row(n, 14);
        if (row == nullptr)
            return -1;
        if (LoadLe16(row) != uint32_t(year))
            continue;
        // A month byte of 50 and the 15th give 65 % 60 = 5. A sum of 60 or 120 leaves 0, which
        // stands for place 60.
        const int32_t cycle = (row[1 + month] + dayOfMonth) % 60;
        return cycle == 0 ? 60 : cycle;
    }
    return -1;
}

int32_t CDivineData::GetSign(CDayNumber day) const
{
    const int32_t cycle = GetCycleNumber(day);
    int32_t year = 0, month = 0, dayOfMonth = 0;
    if (cycle < 0 || !day.ToDate(&year, &month, &dayOfMonth))
        return -1;
    const Table signs = GetTable(kSigns);
    for (uint32_t n = 0; n < signs.rowCount; ++n) {
        const uint8_t* row = signs.Row(n, 3);
        if (row == nullptr)
            return -1;
        // Both ends of the cycle range are included, and the row must also match the year's parity
        // (0 even, 1 odd). The index of the first matching row is the sign.
        if (row[0] <= cycle && cycle <= row[1] && row[2] == uint32_t(year & 1))
            return int32_t(n);
    }
    return -1;
}

bool CDivineData::GetCycleRow(int32_t cycle, int32_t* group, int32_t* sub) const
{
    const Table days = GetTable(kCycleDays);
    // The cycle > 0 test turns away the -1 of a failed GetCycleNumber; group and sub are then left
    // untouched.
    for (uint32_t n = 0; cycle > 0 && n < days.rowCount; ++n) {
        const uint8_t* row = days.Row(n, 4);
        if (row == nullptr)
            return false;
        if (row[2] == cycle) {
            *group = row[3];
            *sub = row[1];
            return true;
        }
    }
    return false;
}

bool CDivineData::GetGroup(CDayNumber day, int32_t* group) const
{
    int32_t sub = 0;
    return GetCycleRow(GetCycleNumber(day), group, &sub);
}

int32_t CDivineData::GetDailyTextId(CDayNumber day, CDayNumber today) const
{
    const int32_t sign = GetSign(day);
    // The sign is a row index from the file, which may hold more than twelve rows, so it is
    // bounded before it indexes kSignOffsets.
    if (sign < 0 || sign >= 12)
        return -1;
    // The sign comes from the day asked about, but the position in the cycle comes from today. On
    // 15 March 2010 sign 1 is at 37.
    const int64_t since = int64_t(today.Get()) + kSignOffsets[sign] - CDayNumber::FromDate(2010, 3, 15).Get();
    // The remainder of a negative number is negative or zero in C++, so a cycle is added and the
    // remainder taken again: -1 becomes 359, while 37 stays 37.
    const int64_t cycleDay = ((since % kDailyCycle) + kDailyCycle) % kDailyCycle;
    const uint8_t* row = GetTable(kDailyTexts).Row(cycleDay, 6);
    return row != nullptr ? int32_t(LoadLe16(row + 4)) : -1;
}

int32_t CDivineData::GetResidentTextId(CDayNumber day) const
{
    int32_t group = 0, sub = 0;
    const int32_t sign = GetSign(day);
    if (sign < 0 || !GetCycleRow(GetCycleNumber(day), &group, &sub))
        return -1;
    // The date range row picks the day row and two of its columns.
    int64_t n = 0;
    uint32_t column1 = 0, column2 = 0;
    const Table ranges = GetTable(kDateRanges);
    for (uint32_t r = 0; r < ranges.rowCount; ++r) {
        const uint8_t* row = ranges.Row(r, 15);
        if (row == nullptr)
            return -1;
        const int32_t first = int32_t(LoadLe32(row)), last = int32_t(LoadLe32(row + 4));
        // Both ends of the range belong to it, and the first matching range wins. With no match, n
        // and both columns stay 0, so the first day row is used.
        if (first <= day.Get() && day.Get() <= last) {
            n = int64_t(day.Get()) - int32_t(LoadLe32(row + 8));
            column1 = LoadLe16(row + 12);
            column2 = row[14];
            break;
        }
    }
    // A day before its range's base day takes the first row; one past the
    // table the last.
    const Table dayRows = GetTable(kDayRows);
    // An empty table has no last row to clamp to: rowCount - 1 would wrap round to a huge unsigned
    // number.
    if (dayRows.rowCount == 0)
        return -1;
    if (n < 0)
        n = 0;
    if (n >= dayRows.rowCount)
        n = dayRows.rowCount - 1;
    // The row must reach the highest of the three columns: for 3, 7 and 5 that takes 8 bytes.
    const uint32_t widest = std::max({uint32_t(sub), column1, column2}) + 1;
    const uint8_t* dayRow = dayRows.Row(n, widest);
    if (dayRow == nullptr)
        return -1;
    const uint8_t first = dayRow[sub];
    // The last value row holding the first value in the group's column; the
    // second and third values are matched alike but never used.
    int32_t k1 = 0;
    const Table values = GetTable(kValueRows);
    for (uint32_t k = 0; k < values.rowCount; ++k) {
        const uint8_t* row = values.Row(k, uint32_t(group) + 1);
        if (row == nullptr)
            return -1;
        // There is no break, so later matches replace earlier ones. Without a match k1 stays 0 and
        // selects the first entry.
        if (row[group] == first)
            k1 = int32_t(k);
    }
    if (k1 >= kResidentEntries)
        return -1;
    // Entries are 16 bits wide, so k1 = 3 reads bytes 6 and 7 and needs a row of at least 8.
    const uint8_t* texts = GetTable(kResidentTexts).Row(sign, 2 * uint32_t(k1) + 2);
    return texts != nullptr ? int32_t(LoadLe16(texts + 2 * k1)) : -1;
}

int32_t CDivineData::GetPairTextId(CDayNumber a, CDayNumber b) const
{
    int32_t groupA = 0, groupB = 0;
    // Bytes 0 to 9 of a pair row are indexed by group and the text id starts at byte 10, so a
    // groupA of 10 or more would read the id as a group.
    if (!GetGroup(a, &groupA) || !GetGroup(b, &groupB) || groupA >= 10)
        return -1;
    const Table pairs = GetTable(kPairTexts);
    for (uint32_t n = 0; n < pairs.rowCount; ++n) {
        const uint8_t* row = pairs.Row(n, 12);
        if (row == nullptr)
            return -1;
        // The first day picks the column and the second the value sought in it, so swapping the
        // days can give another text.
        if (row[groupA] == groupB)
            return int32_t(LoadLe16(row + 10));
    }
    return -1;
}

bool CDivineData::GetDailyText(CDayNumber day, const char** text) const
{
    const int32_t id = GetDailyTextId(day, GetTodayDayNumber());
    if (id < 0)
        return false;
    *text = Text(kDailySlot, id);
    return true;
}

bool CDivineData::GetResidentText(CDayNumber day, const char** first, const char** second) const
{
    const int32_t id = GetResidentTextId(day);
    if (id < 0)
        return false;
    *first = Text(kResidentSlot, id);
    *second = Text(kResidentSlot, id + 1);
    // Reached only once an id was found, so a failed query leaves the card's comment as it was.
    // Without game data the texts are still returned.
    if (CGameData* gameData = GetGameData())
        gameData->GetVillageCardAlbum().GetOwnCard().SetComment(id);
    return true;
}

bool CDivineData::GetPairText(CDayNumber a, CDayNumber b, const char** text) const
{
    const int32_t id = GetPairTextId(a, b);
    if (id < 0)
        return false;
    *text = Text(kDailySlot, id);
    return true;
}
