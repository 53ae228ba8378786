#pragma once

#include "gamedata/records/PendingEntryRecord.h"

// The village dinners of Dinner.param (table 77): which are pending (state)
// and which were served (marked). A served dinner stays eligible when its
// row's u8 at 10 is 1. Priority: the row's s16 at 8.
class CDinnerRecord : public CPendingEntryRecord
{
public:
    static constexpr int32_t kTableKey = 77;
    CDinnerRecord() : CPendingEntryRecord(kTableKey, 8, 10) {}
};
