/*
 * Turns the group and id numbers of an event's steps into function calls. Constant lists pair each
 * group number with a filler; a registry's Build allocates one table per listed group and lets the
 * filler enter its functions. At run time the action and condition functions start from the
 * event's current step, pick the table by group and the function by id, and pass the function its
 * record, its arguments and the event. Condition results land in a fixed array that the step's
 * logic kind folds into one yes or no. An unknown group or id is tolerated: such an action does
 * nothing, and such a condition counts as false.
 */
#include "event/EventRegistry.h"

#include "event/EventCommands.h"
#include "event/EventInstance.h"
#include "event/EventSet.h"
#include "foundation/memory/HeapAlloc.h"

// Build runs this before the filler, so an id the filler leaves out holds null and the dispatcher
// passes over it.
void CEventCommandTable::Clear()
{
    for (EventActionHandler& handler : m_handlers)
        handler = nullptr;
}

void CEventCommandTable::Set(uint32_t id, EventActionHandler handler)
{
    // An id past the table is dropped without a sign; a second Set for the same id replaces the
    // first.
    if (id < kCount)
        m_handlers[id] = handler;
}

// A condition id has two independent entries, a start hook and a test, and both must be emptied
// before the filler runs.
void CEventConditionTable::Clear()
{
    for (uint32_t i = 0; i < kCount; ++i) {
        m_hooks[i] = nullptr;
        m_tests[i] = nullptr;
    }
}

void CEventConditionTable::SetTest(uint32_t id, EventConditionTest test)
{
    // Leaves the id's hook as it is, so a condition may have a test and no hook.
    if (id < kCount)
        m_tests[id] = test;
}

// May run again without leaking: a slot that already holds a table is skipped. For the same
// reason, the first row wins if a group is listed twice.
void CEventCommandRegistry::Build()
{
    for (uint32_t i = 0; i < m_groupCount; ++i) {
        const EventCommandGroup& entry = m_groups[i];
        // The range test has to stand before the m_tables lookup, since the group number is used
        // as the index there.
        if (entry.filler == nullptr || entry.group >= kGroupCount || m_tables[entry.group] != nullptr)
            continue;
        CEventCommandTable* table = NewInHeap<CEventCommandTable>(kHeapGameResource);
        if (table != nullptr) {
            table->Clear();
            entry.filler(*table);
        }
        // Stored even when the allocation failed. The slot then stays null, its group does
        // nothing, and a later Build tries it again.
        m_tables[entry.group] = table;
    }
}

// Nulls each slot through the reference, so that Build can fill the registry anew. Table pointers
// obtained from GetTable earlier dangle after this.
void CEventCommandRegistry::Release()
{
    for (CEventCommandTable*& table : m_tables) {
        DeleteInHeap(table);
        table = nullptr;
    }
}

// Follows the slot rules of the command registry's Build; here one filler call supplies whatever
// tests and hooks the group has.
void CEventConditionRegistry::Build()
{
    for (uint32_t i = 0; i < m_groupCount; ++i) {
        const EventConditionGroup& entry = m_groups[i];
        if (entry.filler == nullptr || entry.group >= kGroupCount || m_tables[entry.group] != nullptr)
            continue;
        CEventConditionTable* table = NewInHeap<CEventConditionTable>(kHeapGameResource);
        if (table != nullptr) {
            table->Clear();
            entry.filler(*table);
        }
        m_tables[entry.group] = table;
    }
}

void CEventConditionRegistry::Release()
{
    for (CEventConditionTable*& table : m_tables) {
        DeleteInHeap(table);
        table = nullptr;
    }
}

