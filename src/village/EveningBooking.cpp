/*
 * Two village menus are served from parameter tables: evening parties booked for money, and cats
 * recruited for items. In both, a row handle is passed through a chain of tests that ends in one
 * result code, and the action runs that chain again before it changes anything. Bookings, money,
 * items and cats are kept in the game data; the only state here is the installed event starter. A
 * booking ends by asking for the day's end, a recruitment by starting the offer's event.
 */
#include "village/EveningBooking.h"

#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/items/ItemId.h"
#include "gamedata/items/ItemStorage.h"
#include "gamedata/progress/QuestProgress.h"
#include "gamedata/progress/QuestProgressEntry.h"
#include "gamedata/records/EveningPartyList.h"
#include "resource/ParamManager.h"
#include "village/VillageClock.h"

namespace {

constexpr int32_t kNoRowBit = 0x8000;
constexpr int32_t kOfferItems = 5;
constexpr int32_t kUnmetState = 0;
constexpr int32_t kResidentState = 3;
constexpr int32_t kEventSplit = 100000;

// Shared by all offers and null until SetEventStarter is called; a later call replaces the earlier
// starter.
CMewlinShop::EventStarter g_eventStarter = nullptr;

CVillageData* Village()
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetCurrentVillage() : nullptr;
}

// An index outside the table, or missing parameters, gives a handle with id -1 and no row. The
// tests on handles refuse one without a row, so callers can pass the result on unchecked.
CVillageOfferRow RowAt(int32_t key, int32_t index)
{
    CParamManager* params = GetParamManager();
    if (params == nullptr || index < 0 || index >= params->GetRowCount(key))
        return {};
    CVillageOfferRow handle;
    handle.id = static_cast<int32_t>(params->GetRowId(key, index));
    // Such an id is still returned, but its row stays empty: 0x8005 comes back as an id only.
    if ((handle.id & kNoRowBit) != 0)
        return handle;
    handle.row = params->GetRowViewByIndex(key, index);
    // The lookup by id is a second try, made only when the index gave no row.
    if (!handle.row)
        handle.row = params->GetRowView(key, static_cast<uint32_t>(handle.id));
    return handle;
}

}  // namespace

int32_t CEveningPartyBooking::PartyCount()
{
    const CParamManager* params = GetParamManager();
    return params != nullptr ? params->GetRowCount(kTableKey) : 0;
}

CVillageOfferRow CEveningPartyBooking::PartyAt(int32_t index) { return RowAt(kTableKey, index); }

int32_t CEveningPartyBooking::GetVillageStage()
{
    const CVillageData* village = Village();
    return village != nullptr ? village->GetLookRecord().GetAppliedStage() : -1;
}

bool CEveningPartyBooking::IsPartyAvailable(const CVillageOfferRow& party)
{
    const CGameData* data = GetGameData();
    if (data == nullptr || !party.row || GetVillageStage() < party.row.U8(9))
        return false;
    const CEveningPartyList& parties = data->GetEveningPartyList();
    const int32_t entry = parties.FindById(party.id);
    // Being listed is enough when byte 8 is 0; otherwise the party must also have been held at
    // least once.
    return entry >= 0 && (party.row.U8(8) == 0 || parties.GetTimesHeld(entry) > 0);
}

bool CEveningPartyBooking::IsNothingBooked()
{
    const CGameData* data = GetGameData();
    // Without game data the answer is false, so nothing can be booked then.
    return data != nullptr && data->GetEveningPartyList().FindScheduled() < 0;
}

bool CEveningPartyBooking::CanAfford(const CVillageOfferRow& party)
{
    const CGameData* data = GetGameData();
    return data != nullptr && party.row && data->GetItemStorage().GetMoney() >= party.row.U16(2);
}

bool CEveningPartyBooking::IsLateEnough()
{
    const CVillageData* village = Village();
    // A missing clock or village does not hold a booking back.
    if (g_villageClock == nullptr || village == nullptr)
        return true;
    // The limit is 900000 ms, or 15 minutes of day time: 899999 is still too early.
    return village->GetProgress().GetDayTime() >= kHalfDayMs;
}

// The first failing test decides the code, so a party that is both too dear and too early gives
// -98. Success is -96, not 0 as in CanRecruit, and Book compares with exactly that value.
int32_t CEveningPartyBooking::CanBook(const CVillageOfferRow& party)
{
    if (!party.row || !IsPartyAvailable(party))
        return -100;
    if (!IsNothingBooked())
        return -99;
    if (!CanAfford(party))
        return -98;
    if (!IsLateEnough())
        return -97;
    return -96;
}

