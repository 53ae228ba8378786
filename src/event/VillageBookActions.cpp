/*
 * Carries out the event commands that give, take and deliver items, move money and culture points,
 * and change the state of the current village. The Fill functions at the end enter the handlers
 * into command tables under their numbers. A handler that has arguments reads them in their stored
 * order through CEventArgReader and changes nothing unless in.Ok() holds afterwards. Handlers keep
 * no state of their own: they fetch the game data or the current village on each call and do
 * nothing when it is missing. Item commands share a few helpers for counting, adding and removing,
 * and the delivery commands add the number taken to a saved village counter.
 */
#include "chr/items/CultureShockRecord.h"
#include "event/EventArgReader.h"
#include "event/EventBanks.h"
#include "event/EventCommands.h"
#include "event/EventPlayer.h"
#include "event/EventWorld.h"
#include "event/VillageDevelopment.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/items/ItemStack.h"
#include "gamedata/items/ItemStorage.h"
#include "menu/UiSystem.h"
#include "multiplayer/NetSession.h"
#include "village/BarterOffer.h"
#include "village/VillageClock.h"
#include "village/rules/SharedRules.h"

#include <algorithm>

namespace {

constexpr int32_t kDevelopment220MedalKey = 50;

// Counting and removing must use this same mask: a count over both pools with a removal from one
// would promise items the removal cannot reach.
constexpr uint32_t kBothPools = kItemPoolBox | kItemPoolSpecial;
// This is the index handed to the UI system's ValueAt, not an item number; the item number is what
// comes back.
constexpr int32_t kSelectedItemValue = 55;
// PutRecordItem stops adding once a record holds this many stacks.
constexpr int32_t kRecordStacks = 5;

// Null both without game data and without a current village, so callers need a single check for
// the two cases.
CVillageData* CurrentVillage()
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetCurrentVillage() : nullptr;
}

// Numbers of 32 bits split unsigned; the five-item lists split as signed
// 16-bit numbers.
CItemId WideItem(int32_t number) { return CItemId(static_cast<int32_t>(static_cast<uint32_t>(number) % 65536u)); }

// Items without an ItemParam row would put stacks into the save that its
// checks refuse: they are never given, taken or stored.
bool IsKnownItem(const CItemId& item) { return static_cast<bool>(ItemParamRow(item.GetNumber())); }

uint32_t Held(CItemStorage& storage, const CItemId& item) { return ItemStorageCount(storage, item, kBothPools); }

// Adds to the box pool alone, although taking draws on both pools. A failed add is reported by
// clearing the event player's item-fit flag. Nothing here sets that flag back to true, and an
// unknown item or a count of 0 leaves it as it was.
void Give(CGameData& data, const CItemId& item, uint32_t count)
{
    if (!IsKnownItem(item) || count == 0)
        return;
    if (!ItemStorageAdd(data.GetItemStorage(), item, count, kItemPoolBox, true) && g_villageEventPlayer != nullptr)
        g_villageEventPlayer->SetItemFit(false);
}

// The result of the removal is dropped, so a shortage is not reported to the event. Commands that
// must know how much was removed go through TakeUpTo or TakeOfKind instead.
void Take(CGameData& data, const CItemId& item, uint32_t count)
{
    if (IsKnownItem(item))
        ItemStorageRemove(data.GetItemStorage(), item, count, kBothPools);
}

// The reader moves on with every read, so the reads must stay in the order of the stored
// arguments: number first, then count.
void GiveItem(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t number = in.S32();
    const uint8_t count = in.U8();
    if (CGameData* data = GetGameData(); in.Ok() && data != nullptr)
        Give(*data, WideItem(number), count);
}

void TakeItem(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t number = in.S32();
    const uint8_t count = in.U8();
    if (CGameData* data = GetGameData(); in.Ok() && data != nullptr)
        Take(*data, WideItem(number), count);
}