namespace {

// Gives a group a table with no handlers, so its actions do nothing, just as if the group had no
// table.
void FillEmpty(CEventCommandTable&) {}

// One group a line, as in the other tables.
// clang-format off
constexpr EventCommandGroup kQuestActionGroups[] = {
    {1, FillQuestStageCommands},
    {2, FillFlagActions},
    {3, FillVariableActions},
    {4, FillTimerActions},
    {11, FillQuestEventCommands},
    {12, FillQuestMusicCommands},
    {13, FillQuestAiCommands},
    {21, FillQuestTimerCommands},
    {22, FillQuestCatCommands},
    {23, FillQuestObjectCommands},
    {51, FillQuestTutorialCommands},
    {121, FillEmptyCommands},
};
// clang-format on

constexpr EventCommandGroup kVillageActionGroups[] = {
    {2, FillFlagActions},
    {3, FillVariableActions},
    {4, FillTimerActions},
    {72, FillIndirectFlagActions},
    {73, FillIndirectVariableActions},
    {74, FillIndirectTimerActions},
    {7, FillEventFlowActions},
    {60, FillCommonEventActions},
    {77, FillIndirectEventFlowActions},
    {15, FillCameraActions},
    {30, FillScreenActions},
    {11, FillCatActions},
    {81, FillIndirectCatActions},
    {25, FillCatTalkActions},
    {26, FillTalkActions},
    {96, FillIndirectTalkActions},
    {20, FillItemActions},
    {21, FillVillageRecordActions},
    {22, FillStockRecordActions},
    {90, FillIndirectItemActions},
    {6, FillVillageProgressActions},
    {10, FillGatheringActions},
    {35, FillFacilityActions0},
    {76, FillIndirectQuestActions},
    {130, FillFacilityActions5},
    {1, FillFadeAndNewcomerActions},
    {5, FillMusicActions},
    {16, FillReservedActions16},
    {95, FillIndirectCatTalkActions},
    {139, FillNoticeAndMedalActions},
    {13, FillPlayerActions},
    {17, FillMapObjectActions},
    {83, FillIndirectPlayerActions},
    {87, FillIndirectMapObjectActions},
    {140, FillMapPartObjectActions},
    {8, FillMapAccessActions},
    {29, FillCutSceneActions},
    {41, FillReservedActions41},
    {42, FillReservedActions42},
    {43, FillEmpty},
    {51, FillAreaGridActions},
    {52, FillMapAreaFlagActions},
    {138, FillSceneTransitionActions},
    {9, FillDeferredSceneActions},
    {12, FillQuestDeskActions},
    {50, FillLobbyActions},
    {59, FillBranchActions},
    {19, FillMoneyActions},
    {32, FillVillageSwitchActions},
    {33, FillDevelopment400Actions},
    {34, FillDevelopment200Actions},
    {40, FillCulturePointActions},
    {135, FillDevelopment650Actions},
    {136, FillDevelopment210Actions},
    {137, FillDevelopment220Actions},
    {36, FillFacilityActions1},
    {37, FillFacilityActions4},
    {38, FillFacilityActions3},
    {39, FillFacilityActions2},
    {131, FillFacilityActions7},
    {132, FillFacilityActions8},
    {133, FillFacilityActions6},
    {134, FillFacilityActions9},
    {18, FillVillageQuestActions},
    {88, FillIndirectVillageQuestActions},
    {120, FillEmptyCommands},
};
// Adding or removing a row fails to compile until the count here is changed too. Group numbers
// belong to one list: action group 11 is filled by FillQuestEventCommands in the quest list and by
// FillCatActions in the village list.
static_assert(sizeof(kQuestActionGroups) / sizeof(kQuestActionGroups[0]) == 12);
static_assert(sizeof(kVillageActionGroups) / sizeof(kVillageActionGroups[0]) == 66);

// Condition groups are numbered apart from action groups, so the same number in both need not
// cover the same subject. Village group 5, for example, is FillMusicActions as an action and
// FillVillageReservedConditions as a condition.
constexpr EventConditionGroup kQuestConditionGroups[] = {
    {2, FillFlagConditions},           {3, FillVariableConditions},       {4, FillTimerConditions},
    {11, FillTriggerConditions},       {12, FillQuestReservedConditions}, {1, FillStageConditions},
    {21, FillPartyPositionConditions}, {22, FillQuestCatConditions},      {51, FillQuestScreenConditions},
    {121, FillPlayTimeConditions},
};

constexpr EventConditionGroup kVillageConditionGroups[] = {
    {1, FillScenePlaybackConditions},
    {2, FillFlagConditions},
    {3, FillVariableConditions},
    {4, FillTimerConditions},
    {5, FillVillageReservedConditions},
    {7, FillEventStateConditions},
    {74, FillIndirectTimerConditions},
    {11, FillCatConditions},
    {13, FillPlayerConditions},
    {15, FillCameraConditions},
    {17, FillMapObjectConditions},
    {41, FillScenePlayerConditions},
    {87, FillIndirectMapObjectConditions},
    {32, FillVillageDevelopmentConditions},
    {33, FillDevelopmentRecord400Conditions},
    {34, FillDevelopmentRecord200Conditions},
    {35, FillFacilityZeroConditions},
    {36, FillFacilityOneConditions},
    {37, FillFacilityFourConditions},
    {38, FillFacilityThreeConditions},
    {39, FillFacilityTwoConditions},
    {42, FillDevelopmentRecord500Conditions},
    {130, FillFacilityFiveConditions},
    {131, FillFacilitySevenConditions},
    {132, FillFacilityEightConditions},
    {133, FillFacilitySixConditions},
    {134, FillFacilityNineConditions},
    {135, FillDevelopmentRecord650Conditions},
    {136, FillDevelopmentRecord210Conditions},
    {137, FillDevelopmentRecord220Conditions},
    {6, FillVillageTimeConditions},
    {8, FillVillagePlayerConditions},
    {18, FillVillageQuestConditions},
    {9, FillBreakfastConditions},
    {10, FillDinnerConditions},
    {19, FillMoneyConditions},
    {20, FillItemConditions},
    {40, FillCultureShockConditions},
    {25, FillTalkChoiceConditions},
    {26, FillTalkConditions},
    {30, FillScreenConditions},
    {100, FillPlayTimeConditions},
    {138, FillSceneStepConditions},
    {139, FillTalkIdleConditions},
};
static_assert(sizeof(kQuestConditionGroups) / sizeof(kQuestConditionGroups[0]) == 10);
static_assert(sizeof(kVillageConditionGroups) / sizeof(kVillageConditionGroups[0]) == 44);

// Takes the array by reference so that N is deduced and the count cannot drift from the list. The
// count pointer may be null. The returned list is constant static data, so the caller must not
// free it.
template <typename T, uint32_t N>
const T* List(const T (&list)[N], uint32_t* count)
{
    if (count != nullptr)
        *count = N;
    return list;
}

// Covers the event, its set and its record, but not the step itself; callers still have to test
// GetCurrentStep for null.
bool HasStep(const CEventInstance* event)
{
    return event != nullptr && event->GetSet() != nullptr && event->GetRecord() != nullptr;
}

}  // namespace

