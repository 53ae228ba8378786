/*
 * Fetches job rows by id and tests whether a key occurs in the job table by a linear scan.
 */
#include "resource/JobRow.h"

#include "resource/ParamManager.h"
#include "resource/ParamRowHelpers.h"

CJobRow::CJobRow(uint32_t id) : m_row(LookUpParamRow(kTableKey, id)) {}

bool IsJobKey(int32_t key)
{
    const CParamManager* params = GetParamManager();
    if (params == nullptr)
        return false;
    const int32_t count = params->GetRowCount(CJobRow::kTableKey);
    for (int32_t index = 0; index < count; ++index) {
        const CParamRowView row = params->GetRowViewByIndex(CJobRow::kTableKey, index);
        // Both fields are 16 bits wide, so a key outside -32768..32767 matches no row.
        if (row.S16(10) == key || row.S16(124) == key)
            return true;
    }
    return false;
}