// Here the arguments name values through Parameter() instead of holding them. The pointers may be
// followed only once in.Ok() has been tested, which is why *count stands last in the condition.
void GiveItemVar(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t* number = in.Parameter();
    const int32_t* count = in.Parameter();
    // The count is a signed 32-bit value, so it is brought into the range of the direct command's
    // byte: 300 gives 255 items, while 0 and -3 give none. The test for a positive count must come
    // before the cast, which would turn -3 into a huge number.
    if (CGameData* data = GetGameData(); in.Ok() && data != nullptr && *count > 0)
        Give(*data, WideItem(*number), static_cast<uint32_t>(std::min(*count, 255)));
}

// Same operands and limits as GiveItemVar, with the same need to test in.Ok() before following the
// pointers.
void TakeItemVar(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t* number = in.Parameter();
    const int32_t* count = in.Parameter();
    if (CGameData* data = GetGameData(); in.Ok() && data != nullptr && *count > 0)
        Take(*data, WideItem(*number), static_cast<uint32_t>(std::min(*count, 255)));
}

// The five distinct items of a list, each once: an item named twice would
// otherwise count twice while it can be taken only once.
int32_t DistinctItems(CEventArgReader& in, CItemId (&items)[5])
{
    // n is both the number of items kept and the end of the range searched for duplicates. The
    // list 10, -1, 10, 20, -1 fills items with 10 and 20 and returns 2; entries from n on must not
    // be used.
    int32_t n = 0;
    for (int32_t i = 0; i < 5; ++i) {
        const int16_t number = in.S16();
        // An entry of -1 is an unused place. It is skipped only after being read, so that the
        // reader always stands behind all five entries when the caller reads its next argument.
        if (number == -1)
            continue;
        const CItemId item(number);
        if (std::none_of(items, items + n, [&](const CItemId& other) { return other.GetNumber() == item.GetNumber(); }))
            items[n++] = item;
    }
    return n;
}

// Takes up to wanted from the items in order; the number taken.
uint32_t TakeUpTo(CGameData& data, const CItemId* items, int32_t n, uint32_t wanted)
{
    // With 2 and 4 held of two items and 5 wanted, the first gives 2, the second 3, and 5 is
    // returned. With 2 and 1 held, both are used up and 3 is returned. The order of the list
    // therefore decides which items go first.
    uint32_t remaining = wanted;
    for (int32_t i = 0; i < n && remaining > 0; ++i) {
        if (!IsKnownItem(items[i]))
            continue;
        const uint32_t take = std::min(Held(data.GetItemStorage(), items[i]), remaining);
        // remaining drops only after a removal that succeeded, so the returned number never
        // includes items that stayed in storage. The delivery counters rely on this.
        if (take > 0 && ItemStorageRemove(data.GetItemStorage(), items[i], take, kBothPools))
            remaining -= take;
    }
    return wanted - remaining;
}

// All or nothing: the stock of the whole list is added up first, and nothing is taken when it
// falls short. For a count of 5, holdings of 2 and 4 lose 2 and 3, while holdings of 2 and 1 stay
// untouched.
void TakeFromItems(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    CItemId items[5];
    const int32_t n = DistinctItems(in, items);
    const uint8_t count = in.U8();
    CGameData* data = GetGameData();
    if (!in.Ok() || data == nullptr)
        return;
    // Unknown items are left out just as TakeUpTo leaves them out, so the sum covers the same
    // items that can then be taken. The list must be free of duplicates for the sum to be true.
    uint32_t sum = 0;
    for (int32_t i = 0; i < n; ++i)
        if (IsKnownItem(items[i]))
            sum += Held(data->GetItemStorage(), items[i]);
    if (sum >= count)
        TakeUpTo(*data, items, n, count);
}

