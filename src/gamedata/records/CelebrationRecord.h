#pragma once

#include "gamedata/records/PendingEntryRecord.h"

// The celebrations of Celebration.param (table 89): pending once their quest
// is completed, marked once played. Priority: the row's s16 at 12.
class CCelebrationRecord : public CPendingEntryRecord
{
public:
    static constexpr int32_t kTableKey = 89;
    CCelebrationRecord() : CPendingEntryRecord(kTableKey, 12, -1) {}
};
