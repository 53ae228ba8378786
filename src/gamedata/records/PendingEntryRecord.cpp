/*
 * Finds a parameter row by id, giving an empty row for negative ids.
 */
#include "gamedata/records/PendingEntryRecord.h"

#include "resource/ParamRowHelpers.h"

CParamRowView LookUpRecordRow(int32_t key, int32_t id)
{
    // Only the low 16 bits are tested: 65535 reads as -1 and is turned away.
    if (static_cast<int16_t>(id) < 0)
        return {};
    return LookUpParamRow(key, static_cast<uint32_t>(id));
}
