#pragma once

#include "resource/ParamRowView.h"

#include <cstdint>

// Row handles of EveningPartyParam (table 36) and MewlinShop (table 56):
// the row and its id (no row for an id with bit 15 set).
struct CVillageOfferRow
{
    CParamRowView row;
    int32_t id = -1;
};

// The feast menu's parties: listed, tested and booked. No state of its own:
// the evening party list keeps which party was held or is booked.
class CEveningPartyBooking
{
public:
    static constexpr int32_t kTableKey = 36;
    static constexpr int32_t kHalfDayMs = 900000;

    static int32_t PartyCount();
    static CVillageOfferRow PartyAt(int32_t index);
    // The applied village stage; -1 without game data.
    static int32_t GetVillageStage();
    // The stage reached (row byte 9), an entry for the row, and when row
    // byte 8 is set that entry held once.
    static bool IsPartyAvailable(const CVillageOfferRow& party);
    static bool IsNothingBooked();
    static bool CanAfford(const CVillageOfferRow& party);
    // Half a day gone; true without a village clock.
    static bool IsLateEnough();
    // -100 unavailable, -99 one booked, -98 short of money, -97 too early,
    // -96 bookable.
    static int32_t CanBook(const CVillageOfferRow& party);
    // Finds the entry before spending (a missing entry spends nothing),
    // schedules it and asks for the day's end with argument 1.
    static bool Book(const CVillageOfferRow& party);
};

// The cat shop's offers: a cat hired for items once the village is far
// enough. No state of its own.
class CMewlinShop
{
public:
    static constexpr int32_t kTableKey = 56;
    using EventStarter = bool (*)(int32_t group, int32_t number);
    // The village event player's start of an offer's event (kind 1, source
    // 0, value -1), installed by the game flow (null: none starts).
    static void SetEventStarter(EventStarter starter);

    static int32_t OfferCount();
    static CVillageOfferRow OfferAt(int32_t index);
    // The offered cat not met (state 0), the village level reached, a
    // needed village quest done before today, row s16 24 negative and a
    // needed resident present.
    static bool IsOfferOpen(const CVillageOfferRow& offer);
    // Each item numbered above 0 held in its count (pools of flag 2).
    static bool HasOfferItems(const CVillageOfferRow& offer);
    // -100 not open, -99 items missing, 0 recruitable.
    static int32_t CanRecruit(const CVillageOfferRow& offer);
    // The cat's arrival queued (nothing taken when refused), the items
    // handed over, the row's event started.
    static bool Recruit(const CVillageOfferRow& offer);
    static bool StartOfferEvent(int32_t eventId);
};
