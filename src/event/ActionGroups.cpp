/*
 * Carries out the flag, variable, timer and event-flow commands of event steps. The Fill functions
 * bind command ids to handlers, each in the table of one group, so the same id means different
 * things in different tables. A handler with arguments typically reads them in a fixed order
 * through CEventArgReader and acts only if Ok holds after the last read, so a step with bad
 * arguments changes nothing. The indirect handlers receive pointers to parameter words and follow
 * them only after that check. Village, talk and event player are looked up at each call, and a
 * command that finds them null does nothing.
 */
#include "event/EventArgReader.h"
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

// Returns false and leaves the result untouched for a zero divisor or an unknown operation, so the
// caller can keep its old value.
bool ApplyVariableOperation(uint32_t operation, int32_t left, int32_t right, int32_t* result)
{
    // Signed overflow is undefined in C++, so sums, differences and products are formed unsigned
    // and wrap: 2147483647 + 1 gives -2147483648.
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
        // Division truncates toward zero, so 7 / -2 is -3. A divisor of -1 is done as a negation,
        // because -2147483648 / -1 does not fit in 32 bits; here it wraps back to -2147483648.
        if (right == 0)
            return false;
        *result = right == -1 ? static_cast<int32_t>(0u - a) : left / right;
        return true;
    case 4:
        // The remainder takes the sign of the left side: -7 % 3 is -1. A divisor of -1 always
        // leaves 0 and is answered directly, since the lowest integer % -1 is undefined.
        if (right == 0)
            return false;
        *result = right == -1 ? 0 : left % right;
        return true;
    default:
        return false;
    }
}

// Maps a raw draw to a value between the two limits, both included. The draw is a parameter, so
// the result depends on the arguments alone.
bool RandomInRange(int32_t minimum, int32_t maximum, uint32_t draw, int32_t* result)
{
    if (maximum < minimum)
        return false;
    // For -2 to 3 the span is 6; a draw of 20 gives offset 2 and the result 0. The unsigned form
    // holds even where maximum - minimum would overflow a signed integer.
    const uint32_t span = static_cast<uint32_t>(maximum) - static_cast<uint32_t>(minimum) + 1u;
    // The full 32-bit range has 2^32 values, so its span wraps to 0. Each draw is then a valid
    // offset as it is, and the modulo would divide by zero.
    const uint32_t offset = span == 0 ? draw : draw % span;
    *result = static_cast<int32_t>(static_cast<uint32_t>(minimum) + offset);
    return true;
}

namespace {

// Null without game data; callers must test the result, as the handlers below do.
CVillageData* CurrentVillage()
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetCurrentVillage() : nullptr;
}

// Group 2.
void SetFlag(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t scope = in.U16();
    const uint16_t index = in.U16();
    // Any nonzero word counts as on, so the flag receives just 0 or 1.
    const bool on = in.U16() != 0;
    if (in.Ok())
        SetFlagRef(scope, index, event, on ? 1 : 0);
}

// Group 72.
void SetFlagIndirect(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t scope = in.U16();
    const int32_t* index = in.Parameter();
    const int32_t* value = in.Parameter();
    // Only here are the pointers known to be usable. The index keeps its low 16 bits, so a
    // parameter of 65537 addresses flag 1.
    if (in.Ok())
        SetFlagRef(scope, static_cast<uint16_t>(*index), event, *value != 0 ? 1 : 0);
}

// Group 3.
void SetVariable(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const EventVarRef dst = in.Variable();
    const int32_t value = in.S32();
    if (in.Ok())
        dst.Set(value);
}

void CopyVariable(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    // The destination comes first in the arguments, here and in the calculations below.
    const EventVarRef dst = in.Variable();
    const EventVarRef src = in.Variable();
    if (in.Ok())
        dst.Set(src.Get());
}

void RandomVariable(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const EventVarRef dst = in.Variable();
    const int32_t minimum = in.S32();
    const int32_t maximum = in.S32();
    // An inverted range leaves before RandomNext is called, so it uses up no random number and the
    // variable keeps its value.
    if (!in.Ok() || maximum < minimum)
        return;
    int32_t value = 0;
    if (RandomInRange(minimum, maximum, RandomNext(), &value))
        dst.Set(value);
}

// The shared end of the three calculation commands. The operands arrive as values already read, so
// the destination may also be one of the sources; a failed operation does not write it.
void Calculate(const EventVarRef& dst, uint32_t operation, int32_t left, int32_t right)
{
    int32_t value = 0;
    if (ApplyVariableOperation(operation, left, right, &value))
        dst.Set(value);
}

