#include "chr/items/CultureShockRecord.h"

#include "ai/AiMessages.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/items/CultureShockReaction.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterEventServices.h"
#include "chr/manager/CharacterManager.h"
#include "gamedata/GameData.h"
#include "gamedata/records/CultureShockRecord.h"
#include "platform/host/CallTrace.h"
#include "resource/ParamRowHelpers.h"
#include "menu/CultureShockQueue.h"
#include "world/CameraManager.h"
#include "world/Stage.h"

#include <cstdint>
#include <limits>

namespace {

constexpr int32_t kKept = 16;

CultureShockEntry g_entries[kKept] = {};
int32_t g_count = 0;

void Keep(uint32_t characterHandle, int32_t table, int32_t id)
{
    if (g_count == kKept) {
        for (int32_t i = 1; i < kKept; ++i)
            g_entries[i - 1] = g_entries[i];
        --g_count;
    }
    g_entries[g_count++] = {characterHandle, table, id};
}

const CCharacterStatus* StatusOf(uint32_t handle)
{
    const CCharacterManager* manager = CCharacterManager::Get();
    const CActor* actor = manager != nullptr ? manager->Resolve(EntityHandle(handle)) : nullptr;
    return actor != nullptr && actor->GetRef() != nullptr ? actor->GetRef()->GetStatus() : nullptr;
}

// The party's quest points have no limit of their own: they stop at the
// ends of their word rather than wrap.
int32_t AddSaturated(int32_t total, int32_t points)
{
    const int64_t sum = int64_t(total) + points;
    if (sum > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return int32_t(sum);
}

}  // namespace

void RecordCultureShock(uint32_t characterHandle, int32_t table, int32_t id)
{
    plat::TraceCall("RecordCultureShock");
    Keep(characterHandle, table, id);
    const CCharacterStatus* status = StatusOf(characterHandle);
    CGameData* data = GetGameData();
    if (status == nullptr || data == nullptr || table < 0 || table >= kCultureShockTableCount || id < 0)
        return;
    const CParamRowView row = LookUpParamRow(kCultureShockFirstTable + table, uint32_t(id));
    if (!row)
        return;
    const bool repeatable = row.U8(CCultureShockRecord::kRowRepeatableOffset) != 0;
    if (status->HasFlags(kStatusCombatant)) {
        CPartyBag& bag = data->GetPartyRecord().GetBag();
        if (!repeatable && bag.TestBit(table, id))
            return;
        bag.SetPoints(AddSaturated(bag.GetPoints(), row.S32(CCultureShockRecord::kRowPointsOffset)));
        bag.SetBit(table, id, true);
        SetGameCameraTargetObject(int32_t(characterHandle));
    } else {
        if (!data->GetCultureShockRecord().Record(table, id))
            return;
        if (CCultureShockReaction* reaction = GetCultureShockReaction())
            reaction->React(characterHandle);
    }
    if (CCultureShockQueue* queue = GetCultureShockQueue())
        queue->Push(table, id);
}

int32_t GetRecordedCultureShockCount() { return g_count; }

CultureShockEntry GetRecordedCultureShock(int32_t index)
{
    return index >= 0 && index < g_count ? g_entries[index] : CultureShockEntry{0, -1, -1};
}

void ClearRecordedCultureShocks() { g_count = 0; }

void PostCultureShockStimulus(int32_t characterHandle, int32_t table, int32_t id)
{
    const CCharacterStatus* status = StatusOf(uint32_t(characterHandle));
    if (id < 0 || status == nullptr)
        return;
    if (table != 0 && table != 1 && table != kCultureShockItemTable)
        return;
    CGameData* data = GetGameData();
    if (status->HasFlags(kStatusCombatant)) {
        const CStage* stage = CStage::Get();
        if ((data != nullptr && data->GetPartyRecord().GetBag().TestBit(table, id)) ||
            GetCharacterEventServices().IsQuestGaugeEmpty() ||
            (stage != nullptr && stage->GetState() == CStage::kStateFinished))
            return;
    } else if (data != nullptr && data->GetCultureShockRecord().IsSet(table, id)) {
        return;
    }
    CAiMessage message;
    ClearAiMessage(&message);
    message.source = characterHandle;
    message.target = table == kCultureShockItemTable ? characterHandle : -1;
    message.kind = kAiMessageCultureShock;
    for (int32_t i = 0; i < 3; ++i)
        message.position[i] = status->position[i];
    message.argA = table;
    message.argB = id;
    PostAiMessage(&message);
}

void ConfirmCultureShock(const CAiMessage& message)
{
    if (message.kind != 0)
        return;
    CAiMessage copy = message;
    copy.kind = 1;
    RecordCultureShock(static_cast<uint32_t>(copy.source), copy.argA, copy.argB);
}
