/*
 * Carries out event script commands that request the end of the day or a scene exit, move or stop
 * village time, mark quests, parties and dinners, start talks with a cat, and fill a facility's
 * worker slots. A handler with arguments reads them from a CEventArgReader in stored order, tests
 * Ok() and the pointers it needs, and only then changes state, so a failed read has no effect. The
 * exit handlers merely write request words into the shared g_gameFlowRequests. The Fill functions
 * bind command numbers to handlers, one table per group, so number 1 means an exit in one group
 * and a talk in another.
 */
#include "app/flow/GameFlowRequests.h"
#include "event/EventArgReader.h"
#include "event/EventCommands.h"
#include "field/TalkManager.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/items/ItemStack.h"
#include "multiplayer/NetSession.h"
#include "village/VillageClock.h"

#include <cmath>

namespace {

// Gives null both when there is no game data and when it has no current village, so callers need a
// single null test.
CVillageData* CurrentVillage()
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetCurrentVillage() : nullptr;
}

void Nothing(const EvdStepRecord*, const EvdArgs&, CEventInstance*) {}

// Group 6. The exit request is the day end of the game flow.
void ExitScene(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    // Written explicitly although it is 0, because ResetGameAndExit sets the same word to 1 and
    // this exit must not inherit that value.
    g_gameFlowRequests.dayEndRequest = 0;
    g_gameFlowRequests.flowRequest = 1;
}

// The clear keeps every record in place (the running village's characters,
// AI and talks still point at them); the exit follows at once.
void ResetGameAndExit(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    CGameData* data = GetGameData();
    if (data == nullptr)
        return;
    data->ClearAll();
    g_gameFlowRequests.dayEndRequest = 1;
    g_gameFlowRequests.flowRequest = 1;
}

void ExitSceneFade(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    // The fade time is read and checked before any request word is written, so a failed read
    // requests no exit at all instead of one with a stale fade.
    const float seconds = in.F32();
    if (!in.Ok())
        return;
    g_gameFlowRequests.dayEndRequest = 0;
    g_gameFlowRequests.flowRequest = 1;
    g_gameFlowRequests.dayEndFadeTime = seconds;
}

// Touches flowRequest alone; dayEndRequest and the fade time keep whatever an earlier command left
// in them.
void RequestExitKind2(const EvdStepRecord*, const EvdArgs&, CEventInstance*) { g_gameFlowRequests.flowRequest = 2; }

void MarkEveningParty(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t id = in.S32();
    CGameData* data = GetGameData();
    if (!in.Ok() || data == nullptr)
        return;
    CEveningPartyList& parties = data->GetEveningPartyList();
    // A negative index means that no party has this id, and the command then changes nothing.
    if (const int32_t index = parties.FindById(id); index >= 0)
        parties.SetScheduled(index, true);
}

void MarkQuestProgress(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t id = in.S32();
    CVillageData* village = CurrentVillage();
    // The conditional tests the read and the village before it follows the pointer, and an unknown
    // id ends as a null entry that is skipped.
    if (CQuestProgressEntry* entry =
            in.Ok() && village != nullptr ? village->GetProgress().GetQuestProgress().FindQuest(id) : nullptr)
        entry->SetOpen(true);
}

// Seconds become whole milliseconds; NaN, infinite and negative times add
// nothing, and a time past a day is a day.
void AdvanceDayTime(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const float seconds = in.F32();
    CVillageData* village = CurrentVillage();
    // The comparison is negated on purpose: every comparison with NaN is false, so NaN is turned
    // away here, while a test for seconds <= 0 would let it through to the integer cast.
    if (!in.Ok() || village == nullptr || !(seconds > 0.0f))
        return;
    // The cap comes before the cast because converting a float outside the int32_t range is
    // undefined. The cast drops fractions: 2.5 seconds add 2500 ms, and 0.0005 seconds add 0.
    const float ms = std::fmin(seconds * 1000.0f, static_cast<float>(CVillageProgress::kDayLengthMs));
    village->GetProgress().AddDayTime(static_cast<int32_t>(ms));
}

// The sixteen time stamps are the flag record's daily words.
void StampDayTime(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t slot = in.S32();
    CVillageData* village = CurrentVillage();
    // The slot is compared while still signed, so a negative one is refused before the cast below
    // could turn it into a huge index.
    if (!in.Ok() || village == nullptr || slot < 0 || slot >= static_cast<int32_t>(CFlagBits::kDailyCount))
        return;
    village->GetProgress().GetFlags().SetDailyValue(static_cast<uint32_t>(slot), village->GetProgress().GetDayTime());
}

void SetSecondTimeValue(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t value = in.S32();
    if (CVillageData* village = CurrentVillage(); in.Ok() && village != nullptr)
        village->GetProgress().SetMarkedTime(value);
}