void CalcVariableConst(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const EventVarRef dst = in.Variable();
    const EventVarRef src = in.Variable();
    // The operation is a 32-bit word here but a 16-bit one in the two commands below. The widths
    // must match the argument data, or later arguments would be read from the wrong place.
    const uint32_t operation = in.U32();
    const int32_t constant = in.S32();
    if (in.Ok())
        Calculate(dst, operation, src.Get(), constant);
}

// The constant is the left operand: operation 1 with constant 10 and a variable of 4 stores 6,
// where CalcVariableConst would store -6.
void CalcConstVariable(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const EventVarRef dst = in.Variable();
    const int32_t constant = in.S32();
    const uint16_t operation = in.U16();
    const EventVarRef src = in.Variable();
    if (in.Ok())
        Calculate(dst, operation, constant, src.Get());
}

void CalcVariables(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const EventVarRef dst = in.Variable();
    const EventVarRef a = in.Variable();
    // The operation stands between its two operands in the arguments, so the reads must keep this
    // order.
    const uint16_t operation = in.U16();
    const EventVarRef b = in.Variable();
    if (in.Ok())
        Calculate(dst, operation, a.Get(), b.Get());
}

void StorePlayerCostume(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const EventVarRef dst = in.Variable();
    // The profile is asked for only when game data exists; without it the variable is not written.
    const CPlayerProfile* profile = GetGameData() != nullptr ? GameDataPlayer() : nullptr;
    if (in.Ok() && profile != nullptr)
        dst.Set(profile->GetCostume());
}

// Group 73.
void SetVariableIndirect(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t scope = in.U16();
    const int32_t* index = in.Parameter();
    const int32_t* value = in.Parameter();
    if (!in.Ok())
        return;
    // The scope and index are resolved at run time and may name no variable, so the reference is
    // tested before the write. As with flags, the low 16 bits of the index count.
    if (const EventVarRef dst = ResolveVariableRef(scope, static_cast<uint16_t>(*index), event))
        dst.Set(*value);
}

// Group 4.
void StartTimer(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    CEventSlot* timer = in.Timer();
    // Only the value 1 selects counting down; any other value, not just 0, gives false.
    const bool countDown = in.U16() == 1;
    const float seconds = in.F32();
    if (in.Ok())
        timer->Start(countDown, seconds);
}

// The timer method is a template argument, so each instance is a plain function with the signature
// the command table takes, and stop, pause and resume share one body.
template <void (CEventSlot::*Operation)()>
void TimerOperation(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    CEventSlot* timer = in.Timer();
    if (in.Ok())
        (timer->*Operation)();
}

// The mode is fixed when the table is filled, not read from the step. These commands work on the
// current village's own event timer, while the ones above name a timer in their arguments.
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
    CEventArgReader in(args, event);
    CEventSlot* timer = in.TimerByParameter();
    // One byte here, unlike the 16-bit word of StartTimer.
    const bool countDown = in.U8() == 1;
    const int32_t* value = in.Parameter();
    // The parameter word holds the bits of a float, not a whole number: 1065353216 (0x3F800000)
    // means 1.0. An ordinary conversion would give a huge time.
    if (in.Ok())
        timer->Start(countDown, std::bit_cast<float>(*value));
}

// Group 7 and its indirect forms.
CEventInstance* FindVillageEvent(int32_t eventId)
{
    if (g_villageEventPlayer == nullptr)
        return nullptr;
    // An event id is group * 100000 + number: 1200345 is number 345 of group 12.
    return g_villageEventPlayer->FindEvent(0, eventId / 100000, eventId % 100000);
}

// Triggers the target with the calling event as its source and hands on what triggered the caller
// as the origin. A null target is ignored, so callers can pass a lookup result straight in.
void StartTarget(CEventInstance* self, CEventInstance* target)
{
    if (target == nullptr)
        return;
    // Read before the target is changed, so an event that starts itself still passes on its
    // earlier trigger.
    const int32_t kind = self->GetTriggerKind();
    const int32_t source = self->GetTriggerSource();
    const int32_t originValue = self->GetOriginValue();
    target->SetTrigger(1, self->GetNumber(), -1);
    target->SetOrigin(kind, source, originValue);
}

void StartEventById(CEventInstance* self, int32_t eventId) { StartTarget(self, FindVillageEvent(eventId)); }

