#pragma once

#include "gamedata/records/ShopOfferRecords.h"
#include "gamedata/records/TradeRecord.h"

#include <cstdint>

// The states of an offer: buyable, bought already (its offer id is in the
// village's bought set), no set to keep it (an item of no set's group, or
// its set full), and dearer than the money (also without a row).
constexpr int32_t kOfferBuyable = 0;
constexpr int32_t kOfferOwned = -99;
constexpr int32_t kOfferNoRoom = -98;
constexpr int32_t kOfferTooDear = -100;
int32_t OfferState(const CItemShopRow& offer);
// Only in state 0: the price is paid and the offer id joins the bought set.
// An offer no set can keep is refused before the money moves.
bool BuyOffer(const CItemShopRow& offer);
// The day's five offers, drawn by weight from the game random source among
// the rows not bought yet (affordable or not); slots without a row left to
// draw stay empty.
void DrawDailyOffers();

// The bought set: the special-item set whose group takes the id (the four
// sets together).
bool IsOfferBought(int32_t offerId);

// The village rules' draws of a trade's results: the discovery of a key's
// item, and the trade lottery of a TableTrade row.
CTradeRecord::Draws GameTradeDraws();