// Only a positive value stops the time; zero and negative values let it run again.
void FreezeVillageTime(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t value = in.S32();
    if (CVillageData* village = CurrentVillage(); in.Ok() && village != nullptr)
        village->SetTimeStop(value > 0);
}

// The house slots of the main map; the record re-creates their objects only
// while map 100 or 120 is loaded.
template <int32_t A, int32_t B, int32_t C, int32_t D>
void SetDisplayObjects(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    CVillageData* village = CurrentVillage();
    if (village == nullptr)
        return;
    CVillageDecorationRecord& house = village->GetDecorationRecord();
    // Position in the template list is the slot number: command 100 puts kinds 1, 2 and 3 into
    // slots 0 to 2 and -1 into slot 3.
    const int32_t kinds[] = {A, B, C, D};
    for (int32_t i = 0; i < 4; ++i)
        house.SetHouseSlot(i, kinds[i]);
    // A second loop, so that no slot is respawned while a later one still holds its previous kind.
    for (int32_t i = 0; i < 4; ++i)
        house.RespawnHouseSlot(i);
}

// The clock's byte that this command sets is the one that keeps the pause
// notice from opening.
void HoldIdleTimer(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint32_t flag = in.U32();
    if (in.Ok() && g_villageClock != nullptr)
        g_villageClock->SetPauseSuppressed(flag != 0);
}

// Group 10.
void StartPartnerTalk(int32_t talkId, int32_t catId)
{
    // Negative ids are dropped here, so both callers can pass on ids straight from a script
    // without testing them first.
    if (talkId >= 0 && catId >= 0 && g_talkManager != nullptr)
        g_talkManager->StartTalkWithPartner(talkId, catId, 2, 0);
}

void StartPartnerTalkCommand(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t talkId = in.S32();
    const int32_t catId = in.S32();
    if (in.Ok())
        StartPartnerTalk(talkId, catId);
}

void MarkEveningPartyAndEndDay(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t id = in.S32();
    CGameData* data = GetGameData();
    // Does nothing at all in a multiplayer session: neither the party mark nor the day end goes
    // through.
    if (!in.Ok() || data == nullptr || IsMultiplayerActive())
        return;
    CEveningPartyList& parties = data->GetEveningPartyList();
    if (const int32_t index = parties.FindById(id); index >= 0)
        parties.SetScheduled(index, true);
    // Requested even when no party has the id. The mark is set first, so it is already in place
    // when the request is made.
    RequestDayEndEvent(1);
}

void SetSelectionFlag(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint8_t flag = in.U8();
    // Any non-zero byte is stored as 1, so the selection set here is 0 or 1.
    if (CGameData* data = GetGameData(); in.Ok() && data != nullptr)
        data->GetEveningPartyList().SetSelection(flag != 0 ? 1 : 0);
}

// The index-th of up to ten ordinary cats of the group, in their order.
void StartGroupCatTalk(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t talkId = in.S32();
    const int32_t group = in.S32();
    const int32_t index = in.S32();
    CVillageData* village = CurrentVillage();
    if (!in.Ok() || village == nullptr)
        return;
    CCatRecord* cats[10] = {};
    // The capacity passed must match the array size. Entries from count onwards stay null, which
    // is why the index is checked against count before it is used.
    const uint32_t count = village->GetRoster().ListWorkplace(group, cats, 10, false);
    // The sign test has to precede the cast: an index of -1 would otherwise become 4294967295.
    // With three cats listed, indexes 0 to 2 start a talk and 3 does nothing.
    if (index >= 0 && static_cast<uint32_t>(index) < count && talkId >= 0)
        StartPartnerTalk(talkId, cats[index]->GetId());
}

void SetDinnerFlag(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t id = in.S32();
    const uint8_t flag = in.U8();
    CGameData* data = GetGameData();
    if (!in.Ok() || data == nullptr || IsMultiplayerActive())
        return;
    CDinnerRecord& dinners = data->GetDinnerRecord();
    // The flag byte is reduced to 0 or 1 before it is stored, and an id without a dinner is
    // ignored.
    if (const int32_t index = dinners.FindById(id); index >= 0)
        dinners.SetState(index, flag != 0 ? 1 : 0);
}

// Group 76.
void MarkEntry(int32_t id, bool questList)
{
    CVillageData* village = CurrentVillage();
    if (village == nullptr || id < 0)
        return;
    CQuestProgress& quests = village->GetProgress().GetQuestProgress();
    // Quests and village quests are looked up separately, so the same id can name an entry in
    // either; questList decides which one is opened.
    if (CQuestProgressEntry* entry = questList ? quests.FindQuest(id) : quests.FindVillageQuest(id))
        entry->SetOpen(true);
}