const EventCommandGroup* QuestActionGroups(uint32_t* count) { return List(kQuestActionGroups, count); }
const EventCommandGroup* VillageActionGroups(uint32_t* count) { return List(kVillageActionGroups, count); }
const EventConditionGroup* QuestConditionGroups(uint32_t* count) { return List(kQuestConditionGroups, count); }
const EventConditionGroup* VillageConditionGroups(uint32_t* count) { return List(kVillageConditionGroups, count); }

void DispatchEventAction(const CEventCommandRegistry* registry, CEventInstance* event)
{
    if (registry == nullptr || !HasStep(event))
        return;
    const EvdStepRecord* step = event->GetCurrentStep();
    if (step == nullptr)
        return;
    // Each stage of the lookup may miss: no table for the group or no handler for the id ends in a
    // null handler, and the step's action is silently skipped.
    const CEventCommandTable* table = registry->GetTable(step->ActionGroup());
    const EventActionHandler handler = table != nullptr ? table->Get(step->ActionId()) : nullptr;
    if (handler != nullptr)
        handler(step, event->GetSet()->GetArguments(step), event);
}

// Calls the hooks of the current step's conditions in record order. Neither the logic kind nor
// negation matters here, and a condition without a hook is passed over.
void RunConditionStartHooks(const CEventConditionRegistry* registry, CEventInstance* event)
{
    if (registry == nullptr || !HasStep(event))
        return;
    const EvdStepRecord* step = event->GetCurrentStep();
    if (step == nullptr)
        return;
    const CEventSet* set = event->GetSet();
    // Bounded twice: by the number of conditions the step declares and by kEvdMaxConditions,
    // should the step declare more.
    for (uint32_t i = 0; i < kEvdMaxConditions && i < step->ConditionCount(); ++i) {
        const EvdConditionRecord* condition = set->GetCondition(step, i);
        if (condition == nullptr)
            continue;
        const CEventConditionTable* table = registry->GetTable(condition->Group());
        const EventConditionHook hook = table != nullptr ? table->GetHook(condition->Id()) : nullptr;
        if (hook != nullptr)
            hook(condition, set->GetArguments(condition), event);
    }
}

