#pragma once

#include <cstdint>

// A character's culture-shock entries: each is recorded into the game data's
// culture-shock record, reported to the call trace and kept, the last 16, so
// callers can be checked.
struct CultureShockEntry
{
    uint32_t characterHandle;
    int32_t table;  // 0..8: parameter tables 14..22
    int32_t id;
};

void RecordCultureShock(uint32_t characterHandle, int32_t table, int32_t id);
// The kept calls, oldest first.
int32_t GetRecordedCultureShockCount();
CultureShockEntry GetRecordedCultureShock(int32_t index);
void ClearRecordedCultureShocks();

struct CAiMessage;
// What an agent's logic does with an accepted kind-0 AI message: the copy,
// turned into kind 1, records its source's entry (table A, id B). Other
// kinds record nothing.
void ConfirmCultureShock(const CAiMessage& message);
