/*
 * Answers event conditions with 1 or 0 and enters the tests into condition tables by number
 * through the Fill functions at the end. A test that takes arguments reads them all in order
 * through CEventArgReader, checks Ok() once, and only then uses what the arguments named. The
 * measured state comes from the event, its player, the current village or global services, and is
 * fetched anew on every call. Comparisons share the codes 0 to 5. The trigger tests can also
 * change the event: one without a trigger is marked untriggered as a side effect.
 */
#include "event/EventArgReader.h"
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

namespace {

// Both operands have the same type T, so the signedness is settled by the overload and not by
// mixed promotion. With code 2 and the bits 0xFFFFFFFF against 1, the unsigned form compares
// 4294967295 > 1 and holds, while the signed form compares -1 > 1 and fails.
template <typename T>
bool CompareIntegers(uint32_t code, T measured, T argument)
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

}  // namespace

bool CompareByCode(uint32_t code, int32_t measured, int32_t argument)
{
    return CompareIntegers(code, measured, argument);
}

bool CompareByCode(uint32_t code, uint32_t measured, uint32_t argument)
{
    return CompareIntegers(code, measured, argument);
}

// Codes 2 and 4 are written as negations, which matters for NaN: every ordered comparison with NaN
// is false, so codes 1, 2 and 4 answer true and codes 0, 3 and 5 answer false. Rewriting code 2 as
// a plain > would change that result.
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

// Null both before game data exists and while no village is current, so callers need a single
// check.
CVillageData* CurrentVillage()
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetCurrentVillage() : nullptr;
}

// Group 2.
int32_t TestFlag(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t scope = in.U16();
    const uint16_t index = in.U16();
    // Any nonzero word expects a set flag. A reference that resolves to nothing reads as clear and
    // does not fail the reader, so an unknown scope with expected 0 answers 1; only a short
    // argument block forces 0.
    const bool expected = in.U16() != 0;
    return in.Ok() && TestFlagRef(scope, index, event) == expected ? 1 : 0;
}

// Group 3.
int32_t CompareVariable(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    // An unresolved variable fails the reader, so the condition is false under every code, even
    // "not equal".
    const EventVarRef variable = in.Variable();
    const uint32_t code = in.U32();
    const int32_t value = in.S32();
    return in.Ok() && CompareByCode(code, variable.Get(), value) ? 1 : 0;
}

int32_t CompareVariables(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const EventVarRef a = in.Variable();
    // The code is 16 bits wide here and sits between the two references, so the block is 4 + 2 + 4
    // = 10 bytes. CompareVariable takes a 32-bit code; swapping the widths would shift every later
    // field.
    const uint16_t code = in.U16();
    const EventVarRef b = in.Variable();
    return in.Ok() && CompareByCode(code, a.Get(), b.Get()) ? 1 : 0;
}

// Group 4.
template <int32_t State>
int32_t IsTimerInState(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const CEventSlot* timer = in.Timer();
    // Ok() must come first: a missing timer is a null pointer that has also failed the reader, so
    // the short circuit keeps it from being dereferenced.
    return in.Ok() && timer->GetState() == State ? 1 : 0;
}

int32_t CompareTimer(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const CEventSlot* timer = in.Timer();
    const uint16_t code = in.U16();
    const float seconds = in.F32();
    return in.Ok() && CompareFloatByCode(code, timer->GetValue(), seconds) ? 1 : 0;
}

// Points into the current village's progress, so the result is meant for immediate use and is
// looked up again by each test.
const CEventTimer* Prompt()
{
    const CVillageData* village = CurrentVillage();
    return village != nullptr ? &village->GetProgress().GetEventTimer() : nullptr;
}

int32_t ComparePromptTime(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint32_t code = in.U32();
    const float seconds = in.F32();
    const CEventTimer* prompt = Prompt();
    // Without a village the answer is 0 whatever the code, so code 1 does not hold merely because
    // there is nothing to measure.
    return in.Ok() && prompt != nullptr && CompareFloatByCode(code, prompt->GetElapsed(), seconds) ? 1 : 0;
}

int32_t IsPromptAccepted(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    const CEventTimer* prompt = Prompt();
    return prompt != nullptr && prompt->GetState() == CEventTimer::kStoppedByPlayer ? 1 : 0;
}

// Holds for every state except kStopped. A prompt in kStoppedByPlayer therefore still counts as
// started, and this test and IsPromptAccepted are then true together.
int32_t IsPromptStarted(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    const CEventTimer* prompt = Prompt();
    return prompt != nullptr && prompt->GetState() != CEventTimer::kStopped ? 1 : 0;
}

int32_t ComparePromptCount(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t code = in.U16();
    const uint16_t count = in.U16();
    const CEventTimer* prompt = Prompt();
    // The counter is compared only while the prompt is running; in any other state the answer is
    // 0, even if the stored counter would match.
    return in.Ok() && prompt != nullptr && prompt->GetState() == CEventTimer::kRunning &&
                   CompareByCode(code, prompt->GetCounter(), count)
               ? 1
               : 0;
}

