#include "event/EventCommands.h"
#include "event/EventExecutor.h"
#include "event/EventInstance.h"
#include "event/EventPlayer.h"
#include "event/EventServices.h"
#include "event/EventSlot.h"
#include "field/TalkManager.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "graphics/FadeSet.h"

bool CompareByCode(uint32_t code, int32_t measured, int32_t argument)
{
    switch (code) {
    case 0:
        return measured == argument;
    case 1:
        return measured != argument;
    case 2:
        return measured > argument;
    case 3:
        return measured < argument;
    case 4:
        return measured >= argument;
    case 5:
        return measured <= argument;
    default:
        return false;
    }
}

bool CompareFloatByCode(uint32_t code, float measured, float argument)
{
    switch (code) {
    case 0:
        return measured == argument;
    case 1:
        return measured != argument;
    case 2:
        return !(measured <= argument);
    case 3:
        return measured < argument;
    case 4:
        return !(measured < argument);
    case 5:
        return measured <= argument;
    default:
        return false;
    }
}

namespace {

CVillageData* CurrentVillage()
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetCurrentVillage() : nullptr;
}

// Group 2.
int32_t TestFlag(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    if (!args.Covers(6))
        return 0;
    const bool expected = args.U16(4) != 0;
    return TestFlagRef(args.U16(0), args.U16(2), event) == expected ? 1 : 0;
}

// Group 3.
int32_t CompareVariable(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    if (!args.Covers(12))
        return 0;
    const EventVarRef variable = ResolveVariableRef(args.U16(0), args.U16(2), event);
    return variable && CompareByCode(args.U32(4), variable.Get(), args.S32(8)) ? 1 : 0;
}

int32_t CompareVariables(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    if (!args.Covers(10))
        return 0;
    const EventVarRef a = ResolveVariableRef(args.U16(0), args.U16(2), event);
    const EventVarRef b = ResolveVariableRef(args.U16(6), args.U16(8), event);
    return a && b && CompareByCode(args.U16(4), a.Get(), b.Get()) ? 1 : 0;
}

// Group 4.
template <int32_t State>
int32_t IsTimerInState(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    if (!args.Covers(2))
        return 0;
    const CEventSlot* timer = FindEventSlotRef(args.U16(0), event);
    return timer != nullptr && timer->GetState() == State ? 1 : 0;
}

int32_t CompareTimer(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    if (!args.Covers(8))
        return 0;
    const CEventSlot* timer = FindEventSlotRef(args.U16(0), event);
    return timer != nullptr && CompareFloatByCode(args.U16(2), timer->GetValue(), args.F32(4)) ? 1 : 0;
}

const CEventTimer* Prompt()
{
    const CVillageData* village = CurrentVillage();
    return village != nullptr ? &village->GetProgress().GetEventTimer() : nullptr;
}

int32_t ComparePromptTime(const EvdConditionRecord*, const EvdArgs& args, CEventInstance*)
{
    if (!args.Covers(8))
        return 0;
    const CEventTimer* prompt = Prompt();
    return prompt != nullptr && CompareFloatByCode(args.U32(0), prompt->GetElapsed(), args.F32(4)) ? 1 : 0;
}

int32_t IsPromptAccepted(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    const CEventTimer* prompt = Prompt();
    return prompt != nullptr && prompt->GetState() == CEventTimer::kStoppedByPlayer ? 1 : 0;
}

int32_t IsPromptStarted(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    const CEventTimer* prompt = Prompt();
    return prompt != nullptr && prompt->GetState() != CEventTimer::kStopped ? 1 : 0;
}

int32_t ComparePromptCount(const EvdConditionRecord*, const EvdArgs& args, CEventInstance*)
{
    if (!args.Covers(4))
        return 0;
    const CEventTimer* prompt = Prompt();
    return prompt != nullptr && prompt->GetState() == CEventTimer::kRunning &&
                   CompareByCode(args.U16(0), prompt->GetCounter(), args.U16(2))
               ? 1
               : 0;
}

// Group 74.
int32_t IsTimerInactiveIndirect(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    if (!args.Covers(1))
        return 0;
    const int32_t* number = event->GetVariable(args.U8(0));
    const CEventSlot* timer = number != nullptr ? FindEventSlotRef(static_cast<uint16_t>(*number), event) : nullptr;
    return timer != nullptr && timer->GetState() == CEventSlot::kInactive ? 1 : 0;
}

// Trigger tests: an event without any trigger falls asleep.
bool HasTriggerOrSleep(CEventInstance* event)
{
    if (event->HasTrigger())
        return true;
    event->SetUntriggered();
    return false;
}

int32_t HasTrigger(const EvdConditionRecord*, const EvdArgs&, CEventInstance* event)
{
    return HasTriggerOrSleep(event) ? 1 : 0;
}

int32_t IsTriggeredByEvent(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    if (!args.Covers(4) || !HasTriggerOrSleep(event) || event->GetTriggerKind() != 1)
        return 0;
    const int32_t group = args.S16(0);
    const int32_t number = args.S16(2);
    return (group < 0 || group == GetTriggerEventGroup(event)) && (number < 0 || number == GetTriggerEventNumber(event))
               ? 1
               : 0;
}