// Walks pools 2 and 4 and takes up to wanted of the stacks of that kind.
uint32_t TakeOfKind(CGameData& data, int32_t kind, uint32_t wanted)
{
    CItemStorage& storage = data.GetItemStorage();
    uint32_t remaining = wanted;
    // Slot numbers run across both pools together. The capacity, the read and the removal must all
    // use the same mask, or i would name different slots in each of them.
    const uint32_t slots = CItemStorage::GetCapacity(kBothPools);
    for (uint32_t i = 0; i < slots && remaining > 0; ++i) {
        const CItemStack& stack = storage.GetStackAt(i, kBothPools);
        if (stack.IsEmpty())
            continue;
        // The row is tested before KindOf reads it; a stack whose item has no row belongs to no
        // kind and is passed over.
        const CParamRowView row = ItemParamRow(stack.GetItem().GetNumber());
        if (!row || CItemStorage::KindOf(row) != kind)
            continue;
        // A stack may be used in part: with 3 wanted and stacks of 2 and 6, the first gives 2 and
        // the second 1, and the loop ends.
        const uint32_t take = std::min(stack.GetCount(), remaining);
        if (storage.RemoveAt(i, take, kBothPools))
            remaining -= take;
    }
    return wanted - remaining;
}

// Unlike TakeFromItems, this takes what there is even when it is fewer than count, and the number
// taken is not passed on.
void TakeItemsOfKind(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int16_t kind = in.S16();
    const uint8_t count = in.U8();
    if (CGameData* data = GetGameData(); in.Ok() && data != nullptr)
        TakeOfKind(*data, kind, count);
}

// The delivery counter among the village's saved values.
EventVarRef DeliveryCounter(uint16_t index, const CEventInstance* event) { return ResolveVariableRef(2, index, event); }

// Moves held items into a delivery until the counter reaches target. With target 10, counter 7 and
// 5 held, 3 are taken and the counter becomes 10; with 2 held, it becomes 9 and a later run can
// deliver the rest.
void DeliverItem(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t number = in.S32();
    const uint16_t target = in.U16();
    const uint16_t index = in.U16();
    CGameData* data = GetGameData();
    // The counter is resolved only after the arguments were read well and game data exists. In the
    // other case the reference is empty and the next test leaves, which also covers the use of
    // data further down.
    const EventVarRef counter = in.Ok() && data != nullptr ? DeliveryCounter(index, event) : EventVarRef{};
    // A counter at or past target must leave here: the difference below is cast to unsigned, and a
    // negative one would turn into a very large amount to take.
    if (!counter || counter.Get() >= target)
        return;
    const CItemId item = WideItem(number);
    if (!IsKnownItem(item))
        return;
    const uint32_t n = std::min(Held(data->GetItemStorage(), item), static_cast<uint32_t>(target - counter.Get()));
    // The counter rises only if the removal succeeded, so a delivery is never booked for items
    // still in storage.
    if (n > 0 && ItemStorageRemove(data->GetItemStorage(), item, n, kBothPools))
        counter.Set(counter.Get() + static_cast<int32_t>(n));
}

// Works like DeliverItem over a list. There is no check of the total as in TakeFromItems, since a
// part delivery counts and the counter keeps it.
void DeliverFromItems(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    CItemId items[5];
    const int32_t n = DistinctItems(in, items);
    const uint16_t target = in.U16();
    const uint16_t index = in.U16();
    CGameData* data = GetGameData();
    const EventVarRef counter = in.Ok() && data != nullptr ? DeliveryCounter(index, event) : EventVarRef{};
    // TakeUpTo returns what really left the storage, and exactly that is booked. Asking for no
    // more than target minus counter keeps the counter from passing target.
    if (counter && counter.Get() < target)
        counter.Set(counter.Get() +
                    static_cast<int32_t>(TakeUpTo(*data, items, n, static_cast<uint32_t>(target - counter.Get()))));
}

