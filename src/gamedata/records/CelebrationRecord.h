#pragma once

#include "gamedata/records/PendingEntryRecord.h"

// The celebrations of Celebration.param (table 89): pending once their quest
// is completed, marked once played. Priority: the row's s16 at 12.
class CCelebrationRecord : public CPendingEntryRecord
{
public:
    static constexpr int32_t kTableKey = 89;
    static constexpr uint32_t kQuestOffset = 0;
    // The talk entry a cat announces the celebration with (s32).
    static constexpr uint32_t kAnnouncementOffset = 8;

    CCelebrationRecord() : CPendingEntryRecord(kTableKey, 12, -1) {}

    // Every entry whose row's quest id (s32 at 0) is questId becomes pending;
    // an entry without a row is skipped. Rows are found by the entry's own id
    // (the clear gave it), so a table whose ids do not run 0, 1, 2, .. still
    // marks the right rows.
    void SetPendingForQuest(int32_t questId)
    {
        const int32_t count = GetCount();
        for (int32_t i = 0; i < count; ++i) {
            const CParamRowView row = GetRow(i);
            if (row && row.S32(kQuestOffset) == questId)
                SetState(i, 1);
        }
    }
};
