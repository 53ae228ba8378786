#pragma once

#include <cstdint>

class CCatGiftRecord;

// Each day some resident cats get a gift for the player: the chosen cats
// carry their record's gift-ready flag, and the gift talk's script gives the
// gift (an item drawn from a drop table) through GiveGift. The draws come
// from the game's random source.

// The daily choice into the single-play or multiplayer list (counts above
// the list's ten places are taken as ten). Missing tuning rows leave -1:
// no draw passes a chance of -1 then, and nobody gets a gift.
void ChooseGiftCats(CCatGiftRecord& record, bool multiplayer);
// The gift-ready flag set again on every listed cat still in the roster.
void RearmGiftCats(CCatGiftRecord& record, bool multiplayer);
void GiveGift(CCatGiftRecord& record, int32_t catId, bool multiplayer);