// Group 74.
int32_t IsTimerInactiveIndirect(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    // The argument byte picks a parameter word of the event, and the low 16 bits of that word are
    // the timer number. A word of 65538 thus names timer 2.
    const CEventSlot* timer = in.TimerByParameter();
    return in.Ok() && timer->GetState() == CEventSlot::kInactive ? 1 : 0;
}

// Trigger tests: an event without any trigger falls asleep.
bool HasTriggerOrSleep(CEventInstance* event)
{
    if (event->HasTrigger())
        return true;
    // This changes the event, so calling the helper is more than a query. Callers put it after
    // in.Ok(), which means a malformed argument block leaves the event's state alone.
    event->SetUntriggered();
    return false;
}

int32_t HasTrigger(const EvdConditionRecord*, const EvdArgs&, CEventInstance* event)
{
    return HasTriggerOrSleep(event) ? 1 : 0;
}

int32_t IsTriggeredByEvent(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t group = in.S16();
    const int32_t number = in.S16();
    if (!in.Ok() || !HasTriggerOrSleep(event) || event->GetTriggerKind() != 1)
        return 0;
    // A negative field matches anything. Group -1 with number 5 accepts number 5 of any group, and
    // -1 with -1 accepts every trigger of kind 1.
    return (group < 0 || group == GetTriggerEventGroup(event)) && (number < 0 || number == GetTriggerEventNumber(event))
               ? 1
               : 0;
}

// The trigger kind is a template parameter because the table stores plain functions of one
// signature; each kind becomes its own function.
template <int32_t Kind>
int32_t IsTriggeredByCharacter(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    // The first field in the block is matched against the low part and the second against the high
    // part, so the read order must stay as it is. Negative again means any.
    const int32_t b = in.S16();
    const int32_t a = in.S16();
    if (!in.Ok() || !HasTriggerOrSleep(event) || event->GetTriggerKind() != Kind)
        return 0;
    return (b < 0 || b == GetTriggerCharacterLow(event)) && (a < 0 || a == GetTriggerCharacterHigh(event)) ? 1 : 0;
}

// Reads no arguments and leaves the event untouched, so a number registered with it simply cannot
// hold.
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

int32_t CompareDaysSinceStamp(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t stamp = in.U16();
    const uint16_t code = in.U16();
    const int32_t days = in.S32();
    const CVillageData* village = CurrentVillage();
    if (!in.Ok() || village == nullptr)
        return 0;
    const int32_t since = village->GetProgress().DaysSince(stamp);
    // A negative day count is rejected before the comparison. With days 3 and code 3, a count of 2
    // passes, but -1 answers 0 although -1 < 3.
    return since >= 0 && CompareByCode(code, since, days) ? 1 : 0;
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
    // An executor counts as finished once the pool no longer resolves the handle the event kept.
    // With no village player or no pool the answer is 0, so a script waiting on this goes on
    // waiting.
    return g_villageEventPlayer->GetExecutorPool()->Resolve(event->GetLastExecutor()) == nullptr ? 1 : 0;
}

int32_t IsChoiceCatMotionFinished(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    if (g_talkManager == nullptr)
        return 0;
    const int32_t choice = g_talkManager->GetChoiceResult();
    // Only results 0 to 4 name a choice line; anything else answers 0 before the services are
    // asked for a cat.
    if (choice < 0 || choice > 4)
        return 0;
    const CEventServices& services = GetEventServices();
    const int32_t catId = services.GetChoiceCatId(choice);
    // A negative id means no cat belongs to the choice, and the motion query is skipped.
    return catId >= 0 && services.IsCharacterMotionFinished(catId) ? 1 : 0;
}

}  // namespace

void FillFlagConditions(CEventConditionTable& table) { table.SetTest(1, TestFlag); }

void FillVariableConditions(CEventConditionTable& table)
{
    table.SetTest(1, CompareVariable);
    table.SetTest(2, CompareVariables);
}

// The numbers are what condition records refer to, so they must stay fixed. This function enters
// nothing under 4 and 5.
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
    // Numbers 11, 21 and 31 correspond to trigger kinds 1, 3 and 4.
    table.SetTest(21, IsTriggeredByCharacter<3>);
    table.SetTest(31, IsTriggeredByCharacter<4>);
}

void FillQuestReservedConditions(CEventConditionTable& table) { table.SetTest(1, AlwaysFalse); }

void FillVillageReservedConditions(CEventConditionTable& table) { table.SetTest(1, AlwaysFalse); }

void FillEventStateConditions(CEventConditionTable& table)
{
    // The same function as number 1 of the trigger conditions, so evaluating it here can also put
    // the event to sleep.
    table.SetTest(1, HasTrigger);
    table.SetTest(2, IsVillagePhaseStarting);
    table.SetTest(3, IsVillagePhaseEleven);
    table.SetTest(4, IsDayOver);
    table.SetTest(10, CompareDaysSinceStamp);
    table.SetTest(20, HasSecondQueueEntries);
    table.SetTest(50, AlwaysFalse);
}

// The numbers are sparse on purpose of the table layout: each test answers only under the number
// given here.
void FillScenePlaybackConditions(CEventConditionTable& table)
{
    table.SetTest(5, IsFadeRunning);
    table.SetTest(10, IsExecutorFinished);
    table.SetTest(100, IsChoiceCatMotionFinished);
}
