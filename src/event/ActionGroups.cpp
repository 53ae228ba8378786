#include "event/EventCommands.h"
#include "event/EventExecutor.h"
#include "event/EventInstance.h"
#include "event/EventPlayer.h"
#include "event/EventServices.h"
#include "event/EventSlot.h"
#include "field/TalkManager.h"
#include "foundation/util/RandomGenerator.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/items/ItemId.h"
#include "gamedata/items/ItemStorage.h"
#include "save/PlayerProfile.h"
#include "village/ResidentActivityList.h"

#include <bit>

bool ApplyVariableOperation(uint32_t operation, int32_t left, int32_t right, int32_t* result)
{
    const uint32_t a = static_cast<uint32_t>(left);
    const uint32_t b = static_cast<uint32_t>(right);
    switch (operation) {
    case 0:
        *result = static_cast<int32_t>(a + b);
        return true;
    case 1:
        *result = static_cast<int32_t>(a - b);
        return true;
    case 2:
        *result = static_cast<int32_t>(a * b);
        return true;
    case 3:
        if (right == 0)
            return false;
        *result = right == -1 ? static_cast<int32_t>(0u - a) : left / right;
        return true;
    case 4:
        if (right == 0)
            return false;
        *result = right == -1 ? 0 : left % right;
        return true;
    default:
        return false;
    }
}

bool RandomInRange(int32_t minimum, int32_t maximum, uint32_t draw, int32_t* result)
{
    if (maximum < minimum)
        return false;
    const uint32_t span = static_cast<uint32_t>(maximum) - static_cast<uint32_t>(minimum) + 1u;
    const uint32_t offset = span == 0 ? draw : draw % span;
    *result = static_cast<int32_t>(static_cast<uint32_t>(minimum) + offset);
    return true;
}

namespace {

CVillageData* CurrentVillage()
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetCurrentVillage() : nullptr;
}

int32_t* Parameter(const CEventInstance* event, uint8_t n) { return event->GetVariable(n); }

// Group 2.
void SetFlag(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    if (!args.Covers(6))
        return;
    SetFlagRef(args.U16(0), args.U16(2), event, args.U16(4) != 0 ? 1 : 0);
}

// Group 72.
void SetFlagIndirect(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    if (!args.Covers(4))
        return;
    const int32_t* index = Parameter(event, args.U8(2));
    const int32_t* value = Parameter(event, args.U8(3));
    if (index == nullptr || value == nullptr)
        return;
    SetFlagRef(args.U16(0), static_cast<uint16_t>(*index), event, *value != 0 ? 1 : 0);
}

// Group 3.
void SetVariable(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    if (!args.Covers(8))
        return;
    if (const EventVarRef dst = ResolveVariableRef(args.U16(0), args.U16(2), event))
        dst.Set(args.S32(4));
}

void CopyVariable(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    if (!args.Covers(8))
        return;
    const EventVarRef dst = ResolveVariableRef(args.U16(0), args.U16(2), event);
    const EventVarRef src = ResolveVariableRef(args.U16(4), args.U16(6), event);
    if (dst && src)
        dst.Set(src.Get());
}

void RandomVariable(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    if (!args.Covers(12))
        return;
    const EventVarRef dst = ResolveVariableRef(args.U16(0), args.U16(2), event);
    const int32_t minimum = args.S32(4);
    const int32_t maximum = args.S32(8);
    if (!dst || maximum < minimum)
        return;
    int32_t value = 0;
    if (RandomInRange(minimum, maximum, RandomNext(), &value))
        dst.Set(value);
}

void Calculate(const EventVarRef& dst, uint32_t operation, int32_t left, int32_t right)
{
    int32_t value = 0;
    if (ApplyVariableOperation(operation, left, right, &value))
        dst.Set(value);
}

void CalcVariableConst(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    if (!args.Covers(16))
        return;
    const EventVarRef dst = ResolveVariableRef(args.U16(0), args.U16(2), event);
    const EventVarRef src = ResolveVariableRef(args.U16(4), args.U16(6), event);
    if (dst && src)
        Calculate(dst, args.U32(8), src.Get(), args.S32(12));
}

void CalcConstVariable(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    if (!args.Covers(14))
        return;
    const EventVarRef dst = ResolveVariableRef(args.U16(0), args.U16(2), event);
    const EventVarRef src = ResolveVariableRef(args.U16(10), args.U16(12), event);
    if (dst && src)
        Calculate(dst, args.U16(8), args.S32(4), src.Get());
}

