#pragma once

#include "gamedata/records/ShopOfferRecords.h"
#include "gamedata/records/TradeRecord.h"

#include <cstdint>

// -99 when the offer was bought (its offer id is in the village's bought
// set), 0 when the money covers its price, else -100 (also without a row).
int32_t OfferState(const CItemShopRow& offer);
// Only in state 0: the price is paid and the offer id joins the bought set.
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
