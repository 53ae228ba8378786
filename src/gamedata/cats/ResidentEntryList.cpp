/*
 * Finds a cat among the resident entries by a linear search.
 */
#include "gamedata/cats/ResidentEntryList.h"

bool CResidentEntryList::Contains(int32_t catId) const
{
    for (const CResidentEntry& entry : m_entries)
        if (entry.catId == catId)
            return true;
    return false;
}