// The same booking as DeliverFromItems, with the items chosen by kind in slot order instead of by
// a list.
void DeliverItemsOfKind(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int16_t kind = in.S16();
    const uint16_t target = in.U16();
    const uint16_t index = in.U16();
    CGameData* data = GetGameData();
    const EventVarRef counter = in.Ok() && data != nullptr ? DeliveryCounter(index, event) : EventVarRef{};
    if (counter && counter.Get() < target)
        counter.Set(counter.Get() +
                    static_cast<int32_t>(TakeOfKind(*data, kind, static_cast<uint32_t>(target - counter.Get()))));
}

// Takes one piece of the item number the UI system holds at this moment, so the selection must
// still be in place when the command runs. A number without an item row takes nothing.
void TakeSelectedItem(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    CGameData* data = GetGameData();
    if (data != nullptr && g_uiSystem != nullptr)
        Take(*data, CItemId(g_uiSystem->ValueAt(kSelectedItemValue)), 1);
}

// The trade offer is the day's barter offer.
void PrepareTradeOffer(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    // A wanted item above 0 marks an offer that already exists. It is kept, so running the command
    // again does not draw a new one.
    CGameData* data = GetGameData();
    if (data != nullptr && data->GetBarterOffer().GetWantedItem() <= 0)
        GenerateBarterOffer(data->GetBarterOffer());
}

// Needs an offer, as PrepareTradeOffer leaves it, and trades it at most once because a done offer
// is refused. A trade that fails is reported through the same item-fit flag that Give uses.
void ExecuteTrade(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    CGameData* data = GetGameData();
    if (data == nullptr || data->GetBarterOffer().GetWantedItem() <= 0 || data->GetBarterOffer().IsDone())
        return;
    if (!TradeBarterOffer(data->GetBarterOffer()) && g_villageEventPlayer != nullptr)
        g_villageEventPlayer->SetItemFit(false);
}

// The drop-table row the offered item is drawn from; a new day keeps it.
void SetTradeValue(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    // This stores the row and draws nothing itself; an offer that already exists is not drawn
    // again by PrepareTradeOffer either.
    CEventArgReader in(args, event);
    const int32_t row = in.S32();
    if (CGameData* data = GetGameData(); in.Ok() && data != nullptr)
        data->GetBarterOffer().SetOfferTableRow(row);
}

// Village records are the core's 32 event item boxes, stock records its 64
// collection points; a record's flag byte switches it on and off. A record
// command started by a trigger uses the trigger's record.
template <typename Holder>
Holder* FindRecord(int32_t argument, const CEventInstance* event, Holder* (CVillageCore::*get)(int32_t))
{
    CVillageData* village = CurrentVillage();
    if (village == nullptr || event == nullptr)
        return nullptr;
    // A source of -1 means that no trigger started the event, and only then does the argument
    // count: source 7 with argument 3 finds record 7, source -1 with argument 3 finds record 3.
    const int32_t source = event->GetTriggerSource();
    return (village->*get)(source != -1 ? source : argument);
}

// Fills a record of the village, not the player's storage. A record that already has five stacks
// takes no more, and unlike Give this does not touch the item-fit flag.
void PutRecordItem(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t number = in.S32();
    const uint8_t count = in.U8();
    const uint8_t record = in.U8();
    CItemHolder180* holder = in.Ok() ? FindRecord(record, event, &CVillageCore::GetStock180) : nullptr;
    const CItemId item = WideItem(number);
    if (holder != nullptr && count > 0 && IsKnownItem(item) && holder->GetStackCount() < kRecordStacks)
        holder->AddStack(CItemStack(item, count));
}

void ClearVillageRecord(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint8_t record = in.U8();
    if (CItemHolder180* holder = in.Ok() ? FindRecord(record, event, &CVillageCore::GetStock180) : nullptr)
        holder->Clear();
}