bool CEveningPartyBooking::Book(const CVillageOfferRow& party)
{
    CGameData* data = GetGameData();
    if (data == nullptr || CanBook(party) != -96)
        return false;
    // Found before the money goes: a missing entry must cost nothing.
    CEveningPartyList& parties = data->GetEveningPartyList();
    const int32_t entry = parties.FindById(party.id);
    // The entry test stands first so that a missing entry never reaches SpendMoney. A refused
    // payment leaves the party unscheduled.
    if (entry < 0 || !data->GetItemStorage().SpendMoney(party.row.U16(2)))
        return false;
    // IsNothingBooked looks for this mark, which is how one booking holds back the next.
    parties.SetScheduled(entry, true);
    RequestDayEndEvent(1);
    return true;
}

void CMewlinShop::SetEventStarter(EventStarter starter) { g_eventStarter = starter; }

int32_t CMewlinShop::OfferCount()
{
    const CParamManager* params = GetParamManager();
    return params != nullptr ? params->GetRowCount(kTableKey) : 0;
}

CVillageOfferRow CMewlinShop::OfferAt(int32_t index) { return RowAt(kTableKey, index); }

bool CMewlinShop::IsOfferOpen(const CVillageOfferRow& offer)
{
    CVillageData* village = Village();
    if (!offer.row || village == nullptr)
        return false;
    const CCatRoster& roster = village->GetRoster();
    // A cat absent from the roster counts as not met; one that is listed must still be in state 0.
    if (const CCatRecord* cat = roster.FindByIdConst(offer.row.S16(0));
        cat != nullptr && cat->GetState() != kUnmetState)
        return false;
    if (village->GetGrowthRecord().GetCommittedLevel() < offer.row.U8(17))
        return false;
    if (const int32_t quest = offer.row.S16(44); quest > 0) {
        const CQuestProgressEntry* entry = village->GetProgress().GetQuestProgress().FindVillageQuest(quest);
        // The quest must have been done on an earlier day: done on day 12, it keeps the offer
        // closed on day 12 and lets it open on day 13.
        if (entry == nullptr || !entry->IsDone() || entry->GetDoneDay() >= village->GetProgress().GetDayCounter())
            return false;
    }
    if (offer.row.S16(24) >= 0)
        return false;
    const int32_t needed = offer.row.S16(26);
    // A negative id means that no resident is required, so the offer is open at this point.
    if (needed < 0)
        return true;
    const CCatRecord* resident = roster.FindByIdConst(needed);
    return resident != nullptr && resident->GetState() == kResidentState;
}

bool CMewlinShop::HasOfferItems(const CVillageOfferRow& offer)
{
    const CGameData* data = GetGameData();
    if (data == nullptr || !offer.row)
        return false;
    // Item number 0 is no item.
    for (int32_t i = 0; i < kOfferItems; ++i) {
        // Item numbers are 16-bit values from offset 2 and their counts are bytes from offset 12:
        // slot 2 has its item at 6 and its count at 14.
        const int32_t item = offer.row.S16(2 + 2 * uint32_t(i));
        if (item > 0 && ItemStorageCount(data->GetItemStorage(), CItemId(item), kItemPoolBox) < offer.row.U8(12 + i))
            return false;
    }
    return true;
}

// The items are looked at only for an open offer, so -99 means that nothing but items is missing.
int32_t CMewlinShop::CanRecruit(const CVillageOfferRow& offer)
{
    if (!IsOfferOpen(offer))
        return -100;
    return HasOfferItems(offer) ? 0 : -99;
}

bool CMewlinShop::Recruit(const CVillageOfferRow& offer)
{
    CGameData* data = GetGameData();
    CVillageData* village = Village();
    if (data == nullptr || village == nullptr || CanRecruit(offer) != 0)
        return false;
    // The arrival is queued before any item is removed, so a refusal costs the player nothing.
    if (!village->GetRoster().AddArrival(offer.row.S16(0)))
        return false;
    for (int32_t i = 0; i < kOfferItems; ++i) {
        const int32_t item = offer.row.S16(2 + 2 * uint32_t(i));
        const uint32_t count = offer.row.U8(12 + i);
        if (item > 0 && count > 0)
            ItemStorageRemove(data->GetItemStorage(), CItemId(item), count, kItemPoolBox);
    }
    // The starter's answer is not passed on: the recruitment counts as done even when no event
    // starts.
    StartOfferEvent(offer.row.S32(20));
    return true;
}

bool CMewlinShop::StartOfferEvent(int32_t eventId)
{
    // The id packs two numbers: 1200345 becomes group 12 and number 345. With no starter
    // installed, the call is skipped and the result is false.
    return g_eventStarter != nullptr && g_eventStarter(eventId / kEventSplit, eventId % kEventSplit);
}