void CalcVariables(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    if (!args.Covers(14))
        return;
    const EventVarRef dst = ResolveVariableRef(args.U16(0), args.U16(2), event);
    const EventVarRef a = ResolveVariableRef(args.U16(4), args.U16(6), event);
    const EventVarRef b = ResolveVariableRef(args.U16(10), args.U16(12), event);
    if (dst && a && b)
        Calculate(dst, args.U16(8), a.Get(), b.Get());
}

void StorePlayerCostume(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    if (!args.Covers(4))
        return;
    const EventVarRef dst = ResolveVariableRef(args.U16(0), args.U16(2), event);
    const CPlayerProfile* profile = GetGameData() != nullptr ? GameDataPlayer() : nullptr;
    if (dst && profile != nullptr)
        dst.Set(profile->GetVoiceType());
}

// Group 73.
void SetVariableIndirect(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    if (!args.Covers(4))
        return;
    const int32_t* index = Parameter(event, args.U8(2));
    const int32_t* value = Parameter(event, args.U8(3));
    if (index == nullptr || value == nullptr)
        return;
    if (const EventVarRef dst = ResolveVariableRef(args.U16(0), static_cast<uint16_t>(*index), event))
        dst.Set(*value);
}

// Group 4.
void StartTimer(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    if (!args.Covers(8))
        return;
    if (CEventSlot* timer = FindEventSlotRef(args.U16(0), event))
        timer->Start(args.U16(2) == 1, args.F32(4));
}

template <void (CEventSlot::*Operation)()>
void TimerOperation(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    if (!args.Covers(2))
        return;
    if (CEventSlot* timer = FindEventSlotRef(args.U16(0), event))
        (timer->*Operation)();
}

template <int32_t Mode>
void StartPrompt(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    if (CVillageData* village = CurrentVillage())
        village->GetProgress().GetEventTimer().Start(1, Mode, 0.0f);
}

void StopPrompt(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    if (CVillageData* village = CurrentVillage())
        village->GetProgress().GetEventTimer().Stop();
}

// Group 74.
void StartTimerIndirect(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    if (!args.Covers(3))
        return;
    const int32_t* number = Parameter(event, args.U8(0));
    const int32_t* value = Parameter(event, args.U8(2));
    if (number == nullptr || value == nullptr)
        return;
    if (CEventSlot* timer = FindEventSlotRef(static_cast<uint16_t>(*number), event))
        timer->Start(args.U8(1) == 1, std::bit_cast<float>(*value));
}

// Group 7 and its indirect forms.
CEventInstance* FindVillageEvent(int32_t eventId)
{
    if (g_villageEventPlayer == nullptr)
        return nullptr;
    return g_villageEventPlayer->FindEvent(0, eventId / 100000, eventId % 100000);
}

void StartTarget(CEventInstance* self, CEventInstance* target)
{
    if (target == nullptr)
        return;
    const int32_t kind = self->GetTriggerKind();
    const int32_t source = self->GetTriggerSource();
    const int32_t originValue = self->GetOriginValue();
    target->SetTrigger(1, self->GetNumber(), -1);
    target->SetOrigin(kind, source, originValue);
}

void StartEventById(CEventInstance* self, int32_t eventId) { StartTarget(self, FindVillageEvent(eventId)); }

void StartEventInGroup(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    if (!args.Covers(2) || g_villageEventPlayer == nullptr)
        return;
    StartTarget(event, g_villageEventPlayer->FindEvent(0, event->GetGroup(), args.U16(0)));
}

void StartEvent(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    if (args.Covers(4))
        StartEventById(event, args.S32(0));
}

void StartEventByChoice(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    if (!args.Covers(20) || g_talkManager == nullptr)
        return;
    const int32_t choice = g_talkManager->GetChoiceResult();
    if (choice < 0 || choice > 4)
        return;
    const int32_t eventId = args.S32(4 * uint32_t(choice));
    if (eventId != -1)
        StartEventById(event, eventId);
}

void RestartEvent(const EvdStepRecord*, const EvdArgs&, CEventInstance* event) { event->SetForced(1); }

void NoOp(const EvdStepRecord*, const EvdArgs&, CEventInstance*) {}

void RestartEventById(const EvdStepRecord*, const EvdArgs& args, CEventInstance*)
{
    if (!args.Covers(4))
        return;
    if (CEventInstance* target = FindVillageEvent(args.S32(0)))
        target->SetForced(1);
}