// The flag comes before the record number in the arguments. Any value other than 0 switches the
// record on.
void SetVillageRecordFlag(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t flag = in.U16();
    const uint8_t record = in.U8();
    if (CItemHolder180* holder = in.Ok() ? FindRecord(record, event, &CVillageCore::GetStock180) : nullptr)
        holder->SetEnabled(flag != 0);
}

// The counterpart of SetVillageRecordFlag for collection points; the getter passed to FindRecord
// is what selects the other set of records.
void SetStockRecordFlag(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t flag = in.U16();
    const uint8_t record = in.U8();
    if (CItemHolder88* holder = in.Ok() ? FindRecord(record, event, &CVillageCore::GetStock88) : nullptr)
        holder->SetEnabled(flag != 0);
}

// Stands under command numbers that are entered in a table but change nothing; the arguments are
// not read.
void Nothing(const EvdStepRecord*, const EvdArgs&, CEventInstance*) {}

// The village's notice masks are its trade record's kind bits: mask A the
// pending kinds, mask B the unlocked ones (setting a kind unlocked sets it
// in both).
template <bool Both>
void SetNoticeMaskBit(int32_t bit)
{
    CVillageData* village = CurrentVillage();
    if (village == nullptr)
        return;
    // The remainder keeps the bit within a 32-bit mask, so an argument of 35 sets bit 3. Bits are
    // only ever set here, not cleared.
    CTradeRecord& trade = village->GetTradeRecord();
    if (Both)
        trade.SetKindUnlocked(bit % 32, true);
    else
        trade.SetKindPending(bit % 32, true);
}

template <bool Both>
void SetNoticeMaskBitCommand(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint8_t bit = in.U8();
    if (in.Ok())
        SetNoticeMaskBit<Both>(bit);
}

// The bit is fixed, so no argument is read, and only the pending mask is set.
void SetNoticeMaskBit5(const EvdStepRecord*, const EvdArgs&, CEventInstance*) { SetNoticeMaskBit<false>(5); }

// The day-event switches are the spa feast's request bytes; arming one asks
// for the booked evening's day end.
void ArmDayEvent(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t number = in.S32();
    const uint8_t value = in.U8();
    CGameData* data = GetGameData();
    // During a multiplayer session the command does nothing at all: neither the request byte nor
    // the day end is touched.
    if (!in.Ok() || data == nullptr || IsMultiplayerActive())
        return;
    data->GetFeastSpaRecord().SetRequest(number, value != 0);
    RequestDayEndEvent(1);
}

// Options unlock by the gallery's keys.
void UnlockOption(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    // Works in one direction, as no command here locks an option again, and has no effect during a
    // multiplayer session.
    CEventArgReader in(args, event);
    const int32_t key = in.S32();
    CGameData* data = GetGameData();
    if (in.Ok() && data != nullptr && !IsMultiplayerActive())
        data->GetGalleryUnlockRecord().SetUnlocked(key, true);
}

// Group 19.
void AddMoney(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t amount = in.S32();
    // Negative amounts are refused, so this command cannot lower the money.
    if (CGameData* data = GetGameData(); in.Ok() && data != nullptr && amount >= 0)
        data->GetItemStorage().AddMoney(amount);
}

void SpendMoney(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t amount = in.S32();
    if (CGameData* data = GetGameData(); in.Ok() && data != nullptr)
        data->GetItemStorage().SpendMoney(amount);
}

// Record and counter are template arguments because a handler receives neither. Each pair makes
// its own function with the common signature, which a command table can hold.
template <int32_t Record, DevelopmentCounter Counter>
void RaiseDevelopment(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    if (CVillageData* village = CurrentVillage())
        RaiseDevelopmentCounter(*village, Record, Counter);
}