void StartEventInGroup(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t number = in.U16();
    // Just the number is given and the group is the caller's own: 345 from an event of group 12
    // reaches the event with id 1200345.
    if (in.Ok() && g_villageEventPlayer != nullptr)
        StartTarget(event, g_villageEventPlayer->FindEvent(0, event->GetGroup(), number));
}

void StartEvent(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t eventId = in.S32();
    if (in.Ok())
        StartEventById(event, eventId);
}

void StartEventByChoice(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    // The arguments are five 32-bit event ids, one per choice, so all 20 bytes must be present
    // whichever choice was made.
    if (!args.Covers(20) || g_talkManager == nullptr)
        return;
    const int32_t choice = g_talkManager->GetChoiceResult();
    if (choice < 0 || choice > 4)
        return;
    // Choice 3 reads the id at byte 12; the range check above keeps the offset within the 20
    // bytes.
    const int32_t eventId = args.S32(4 * uint32_t(choice));
    // An id of -1 marks a choice that starts nothing.
    if (eventId != -1)
        StartEventById(event, eventId);
}

// Sets the forced mark on the running event itself; RestartEventById does the same to another one.
// Neither passes on a trigger or origin, as StartTarget does.
void RestartEvent(const EvdStepRecord*, const EvdArgs&, CEventInstance* event) { event->SetForced(1); }

void NoOp(const EvdStepRecord*, const EvdArgs&, CEventInstance*) {}

void RestartEventById(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t eventId = in.S32();
    if (!in.Ok())
        return;
    if (CEventInstance* target = FindVillageEvent(eventId))
        target->SetForced(1);
}

// Negative ids are turned away here, so a lookup that answers -1 can be passed in directly and
// ends as a null cat.
CCatRecord* FindCat(int32_t catId)
{
    CVillageData* village = CurrentVillage();
    return village != nullptr && catId >= 0 ? village->GetRoster().FindById(catId) : nullptr;
}

// The ranking yields an id, not a record, so the result goes through FindCat and its checks.
CCatRecord* FindRankedCat(int32_t criterion, int32_t rank)
{
    CVillageData* village = CurrentVillage();
    if (village == nullptr)
        return nullptr;
    return FindCat(village->GetRoster().GetRankedCatId(criterion, rank, false));
}

// Gets the cat's id from the row of the activity list, then the record from the roster; null if
// either step finds none.
CCatRecord* FindPlacedCat(int32_t place)
{
    return g_residentActivityList != nullptr ? FindCat(g_residentActivityList->FindCastByRow(place)) : nullptr;
}

// The one guard for the talk-slot commands: a null cat or a slot outside 0 to kEventTalkCount - 1
// is ignored. The handlers rely on it and check neither, which matters for the indirect forms,
// where the slot is a full 32-bit word and can be negative.
void SetCatSlot(CCatRecord* cat, int32_t slot, int32_t eventId)
{
    if (cat != nullptr && slot >= 0 && slot < CCatRecord::kEventTalkCount)
        cat->SetEventTalk(slot, eventId);
}

// Talk-slot commands: event id, the cat (by one of four ways), the slot;
// the id -1 clears the slot.
void SetSubjectTalkEvent(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t eventId = in.S32();
    const uint8_t slot = in.U8();
    // The cat comes from the event, so the arguments hold only the event id and the slot.
    if (in.Ok())
        SetCatSlot(FindCat(EventSubjectCatId(event)), slot, eventId);
}

void SetCatTalkEvent(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t eventId = in.S32();
    const int32_t cat = in.S32();
    const uint8_t slot = in.U8();
    if (in.Ok())
        SetCatSlot(FindCat(cat), slot, eventId);
}

void SetPlaceCatTalkEvent(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t eventId = in.S32();
    // A 32-bit row of the activity list, not a cat id; it is resolved when the command runs, so
    // the same step can reach different cats.
    const int32_t place = in.S32();
    const uint8_t slot = in.U8();
    if (in.Ok())
        SetCatSlot(FindPlacedCat(place), slot, eventId);
}

void ClearSubjectTalkEvent(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint8_t slot = in.U8();
    if (in.Ok())
        SetCatSlot(FindCat(EventSubjectCatId(event)), slot, -1);
}

void ClearCatTalkEvent(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t cat = in.S32();
    const uint8_t slot = in.U8();
    if (in.Ok())
        SetCatSlot(FindCat(cat), slot, -1);
}