template <int32_t Kind>
int32_t IsTriggeredByCharacter(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    if (!args.Covers(4) || !HasTriggerOrSleep(event) || event->GetTriggerKind() != Kind)
        return 0;
    const int32_t b = args.S16(0);
    const int32_t a = args.S16(2);
    return (b < 0 || b == GetTriggerCharacterLow(event)) && (a < 0 || a == GetTriggerCharacterHigh(event)) ? 1 : 0;
}

int32_t AlwaysFalse(const EvdConditionRecord*, const EvdArgs&, CEventInstance*) { return 0; }

// Group 7.
int32_t IsVillagePhase(int32_t phase)
{
    return g_villageEventPlayer != nullptr && g_villageEventPlayer->GetPhase() == phase ? 1 : 0;
}

int32_t IsVillagePhaseStarting(const EvdConditionRecord*, const EvdArgs&, CEventInstance*) { return IsVillagePhase(1); }

int32_t IsVillagePhaseEleven(const EvdConditionRecord*, const EvdArgs&, CEventInstance*) { return IsVillagePhase(11); }

int32_t IsDayOver(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    const CVillageData* village = CurrentVillage();
    return village != nullptr && village->GetProgress().GetPhase() == 3 ? 1 : 0;
}

int32_t CompareDaysSinceStamp(const EvdConditionRecord*, const EvdArgs& args, CEventInstance*)
{
    if (!args.Covers(8))
        return 0;
    const CVillageData* village = CurrentVillage();
    if (village == nullptr)
        return 0;
    const int32_t days = village->GetProgress().DaysSince(args.U16(0));
    return days >= 0 && CompareByCode(args.U16(2), days, args.S32(4)) ? 1 : 0;
}

int32_t HasSecondQueueEntries(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    const CEventServices& services = GetEventServices();
    return services.HasNewsPresenter() && services.GetImportedArrivalCount() != 0 ? 1 : 0;
}

// Group 1.
int32_t IsFadeRunning(const EvdConditionRecord*, const EvdArgs&, CEventInstance*) { return IsFading(0) ? 1 : 0; }

int32_t IsExecutorFinished(const EvdConditionRecord*, const EvdArgs&, CEventInstance* event)
{
    if (g_villageEventPlayer == nullptr || g_villageEventPlayer->GetExecutorPool() == nullptr)
        return 0;
    return g_villageEventPlayer->GetExecutorPool()->Resolve(event->GetLastExecutor()) == nullptr ? 1 : 0;
}

int32_t IsChoiceCatMotionFinished(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    if (g_talkManager == nullptr)
        return 0;
    const int32_t choice = g_talkManager->GetChoiceResult();
    if (choice < 0 || choice > 4)
        return 0;
    const CEventServices& services = GetEventServices();
    const int32_t catId = services.GetChoiceCatId(choice);
    return catId >= 0 && services.IsCharacterMotionFinished(catId) ? 1 : 0;
}

}  // namespace

void FillFlagConditions(CEventConditionTable& table) { table.SetTest(1, TestFlag); }

void FillVariableConditions(CEventConditionTable& table)
{
    table.SetTest(1, CompareVariable);
    table.SetTest(2, CompareVariables);
}

void FillTimerConditions(CEventConditionTable& table)
{
    table.SetTest(1, IsTimerInState<CEventSlot::kActive>);
    table.SetTest(2, IsTimerInState<CEventSlot::kInactive>);
    table.SetTest(3, IsTimerInState<CEventSlot::kPaused>);
    table.SetTest(6, CompareTimer);
    table.SetTest(7, ComparePromptTime);
    table.SetTest(8, IsPromptAccepted);
    table.SetTest(9, IsPromptStarted);
    table.SetTest(10, ComparePromptCount);
}

void FillIndirectTimerConditions(CEventConditionTable& table) { table.SetTest(2, IsTimerInactiveIndirect); }

void FillTriggerConditions(CEventConditionTable& table)
{
    table.SetTest(1, HasTrigger);
    table.SetTest(11, IsTriggeredByEvent);
    table.SetTest(21, IsTriggeredByCharacter<3>);
    table.SetTest(31, IsTriggeredByCharacter<4>);
}

void FillQuestReservedConditions(CEventConditionTable& table) { table.SetTest(1, AlwaysFalse); }

void FillVillageReservedConditions(CEventConditionTable& table) { table.SetTest(1, AlwaysFalse); }

void FillEventStateConditions(CEventConditionTable& table)
{
    table.SetTest(1, HasTrigger);
    table.SetTest(2, IsVillagePhaseStarting);
    table.SetTest(3, IsVillagePhaseEleven);
    table.SetTest(4, IsDayOver);
    table.SetTest(10, CompareDaysSinceStamp);
    table.SetTest(20, HasSecondQueueEntries);
    table.SetTest(50, AlwaysFalse);
}

void FillScenePlaybackConditions(CEventConditionTable& table)
{
    table.SetTest(5, IsFadeRunning);
    table.SetTest(10, IsExecutorFinished);
    table.SetTest(100, IsChoiceCatMotionFinished);
}