// Raising the look's request counts for the medals keyed 50 once the local
// player's village has one.
void RaiseDevelopment220A(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    CVillageData* village = CurrentVillage();
    if (village == nullptr)
        return;
    // The raise comes before the counter is read, so that the first raise can already reach the
    // medal. The village raised is the current one, while the medal looks at the one from
    // GameDataVillage; if these differ, a raise here need not bring the medal.
    RaiseDevelopmentCounter(*village, 220, DevelopmentCounter::kA);
    const CVillageData* own = GameDataVillage();
    if (own != nullptr && GetDevelopmentCounter(*own, 220, DevelopmentCounter::kA) > 0)
        GetGameData()->GetMedalRecord().SetByConditionKey(kDevelopment220MedalKey);
}

// Switch A is the event switch; its companion byte the switched value,
// cleared with it.
void SetVillageSwitchA(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    if (CVillageData* village = CurrentVillage())
        village->SetEventSwitch(true);
}

void ClearVillageSwitchA(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    if (CVillageData* village = CurrentVillage())
        village->SetEventSwitch(false);
}

// Kinds 0..4 are the slot values of facilities 0..4, kind 5 the assigned
// value (value A) of a collection point.
void SetSlot(int16_t kind, int16_t index, int32_t value)
{
    // index means a slot of the facility for kinds 0 to 4 and the number of a collection point for
    // kind 5: kind 2 with index 1 sets slot 1 of facility 2, kind 5 with index 12 sets value A of
    // point 12. Other kinds are ignored.
    CVillageData* village = CurrentVillage();
    if (village == nullptr)
        return;
    if (kind >= 0 && kind <= 4) {
        if (CFacilityKind* facility = village->GetFacility(kind); facility != nullptr)
            facility->SetSlotValue(index, value);
    } else if (kind == 5) {
        if (CItemHolder88* point = village->GetStock88(index))
            point->SetValueA(value);
    }
}

void SetFacilitySlotValue(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int16_t kind = in.S16();
    const int16_t index = in.S16();
    const int32_t value = in.S32();
    if (in.Ok())
        SetSlot(kind, index, value);
}

// Clearing stores -1 through the same path as setting, so kind 5 works here too and resets a
// collection point's value A.
void ClearFacilitySlotValue(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int16_t kind = in.S16();
    const int16_t index = in.S16();
    if (in.Ok())
        SetSlot(kind, index, -1);
}

void AddFacilityMaterial(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int16_t type = in.S16();
    CVillageData* village = CurrentVillage();
    // The type is checked before it is used to look up both the parameter row and the facility.
    // Outside 0 to 4 nothing is added.
    if (!in.Ok() || village == nullptr || type < 0 || type > 4)
        return;
    const CParamRowView row = CFacilityRecord::RowOf(type);
    CFacilityKind* facility = village->GetFacility(type);
    // The material comes from the facility's parameter row, not from the event; the command adds a
    // single unit each time it runs.
    if (row && facility != nullptr)
        facility->AddMaterial(row.S16(CFacilityRecord::kRowMaterialIds), 1);
}

// Group 40.
void SpendCulturePoints(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t amount = in.S32();
    CGameData* data = GetGameData();
    if (!in.Ok() || data == nullptr)
        return;
    CCultureShockRecord& culture = data->GetCultureShockRecord();
    // Points are spent in full or not at all: 120 points less 50 leave 70, while 30 points stay
    // 30. The subtraction is done in 64 bits so that it cannot overflow a 32-bit number.
    if (culture.GetPoints() >= amount)
        culture.SetPoints(int64_t{culture.GetPoints()} - amount);
}

// Table numbers past the six the village knows fall back to table 0.
void RecordPlayerCultureShock(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t table = in.U16();
    const int32_t id = in.U16();
    const CCharacterManager* manager = CCharacterManager::Get();
    if (!in.Ok() || manager == nullptr)
        return;
    // The shock is recorded for the local player's handle, which is why the character manager must
    // exist.
    RecordCultureShock(static_cast<uint32_t>(manager->GetLocalPlayerHandle()), LookupIndex6(table), id);
}

}  // namespace

