/*
 * Maps a status type to its fields in a ChrAbnormalParam row, by table for the column number and
 * by switch for a second set.
 */
#include "resource/ChrAbnormalRow.h"

namespace {

// Types may share a column: 7, 8 and 9 use column 3, and 2 and 17 use column 2.
constexpr int8_t kChrAbnormalColumns[19] = {0, 1, 2, -1, -1, -1, -1, 3, 3, 3, -1, 4, 5, 6, 7, -1, 8, 2, 9};

}  // namespace

int32_t ChrAbnormalColumnOfType(int32_t type) { return (type < 0 || type > 18) ? -1 : kChrAbnormalColumns[type]; }

int32_t CChrAbnormalRow::GetValueByType(int32_t type) const
{
    switch (type) {
    case 0:
    case 1:
    case 2:
        return m_row.U16(108 + 2 * static_cast<uint32_t>(type));
    case 7:
    case 8:
    case 9:
        return m_row.U16(114);
    case 11:
        return m_row.U16(116);
    case 12:
        return m_row.U16(118);
    case 18:
        return m_row.U16(120);
    default:
        return 0;
    }
}