CCatRecord* FindCat(int32_t catId)
{
    CVillageData* village = CurrentVillage();
    return village != nullptr && catId >= 0 ? village->GetRoster().FindById(catId) : nullptr;
}

CCatRecord* FindRankedCat(int32_t criterion, int32_t rank)
{
    CVillageData* village = CurrentVillage();
    if (village == nullptr)
        return nullptr;
    return FindCat(village->GetRoster().GetRankedCatId(criterion, rank, false));
}

CCatRecord* FindPlacedCat(int32_t place)
{
    return g_residentActivityList != nullptr ? FindCat(g_residentActivityList->FindCastByRow(place)) : nullptr;
}

void SetCatSlot(CCatRecord* cat, int32_t slot, int32_t eventId)
{
    if (cat != nullptr && slot >= 0 && slot < CCatRecord::kEventTalkCount)
        cat->SetEventTalk(slot, eventId);
}

void SetSubjectTalkEvent(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    if (args.Covers(5))
        SetCatSlot(FindCat(EventSubjectCatId(event)), args.U8(4), args.S32(0));
}

void SetCatTalkEvent(const EvdStepRecord*, const EvdArgs& args, CEventInstance*)
{
    if (args.Covers(9))
        SetCatSlot(FindCat(args.S32(4)), args.U8(8), args.S32(0));
}

void SetPlaceCatTalkEvent(const EvdStepRecord*, const EvdArgs& args, CEventInstance*)
{
    if (args.Covers(9))
        SetCatSlot(FindPlacedCat(args.S32(4)), args.U8(8), args.S32(0));
}

void ClearSubjectTalkEvent(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    if (args.Covers(1))
        SetCatSlot(FindCat(EventSubjectCatId(event)), args.U8(0), -1);
}

void ClearCatTalkEvent(const EvdStepRecord*, const EvdArgs& args, CEventInstance*)
{
    if (args.Covers(5))
        SetCatSlot(FindCat(args.S32(0)), args.U8(4), -1);
}

void MarkDay(const EvdStepRecord*, const EvdArgs& args, CEventInstance*)
{
    if (!args.Covers(2))
        return;
    if (CVillageData* village = CurrentVillage())
        village->GetProgress().MarkDay(args.U16(0));
}

void SetTalkEnabled(const EvdStepRecord*, const EvdArgs& args, CEventInstance*)
{
    if (args.Covers(1) && g_villageEventPlayer != nullptr)
        g_villageEventPlayer->SetTalkEnabled(args.U8(0) != 0);
}

void SetRankedCatTalkEvent(const EvdStepRecord*, const EvdArgs& args, CEventInstance*)
{
    if (args.Covers(13))
        SetCatSlot(FindRankedCat(args.S32(4), args.S32(8)), args.U8(12), args.S32(0));
}

void ClearRankedCatTalkEvent(const EvdStepRecord*, const EvdArgs& args, CEventInstance*)
{
    if (args.Covers(9))
        SetCatSlot(FindRankedCat(args.S32(0), args.S32(4)), args.U8(8), -1);
}

void TalkHeldKeyItems(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    CGameData* data = GetGameData();
    if (data == nullptr || g_talkManager == nullptr)
        return;
    bool found = false;
    for (int32_t k = 0; k < 5; ++k) {
        if (ItemStorageCount(data->GetItemStorage(), CItemId(8027 + k), 2) > 0) {
            g_talkManager->AddExtraChoice(17610 + 2 * k, -1, 12028 + k);
            found = true;
        }
    }
    g_talkManager->StartTalk(found ? 17600 : 17620, 0, -1);
}

void StartEventIndirect(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    if (!args.Covers(1))
        return;
    if (const int32_t* eventId = Parameter(event, args.U8(0)))
        StartEventById(event, *eventId);
}

void SetSubjectTalkEventIndirect(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    if (!args.Covers(2))
        return;
    const int32_t* eventId = Parameter(event, args.U8(0));
    const int32_t* slot = Parameter(event, args.U8(1));
    if (eventId != nullptr && slot != nullptr)
        SetCatSlot(FindCat(EventSubjectCatId(event)), *slot, *eventId);
}

void SetCatTalkEventIndirect(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    if (!args.Covers(3))
        return;
    const int32_t* eventId = Parameter(event, args.U8(0));
    const int32_t* cat = Parameter(event, args.U8(1));
    const int32_t* slot = Parameter(event, args.U8(2));
    if (eventId != nullptr && cat != nullptr && slot != nullptr)
        SetCatSlot(FindCat(*cat), *slot, *eventId);
}