// The numbers are what ties a command to its handler, so changing one changes what the events
// using it do. Gaps between them are intended to stay free of handlers here.
void FillItemActions(CEventCommandTable& table)
{
    table.Set(1, GiveItem);
    table.Set(2, TakeItem);
    table.Set(3, TakeFromItems);
    table.Set(4, TakeItemsOfKind);
    table.Set(5, DeliverItem);
    table.Set(6, DeliverFromItems);
    table.Set(7, DeliverItemsOfKind);
    table.Set(8, TakeSelectedItem);
    table.Set(30, PrepareTradeOffer);
    table.Set(31, ExecuteTrade);
    table.Set(32, SetTradeValue);
}

// Numbers 1 and 2 mean the same as in FillItemActions but take their operands from parameters, so
// the two groups need separate tables.
void FillIndirectItemActions(CEventCommandTable& table)
{
    table.Set(1, GiveItemVar);
    table.Set(2, TakeItemVar);
}

void FillVillageRecordActions(CEventCommandTable& table)
{
    table.Set(1, Nothing);
    table.Set(2, Nothing);
    table.Set(10, PutRecordItem);
    table.Set(11, ClearVillageRecord);
    table.Set(20, SetVillageRecordFlag);
}

// Numbers 10 and 11, which put and clear items for village records, do nothing for stock records;
// the on and off flag is the one working command.
void FillStockRecordActions(CEventCommandTable& table)
{
    table.Set(10, Nothing);
    table.Set(11, Nothing);
    table.Set(20, SetStockRecordFlag);
}

void FillMoneyActions(CEventCommandTable& table)
{
    table.Set(1, AddMoney);
    table.Set(2, SpendMoney);
}

// The two mask commands with an argument share one template: 20 sets a kind pending, 22 sets it
// unlocked.
void FillVillageSwitchActions(CEventCommandTable& table)
{
    table.Set(1, RaiseDevelopment<100, DevelopmentCounter::kA>);
    table.Set(10, SetFacilitySlotValue);
    table.Set(11, ClearFacilitySlotValue);
    table.Set(12, AddFacilityMaterial);
    table.Set(20, SetNoticeMaskBitCommand<false>);
    table.Set(21, SetNoticeMaskBit5);
    table.Set(22, SetNoticeMaskBitCommand<true>);
    table.Set(30, UnlockOption);
    table.Set(31, SetVillageSwitchA);
    table.Set(32, ClearVillageSwitchA);
}

void FillDevelopment400Actions(CEventCommandTable& table)
{
    table.Set(1, RaiseDevelopment<400, DevelopmentCounter::kA>);
}

void FillDevelopment200Actions(CEventCommandTable& table)
{
    table.Set(1, RaiseDevelopment<200, DevelopmentCounter::kA>);
    table.Set(2, RaiseDevelopment<200, DevelopmentCounter::kA>);
}

void FillDevelopment650Actions(CEventCommandTable& table)
{
    table.Set(1, RaiseDevelopment<650, DevelopmentCounter::kA>);
    table.Set(50, RaiseDevelopment<650, DevelopmentCounter::kB>);
}

void FillDevelopment210Actions(CEventCommandTable& table)
{
    table.Set(1, RaiseDevelopment<210, DevelopmentCounter::kA>);
    table.Set(2, RaiseDevelopment<210, DevelopmentCounter::kB>);
}

// Number 1 has a handler of its own because of the medal check; the plain template would raise the
// counter without it.
void FillDevelopment220Actions(CEventCommandTable& table)
{
    table.Set(1, RaiseDevelopment220A);
    table.Set(2, RaiseDevelopment<220, DevelopmentCounter::kB>);
    table.Set(50, ArmDayEvent);
}

void FillCulturePointActions(CEventCommandTable& table)
{
    table.Set(1, SpendCulturePoints);
    table.Set(2, RecordPlayerCultureShock);
    table.Set(3, Nothing);
}
