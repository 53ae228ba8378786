#pragma once

#include <cstdint>

// The rules above the ten facility records: the day's production that turns
// the workplaces' cats into units taken from the facilities and items drawn
// from the village collect-point tables, the level tests that open facility
// features, the row of a facility's collect-point lottery, and the upgrades
// of the type-3 facility. Every rule works on block [current village] of the
// game data and does nothing (answering -1, false or 0) without it.
//
// Workplace j (0..4) works facility 2, 0, 4, 1, 3 with its cats and
// facility 7, 5, 9, 6, 8 with its chief.

// The singleton whose existence marks that the village rules are active: the
// game master makes it at its first step and deletes it at its last. Beside
// the game flow's hooks it keeps the day it last produced for (not saved).
class CFacilityStates
{
public:
    virtual ~CFacilityStates() = default;

    // The game flow's hooks; only the new day does something: the type-3
    // upgrade countdown.
    void OnCreate() {}
    void OnDestroy() {}
    void Update(float) {}
    void OnDayChange() {}
    void OnNewDay();

    // The day end's production (ComputeFacilityProduction scaled by the time
    // of day; the facility each row names as its supplier, byte 65, pays the
    // units; each unit produced is an item drawn for the facility, counted in
    // its lists, or its overflow flag set when the storage refuses it):
    // facilities 5..9 first, then 0..4. The amounts are capped by the units
    // of facility j - 5 (or j) while the supplier pays; a supplier holding
    // fewer units pays nothing and the items are produced all the same.
    // Runs at most once for a day of a village: the day end is asked for on
    // every frame until its event starts, and production must not repeat.
    // Nothing without game data.
    void ApplyDayEndProduction();

private:
    int32_t m_producedDay = -1;
    int32_t m_producedVillage = -1;
};

// Makes the singleton in the game-resource heap (the existing one when there
// is one); null when the heap has no room.
CFacilityStates* CreateFacilityStates();
void DestroyFacilityStates();
CFacilityStates* GetFacilityStates();

// The TableVillCollectPoint row of facility type (0..9) at step (1..5; 1..6
// for a facility of six levels, FarmEstablishment byte 47): 1000 x type +
// 10 x step + d + 100 x bonus + 990 (five levels) or 5990 (six levels), d the
// village's daily condition, or 5 for a six-level facility closed today. For
// type 3 at step 1 without upgrade 3010 the step is its upgrade count + 1.
// -1 without the facility or its row, for another type or step.
int32_t FacilityLotteryRowId(int32_t type, int32_t step);
// An item drawn from the TableVillCollectPoint row, drawn again while it is
// a facility material (10 draws at most), and added once to the item
// storage's pool 2: its id, or -1 when the storage refused it or without the
// row. Ten materials in a row give the last one, not stored.
int32_t DrawFacilityCollectItem(int32_t rowId);
// One of the four material ids of some FarmEstablishment row 0..9 (ids below
// 0 name no material).
bool IsFacilityMaterialItem(int32_t id);
// Feature 0..4 of the facility: false when it is missing or closed; type 3's
// feature 0 with upgrade 3010, its others never; for the other types its row
// must exist (and the facility be open today when the row asks it, byte 64)
// and its level reach the feature's threshold (1..5; 0 for types 8 and 9).
bool IsFacilityFeatureOpen(int32_t type, int32_t feature);
// Types other than 6 and 7 always; 6 and 7 when ownerByte is 100 outside
// shared play (or before it started), else when it is the local player's
// index.
bool IsFacilityOwnedByLocal(int32_t type, int32_t ownerByte);

// The type-3 facility's upgrade requests of a village screen (A: item 3310,
// B: item 3300): the first that holds of "five upgrades" (90001890 /
// 90001892), "no item" (90001658 / 90001660), "one in progress" (90001656),
// "cannot start" (90001654), else the upgrade starts and one item is spent
// (90001650 / 90001652); the talk starts and sound effect 16 plays.
void TalkUpgradeA();
void TalkUpgradeB();
// A day that ends: a running countdown goes down by one and at 0 the upgrade
// is finished.
void TickFacilityUpgrade();

// Each facility's units of production today (10 amounts): the cats of
// workplaces 0..4 and their chiefs, within each facility's worker limit,
// each counting its workplace's production value at the village rank less
// its load; with scaleByTime the amounts shrink towards half before the
// day's end. Facilities 5..9 are capped by the units held in facilities 0..4
// first, facilities 0..4 by what is left.
void ComputeFacilityProduction(int32_t amounts[10], bool scaleByTime);
// The same, for a screen that shows the expected amounts.
void PreviewFacilityProduction(int32_t amounts[10], bool scaleByTime);
