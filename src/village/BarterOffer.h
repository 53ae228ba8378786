#pragma once

#include <cstdint>

class CBarterOfferRecord;

// The rules of the day's barter offer (the game data's record): what the
// village is asked for, weighted towards five fixed materials the player
// holds in quantity and the village's facilities use, and what it gets, by
// the other materials the player holds least; the trade itself. Event
// scripts call them when the barter character is met.

// The wanted item (5 of it) and the offered item (8 of it). True at once when
// the record already holds an offer; false without game data, or when no
// wanted item (the record then holds no offer) or no offered item could be
// drawn.
bool GenerateBarterOffer(CBarterOfferRecord& record);
// An ItemParam row of barter weight above 0 (u16 at 80), held at least five
// times in pools 2 and 4 when owned, drawn by weight from generator 0 among
// the first 64 such rows; -1 when none (or the draw fell past them).
int32_t DrawBarterItem(bool owned);
// The storage holds (pools 2 and 4) the wanted count of the wanted item.
bool CanTradeBarterOffer(const CBarterOfferRecord& record);
// The wanted items taken (pools 2 and 4) and the offered ones added (pool 2,
// as a reward); the offer is done. False, nothing changed, without game
// data, a wanted or an offered item, when the wanted items are not held or
// the offered ones would not fit (they are never lost).
bool TradeBarterOffer(CBarterOfferRecord& record);