void SetPlaceCatTalkEventIndirect(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    if (!args.Covers(3))
        return;
    const int32_t* eventId = Parameter(event, args.U8(0));
    const int32_t* place = Parameter(event, args.U8(1));
    const int32_t* slot = Parameter(event, args.U8(2));
    if (eventId != nullptr && place != nullptr && slot != nullptr)
        SetCatSlot(FindPlacedCat(*place), *slot, *eventId);
}

void ClearSubjectTalkEventIndirect(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    if (!args.Covers(1))
        return;
    if (const int32_t* slot = Parameter(event, args.U8(0)))
        SetCatSlot(FindCat(EventSubjectCatId(event)), *slot, -1);
}

void SetCatTalkEventSlot(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    if (!args.Covers(3))
        return;
    const int32_t* eventId = Parameter(event, args.U8(0));
    const int32_t* cat = Parameter(event, args.U8(1));
    if (eventId != nullptr && cat != nullptr)
        SetCatSlot(FindCat(*cat), args.U8(2), *eventId);
}

// Group 60.
void RunCommonEvent(const EvdStepRecord* step, const EvdArgs& args, CEventInstance* event)
{
    if (g_villageEventPlayer != nullptr && step != nullptr && args.data != nullptr)
        g_villageEventPlayer->RunSubEvent(CVillageEventPlayer::kCommonEventGroup, int32_t(step->ActionId()), event,
                                          args);
}

}  // namespace

void FillFlagActions(CEventCommandTable& table) { table.Set(1, SetFlag); }

void FillIndirectFlagActions(CEventCommandTable& table) { table.Set(1, SetFlagIndirect); }

void FillVariableActions(CEventCommandTable& table)
{
    table.Set(1, SetVariable);
    table.Set(2, CopyVariable);
    table.Set(3, RandomVariable);
    table.Set(6, CalcVariableConst);
    table.Set(7, CalcConstVariable);
    table.Set(11, CalcVariables);
    table.Set(30, StorePlayerCostume);
}

void FillIndirectVariableActions(CEventCommandTable& table) { table.Set(1, SetVariableIndirect); }

void FillTimerActions(CEventCommandTable& table)
{
    table.Set(1, StartTimer);
    table.Set(2, TimerOperation<&CEventSlot::Stop>);
    table.Set(3, TimerOperation<&CEventSlot::Pause>);
    table.Set(4, TimerOperation<&CEventSlot::Resume>);
    table.Set(5, StartPrompt<0>);
    table.Set(6, StopPrompt);
    table.Set(7, StartPrompt<1>);
    table.Set(8, StopPrompt);
}

void FillIndirectTimerActions(CEventCommandTable& table) { table.Set(1, StartTimerIndirect); }

void FillEventFlowActions(CEventCommandTable& table)
{
    table.Set(1, StartEventInGroup);
    table.Set(2, StartEvent);
    table.Set(3, StartEventByChoice);
    table.Set(6, RestartEvent);
    table.Set(7, NoOp);
    table.Set(8, RestartEventById);
    table.Set(20, SetSubjectTalkEvent);
    table.Set(21, SetCatTalkEvent);
    table.Set(22, SetPlaceCatTalkEvent);
    table.Set(25, ClearSubjectTalkEvent);
    table.Set(26, ClearCatTalkEvent);
    table.Set(30, MarkDay);
    table.Set(35, SetTalkEnabled);
    table.Set(40, SetRankedCatTalkEvent);
    table.Set(41, ClearRankedCatTalkEvent);
    table.Set(100, TalkHeldKeyItems);
}

void FillIndirectEventFlowActions(CEventCommandTable& table)
{
    table.Set(2, StartEventIndirect);
    table.Set(20, SetSubjectTalkEventIndirect);
    table.Set(21, SetCatTalkEventIndirect);
    table.Set(22, SetPlaceCatTalkEventIndirect);
    table.Set(25, ClearSubjectTalkEventIndirect);
    table.Set(120, SetCatTalkEventSlot);
}

void FillCommonEventActions(CEventCommandTable& table)
{
    table.Set(1, NoOp);
    table.Set(2, NoOp);
    table.Set(11, NoOp);
    for (uint32_t id : {3u, 12u, 21u, 31u, 41u, 42u, 45u})
        table.Set(id, RunCommonEvent);
}