void MarkQuestVar(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    // Parameter() yields a pointer to a value, not the value itself. It is followed only after
    // Ok(), since a failed read gives nothing that may be dereferenced.
    const int32_t* id = in.Parameter();
    const int32_t* list = in.Parameter();
    if (in.Ok())
        MarkEntry(*id, *list != 0);
}

void MarkVillageQuestVar(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t* id = in.Parameter();
    if (in.Ok())
        MarkEntry(*id, false);
}

// Groups 35 and 130: the worker slots are the facility's item slots, chosen
// by the trigger's source when the event has one; their flag byte switches
// them.
template <int32_t Type>
CFacilitySlotHolder* WorkerSlot(int32_t argument, const CEventInstance* event)
{
    CVillageData* village = CurrentVillage();
    CFacilityKind* facility = village != nullptr ? village->GetFacility(Type) : nullptr;
    if (facility == nullptr || event == nullptr)
        return nullptr;
    // A source of -1 means that the trigger has none, and the script's argument counts. With
    // argument 2 and source 1 the result is slot 1; with source -1 it is slot 2. Callers must
    // still test the result for null.
    const int32_t source = event->GetTriggerSource();
    return facility->GetItemSlot(source != -1 ? source : argument);
}

template <int32_t Type>
void PutWorkerItem(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t number = in.S32();
    const uint8_t count = in.U8();
    const uint8_t slot = in.U8();
    // The slot lookup runs only after a good read, so one null test on the holder covers a failed
    // read, a missing village or facility, and a missing slot.
    CFacilitySlotHolder* holder = in.Ok() ? WorkerSlot<Type>(slot, event) : nullptr;
    const CItemId item(number);
    // Items without a row would put a stack into the save that its checks
    // refuse.
    if (holder != nullptr && holder->GetStackCount() == 0 && count > 0 && ItemParamRow(item.GetNumber()))
        holder->AddStack(CItemStack(item, count));
}

template <int32_t Type>
void ClearWorkerSlot(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint8_t slot = in.U8();
    if (CFacilitySlotHolder* holder = in.Ok() ? WorkerSlot<Type>(slot, event) : nullptr)
        holder->Clear();
}

template <int32_t Type>
void SetWorkerFlag(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t flag = in.U16();
    const uint8_t slot = in.U8();
    if (CFacilitySlotHolder* holder = in.Ok() ? WorkerSlot<Type>(slot, event) : nullptr)
        holder->SetEnabled(flag != 0);
}

// Both facility groups share these numbers; the type is fixed at compile time, so each table gets
// its own handler instances and no facility type is read from the script.
template <int32_t Type>
void FillWorkerCommands(CEventCommandTable& table)
{
    table.Set(10, PutWorkerItem<Type>);
    table.Set(11, ClearWorkerSlot<Type>);
    table.Set(15, SetWorkerFlag<Type>);
    for (const uint32_t id : {20u, 21u, 25u, 26u})
        table.Set(id, Nothing);
}

}  // namespace

void FillVillageProgressActions(CEventCommandTable& table)
{
    table.Set(1, ExitScene);
    table.Set(2, ResetGameAndExit);
    table.Set(3, ExitSceneFade);
    table.Set(5, RequestExitKind2);
    // The same handler as command 5, so a change to it affects both numbers.
    table.Set(50, RequestExitKind2);
    table.Set(6, MarkEveningParty);
    table.Set(10, MarkQuestProgress);
    table.Set(20, AdvanceDayTime);
    table.Set(21, StampDayTime);
    table.Set(90, Nothing);
    table.Set(110, SetSecondTimeValue);
    table.Set(120, FreezeVillageTime);
    table.Set(99, SetDisplayObjects<8, -1, -1, -1>);
    table.Set(100, SetDisplayObjects<1, 2, 3, -1>);
    table.Set(125, HoldIdleTimer);
}

void FillGatheringActions(CEventCommandTable& table)
{
    table.Set(1, StartPartnerTalkCommand);
    table.Set(2, SetDinnerFlag);
    table.Set(3, MarkEveningPartyAndEndDay);
    table.Set(4, SetSelectionFlag);
    table.Set(5, StartGroupCatTalk);
}

void FillIndirectQuestActions(CEventCommandTable& table)
{
    table.Set(10, MarkQuestVar);
    table.Set(11, MarkVillageQuestVar);
}

void FillFacilityActions0(CEventCommandTable& table)
{
    // Type-specific level commands are registered first, then the worker commands shared with type
    // 5; the template argument has to match the facility this table serves.
    FillFacilityActions0Levels(table);
    FillWorkerCommands<0>(table);
}

void FillFacilityActions5(CEventCommandTable& table)
{
    FillFacilityActions5Levels(table);
    FillWorkerCommands<5>(table);
    table.Set(40, Nothing);
}