void MarkDay(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t stamp = in.U16();
    CVillageData* village = CurrentVillage();
    // The argument is read before the village is tested, and both must hold.
    if (in.Ok() && village != nullptr)
        village->GetProgress().MarkDay(stamp);
}

void SetTalkEnabled(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const bool enabled = in.U8() != 0;
    if (in.Ok() && g_villageEventPlayer != nullptr)
        g_villageEventPlayer->SetTalkEnabled(enabled);
}

void SetRankedCatTalkEvent(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t eventId = in.S32();
    const int32_t criterion = in.S32();
    const int32_t rank = in.S32();
    const uint8_t slot = in.U8();
    // The rank is worked out now, and the talk event stays with that cat's record even if the
    // ranking changes later.
    if (in.Ok())
        SetCatSlot(FindRankedCat(criterion, rank), slot, eventId);
}

void ClearRankedCatTalkEvent(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t criterion = in.S32();
    const int32_t rank = in.S32();
    const uint8_t slot = in.U8();
    if (in.Ok())
        SetCatSlot(FindRankedCat(criterion, rank), slot, -1);
}

// Offers one extra choice for each of five items that is held, then starts the talk. The choices
// are added first, because the start message depends on whether there are any.
void TalkHeldKeyItems(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    CGameData* data = GetGameData();
    if (data == nullptr || g_talkManager == nullptr)
        return;
    bool found = false;
    for (int32_t k = 0; k < 5; ++k) {
        // The item, the text and the last value advance together: k = 2 tests item 8029 and adds a
        // choice with 17614 and 12030. The three series must stay in step.
        if (ItemStorageCount(data->GetItemStorage(), CItemId(8027 + k), 2) > 0) {
            g_talkManager->AddExtraChoice(17610 + 2 * k, -1, 12028 + k);
            found = true;
        }
    }
    // 17600 opens the talk when at least one choice was added, 17620 when none was.
    g_talkManager->StartTalk(found ? 17600 : 17620, 0, -1);
}

// The indirect forms: the values come from the event's parameter words.
void StartEventIndirect(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t* eventId = in.Parameter();
    if (in.Ok())
        StartEventById(event, *eventId);
}

void SetSubjectTalkEventIndirect(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t* eventId = in.Parameter();
    const int32_t* slot = in.Parameter();
    // Both words are followed only after Ok; the slot is passed at full width and checked in
    // SetCatSlot.
    if (in.Ok())
        SetCatSlot(FindCat(EventSubjectCatId(event)), *slot, *eventId);
}

void SetCatTalkEventIndirect(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t* eventId = in.Parameter();
    const int32_t* cat = in.Parameter();
    const int32_t* slot = in.Parameter();
    if (in.Ok())
        SetCatSlot(FindCat(*cat), *slot, *eventId);
}

void SetPlaceCatTalkEventIndirect(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t* eventId = in.Parameter();
    const int32_t* place = in.Parameter();
    const int32_t* slot = in.Parameter();
    if (in.Ok())
        SetCatSlot(FindPlacedCat(*place), *slot, *eventId);
}

void ClearSubjectTalkEventIndirect(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t* slot = in.Parameter();
    if (in.Ok())
        SetCatSlot(FindCat(EventSubjectCatId(event)), *slot, -1);
}

// A mixed form: event id and cat come from parameter words, but the slot is a fixed byte in the
// step.
void SetCatTalkEventSlot(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t* eventId = in.Parameter();
    const int32_t* cat = in.Parameter();
    const uint8_t slot = in.U8();
    if (in.Ok())
        SetCatSlot(FindCat(*cat), slot, *eventId);
}

// Group 60.
void RunCommonEvent(const EvdStepRecord* step, const EvdArgs& args, CEventInstance* event)
{
    // The step's own action id picks the event within the common group, so one handler serves many
    // ids: action 21 runs event 21. The arguments are handed on unread, so only their presence is
    // checked here.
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

// Commands 5 and 7 differ only in the mode passed to the timer; 6 and 8 are the same stop.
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

// Ids 2, 20, 21, 22 and 25 match their direct forms in FillEventFlowActions; 120 is the mixed form
// and has no direct twin.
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
    // RunCommonEvent takes the number from the step, so an id added here needs a matching event in
    // the common group.
    for (uint32_t id : {3u, 12u, 21u, 31u, 41u, 42u, 45u})
        table.Set(id, RunCommonEvent);
}
