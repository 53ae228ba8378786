#pragma once

#include <cstdint>

// Culture shocks: first encounters that the game rewards once. A combatant
// in a quest records into the quest party's own record; everyone else into
// the game data's persistent record (and, in the village, the player
// reacts). Each taken shock queues its notice. Every call is reported to the
// call trace and kept, the last 16, so callers can be checked.
struct CultureShockEntry
{
    uint32_t characterHandle;
    int32_t table;  // 0..8: parameter tables 14..22
    int32_t id;
};

constexpr int32_t kCultureShockTableCount = 9;
constexpr int32_t kCultureShockFirstTable = 14;
constexpr int32_t kCultureShockItemTable = 3;

// Nothing for a handle of no character, a table above 8 or an id without a
// row. A shock already met is taken again only when its row is repeatable.
void RecordCultureShock(uint32_t characterHandle, int32_t table, int32_t id);
// The kept calls, oldest first.
int32_t GetRecordedCultureShockCount();
CultureShockEntry GetRecordedCultureShock(int32_t index);
void ClearRecordedCultureShocks();

// Tells the AI that the character met an entry it has not yet met (kind-0
// message): tables 0 and 1 to every qualifying agent, table 3 to the
// character's own agent, the others to nobody. Records nothing.
void PostCultureShockStimulus(int32_t characterHandle, int32_t table, int32_t id);

struct CAiMessage;
// What an agent's logic does with an accepted kind-0 AI message: the copy,
// turned into kind 1, records its source's entry (table A, id B). Other
// kinds record nothing.
void ConfirmCultureShock(const CAiMessage& message);
