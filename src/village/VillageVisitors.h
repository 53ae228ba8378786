#pragma once

#include <cstdint>

class CTripleSlotRecord;
class CVillageCard;

// Other players' villages send visitors: each new day up to three album
// cards are chosen (a card that visited in the last four days ten times
// less likely), and a visitor (characters 8100..8102) answers a talk with a
// gift talk or a topic comparing its card with the own card. Talk ids are
// entries of the visitors' talk file. Draws come from the field generator.

// The new day's choice, then the card refresh and fresh topics; nothing
// while a multiplayer session is active.
void ChooseVisitorsForDay(CTripleSlotRecord& record);
void ChooseVisitors(CTripleSlotRecord& record);
// Each visitor's card copy and owner row from the album by the identity of
// history row 0; a card gone from the album sends no visitor.
void RefreshVisitorCards(CTripleSlotRecord& record);
void ResetUsedTopics(CTripleSlotRecord& record);
// Some entry of history rows 1..4 has the identity's console id and tick.
bool IsRecentVisitor(const CTripleSlotRecord& record, const uint8_t* identity);
// An index into the other list (which 0) or the recent list (which 1) of
// the sizes given, a card of the other list ten times as likely; -1.
int32_t PickVisitorCard(int32_t otherCount, int32_t recentCount, int32_t& which);
// Kinds 0..13 not yet used today in random order until one passes; its kind
// is recorded. -1 when none passes.
int32_t ChooseVisitorTopic(uint8_t usedTopics[3], const CVillageCard& card, int32_t slot);
int32_t GetVisitorGiftTalk(const CVillageCard& card, int32_t slot);
// The talk of topic kind on the visitor's card against the own card; -1.
int32_t EvaluateVisitorTopic(int32_t kind, const CVillageCard& card);
// Kind 11's comparison i (0..13) on its own: its talk when the visitor's
// value is below the own card's, else -1.
int32_t EvaluateVisitorComparison(int32_t i, const CVillageCard& card);
int32_t CountExhibitionItems(const CVillageCard& card);

// Installs the topic and gift talks behind the visitor record.
void InstallVisitorTalkRules();

// The day start's card passes on the current village: the card set follows
// the album (a multiplayer guest counts its session's exchanges instead),
// the own card is filled in full, and the gift cats are chosen on a new day
// or re-armed on a day that goes on.
void RefreshVillageCardsForDay(bool newDay, bool networkPlay);
