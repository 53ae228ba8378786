#include "chr/items/CultureShockRecord.h"

#include "ai/AiMailbox.h"
#include "gamedata/GameData.h"
#include "gamedata/records/CultureShockRecord.h"
#include "platform/host/CallTrace.h"

namespace {

constexpr int32_t kKept = 16;

CultureShockEntry g_entries[kKept] = {};
int32_t g_count = 0;

}  // namespace

void RecordCultureShock(uint32_t characterHandle, int32_t table, int32_t id)
{
    plat::TraceCall("RecordCultureShock");
    if (g_count == kKept) {
        for (int32_t i = 1; i < kKept; ++i)
            g_entries[i - 1] = g_entries[i];
        --g_count;
    }
    g_entries[g_count++] = {characterHandle, table, id};
    // Outside a quest's party the shock goes into the game data's record
    // (points, bit and its medal check); the quest party's own record, the
    // notice and the reaction come with the quest's combatants.
    if (CGameData* data = GetGameData())
        data->GetCultureShockRecord().Record(table, id);
}

int32_t GetRecordedCultureShockCount() { return g_count; }

CultureShockEntry GetRecordedCultureShock(int32_t index)
{
    return index >= 0 && index < g_count ? g_entries[index] : CultureShockEntry{0, -1, -1};
}

void ClearRecordedCultureShocks() { g_count = 0; }

void ConfirmCultureShock(const CAiMessage& message)
{
    if (message.kind != 0)
        return;
    CAiMessage copy = message;
    copy.kind = 1;
    RecordCultureShock(static_cast<uint32_t>(copy.source), copy.argA, copy.argB);
}
