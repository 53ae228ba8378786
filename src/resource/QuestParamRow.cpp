/*
 * Maps a status type to a column of 16-bit values and reads that column from the row.
 */
#include "resource/QuestParamRow.h"

namespace {

// Types may share a column: 7, 8 and 9 all read column 3, at byte offset 6.
constexpr int8_t kQuestParamTypeColumns[19] = {0, 1, 2, -1, -1, -1, -1, 3, 3, 3, -1, 4, 5, -1, -1, -1, -1, 2, 6};

}  // namespace

int32_t QuestParamTypeColumn(int32_t type) { return (type < 0 || type > 18) ? -1 : kQuestParamTypeColumns[type]; }

int32_t CQuestParamRow::GetValueByType(int32_t type) const
{
    const int32_t column = QuestParamTypeColumn(type);
    return column < 0 ? 0 : m_row.S16(2u * static_cast<uint32_t>(column));
}