// A null registry is not refused at the start, unlike in the two functions above: a step without
// conditions still passes, while one with conditions keeps all results at 0 and fails.
bool EvaluateEventCondition(const CEventConditionRegistry* registry, CEventInstance* event)
{
    if (!HasStep(event))
        return false;
    const EvdStepRecord* step = event->GetCurrentStep();
    if (step == nullptr)
        return false;
    // Must come before the combining, because every logic kind yields false for an array of zeros.
    if (step->ConditionCount() == 0)
        return true;
    // The set and the step stay valid while the tests run: no test destroys
    // sets. Copy what is needed first all the same.
    const CEventSet* set = event->GetSet();
    const uint16_t kind = step->LogicKind();
    uint8_t results[kEvdMaxConditions] = {};
    // Every condition is tested, even when an earlier result already settles the outcome, so a
    // test can count on being called whatever its neighbours return.
    for (uint32_t i = 0; i < kEvdMaxConditions && i < step->ConditionCount(); ++i) {
        const EvdConditionRecord* condition = set->GetCondition(step, i);
        if (condition == nullptr || registry == nullptr)
            continue;
        const CEventConditionTable* table = registry->GetTable(condition->Group());
        const EventConditionTest test = table != nullptr ? table->GetTest(condition->Id()) : nullptr;
        // The slot stays 0 and negation is not reached, so a negated condition without a test
        // counts as false, not true.
        if (test == nullptr)
            continue;
        // Just the low byte decides: 0x100 would count as false, and as true once negated.
        uint8_t result = static_cast<uint8_t>(test(condition, set->GetArguments(condition), event) & 0xFF);
        if (condition->Negated())
            result = result == 0 ? 1 : 0;
        results[i] = result;
    }
    return CombineConditionResults(kind, results);
}

// Kinds 1 to 4 look at the first three slots, kinds 11 to 20 at all six; a result beyond the slots
// a kind reads has no effect. Unfilled slots are 0, which fails an AND but not an OR. With results
// 1, 0, 1, kind 2 gives (1 and 0) or 1, true, while kind 4 gives false.
bool CombineConditionResults(uint16_t kind, const uint8_t results[kEvdMaxConditions])
{
    const bool r0 = results[0] != 0, r1 = results[1] != 0, r2 = results[2] != 0;
    const bool r3 = results[3] != 0, r4 = results[4] != 0, r5 = results[5] != 0;
    switch (kind) {
    case 1:
        return r0 || r1 || r2;
    case 2:
        return (r0 && r1) || r2;
    case 3:
        return (r0 || r1) && r2;
    case 4:
        return r0 && r1 && r2;
    case 11:
        return r0 || r1 || r2 || r3 || r4 || r5;
    case 12:
        return (r0 && r1) || (r2 && r3) || (r4 && r5);
    case 13:
        return (r0 && r1 && r2) || (r3 && r4 && r5);
    case 14:
        return (r0 && r1 && r2 && r3) || (r4 && r5);
    case 15:
        return (r0 && r1 && r2 && r3 && r4) || r5;
    case 16:
        return (r0 || r1) && (r2 || r3) && (r4 || r5);
    case 17:
        return (r0 || r1 || r2) && (r3 || r4 || r5);
    case 18:
        return (r0 || r1 || r2 || r3) && (r4 || r5);
    case 19:
        return (r0 || r1 || r2 || r3 || r4) && r5;
    case 20:
        return r0 && r1 && r2 && r3 && r4 && r5;
    // An unlisted kind, such as 0 or 5 to 10, fails whatever the results are.
    default:
        return false;
    }
}

// Tells whether any outcome of the tests could let such a step pass. Trying all ones is enough,
// because the formulas use AND and OR without NOT, so turning a result to 0 can never make one
// true. Kind 4 with two conditions gives 1, 1, 0 and can never pass; kind 2 with the same two can.
bool CanLogicKindPass(uint16_t kind, uint32_t conditionCount)
{
    // Mirrors EvaluateEventCondition, where a step without conditions passes whatever its kind.
    if (conditionCount == 0)
        return true;
    uint8_t results[kEvdMaxConditions] = {};
    for (uint32_t i = 0; i < kEvdMaxConditions && i < conditionCount; ++i)
        results[i] = 1;
    return CombineConditionResults(kind, results);
}
