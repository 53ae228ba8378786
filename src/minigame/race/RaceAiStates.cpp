/*
 * Supplies the enter, update, leave, check and score functions for each racer AI state, plus the
 * live world they read the race through. A score function looks for a target and returns a cost,
 * with FLT_MAX meaning unavailable. Enter and update then turn the choice into bits of the racer's
 * input word. The functions share one CRaceAiStateData: scoring stores data.target, the later
 * steps look that target up again, and done marks the state as finished. Targets are held as ids
 * or indices, so each use has to allow for one that has gone.
 */
#include "minigame/race/RaceAiStates.h"

#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/RacerResource.h"
#include "chr/manager/CharacterManager.h"
#include "minigame/race/RaceCourseFrame.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/util/RandomGenerator.h"
#include "minigame/race/RaceProgress.h"
#include "minigame/race/RaceSpawn.h"
#include "minigame/race/RaceAiBrain.h"
#include "minigame/race/RaceHitBody.h"
#include "minigame/race/RaceItemManager.h"
#include "minigame/race/RaceThrownItem.h"
#include "minigame/race/RaceZones.h"
#include "resource/ParamRowHelpers.h"

#include <cfloat>
#include <cmath>

namespace {

using Data = CRaceAiStateData;
using World = CRaceAiWorld;

// Every draw in these states comes from this one generator, so adding, dropping or reordering a
// draw changes the results of the draws after it.
CRandomGenerator& Random() { return GetRandomGenerator(kRandomRaceFishing); }

// The bounds pass through unsigned values, so callers keep both at zero or above.
int32_t RandomInt(int32_t min, int32_t max) { return int32_t(Random().NextIntInRange(uint32_t(min), uint32_t(max))); }

// Adds up to 0.2 to the row's time, so racers sharing a row do not change state in step. An absent
// row reads 0 and leaves just the random part.
float RowDuration(const Data& data, uint32_t offset)
{
    return data.row.F32(offset) + Random().NextFloatInRange(0, 0.2f);
}

// A score's chance: 0 fails (before any search), 100 passes.
bool ChanceByteSet(const Data& data, uint32_t offset) { return data.row.U8(offset) != 0; }

// A byte of 0 or 100 settles the matter without a draw; other values are compared with a fresh
// one. Score functions call this after their search, so a draw is spent only when there is a
// candidate.
bool PassChance(const Data& data, uint32_t offset)
{
    const int32_t c = data.row.U8(offset);
    if (c == 0)
        return false;
    return c == 100 || RandomInt(0, 100) <= c;
}

// Decides the forward bit outright: a failed chance clears a bit left over from before. With byte
// 11 at 0 the bit is cleared without a draw, which is also the result for an absent row.
void ForwardOnEnter(uint32_t& input, const Data& data)
{
    const int32_t c = data.row.U8(11);
    bool on = c == 100;
    if (c != 0 && c != 100)
        on = RandomInt(0, 100) < c;
    input = on ? input | kAiForward : input & ~kAiForward;
}

// Unlike ForwardOnEnter this only ever sets its bit; a failed chance leaves an earlier jump bit as
// it was.
void JumpOnEnter(uint32_t& input, const Data& data)
{
    const int32_t c = data.row.U8(6);
    if (c == 100 || (c > 0 && RandomInt(0, 100) < c))
        input |= kAiJump;
}

// The action states in which an item may be used; CanUseHeldItem and the final sprint both rely on
// this one list.
bool IsRunningAction(int32_t action) { return (action >= 201 && action <= 204) || action == 211; }

// The zone kind a zone state follows.
int32_t ZoneKindOf(int32_t state) { return state == 2 ? 2 : state == 3 ? 1 : 3; }

// Kind 1 counts as soon as any part of its length overlaps the reach around x, while the other
// kinds need their leading edge inside it. With x 10 and reach 2, a kind 1 zone spanning 11 to 17
// passes because 11 is below 12.
bool InWindow(const World& world, int32_t kind, const RaceAiZone& zone, float x)
{
    const float reach = world.GetReach();
    if (kind == 1)
        return zone.x + zone.HalfLength() > x - reach && zone.x - zone.HalfLength() < x + reach;
    const float edge = zone.LeadingEdge();
    return x - reach < edge && edge < x + reach;
}

// Looks a stored target up again. The range test comes first, so a target of -1 or an index past
// the end returns false and leaves the zone unfilled.
bool ZoneOf(const World& world, int32_t kind, int32_t index, RaceAiZone* zone)
{
    return index >= 0 && index < world.GetZoneCount(kind) && world.GetZone(kind, index, zone);
}

// The racer runs along a zone of kind 2, 1 or 3 within 0.2 of its side.
bool EdgeGuard(const World& world)
{
    const Vector4 at = world.GetRacerPosition();
    for (int32_t kind : {2, 1, 3}) {
        const int32_t count = world.GetZoneCount(kind);
        for (int32_t i = 0; i < count; ++i) {
            RaceAiZone zone;
            if (!world.GetZone(kind, i, &zone) || !InWindow(world, kind, zone, at.x))
                continue;
            const float low = zone.z - zone.HalfWidth(), high = zone.z + zone.HalfWidth();
            // Only a racer outside the zone's width counts. For a zone between z -1 and 1, a racer
            // at z 1.1 meets both tests, while one at 0.9 is just as near the side but already
            // inside.
            const bool outside = at.z < low || at.z > high;
            const bool near = std::fabs(at.z - low) <= 0.2f || std::fabs(at.z - high) <= 0.2f;
            if (at.x <= zone.x + zone.HalfWidth() && outside && near)
                return true;
        }
    }
    return false;
}

// The cost is the squared distance to the nearest of ten points on the zone, scaled by the row's
// factor. Offsets in z count four times, so a point 3 ahead and 1 to the side costs 9 + 4 = 13
// before scaling, and a zone straight ahead beats one equally far off to the side.
float ZoneCost(const Data& data, const RaceAiZone& zone, const Vector4& at)
{
    const float l = zone.length, w = zone.width, hl = zone.HalfLength(), hw = zone.HalfWidth();
    const float points[10][2] = {
        {zone.x, zone.z},
        {zone.x - l / 4, zone.z},
        {zone.x + l / 4, zone.z},
        {zone.x - hl, zone.z + hw},
        {zone.x - hl, zone.z - hw},
        {zone.x + hl, zone.z + hw},
        {zone.x + hl, zone.z - hw},
        {zone.x - hl, zone.z},
        {zone.x - hl, zone.z + w / 4},
        {zone.x - hl, zone.z - w / 4},
    };
    float best = FLT_MAX;
    for (const auto& p : points) {
        const float dx = p[0] - at.x, dz = p[1] - at.z;
        best = std::fmin(best, dx * dx + 4 * dz * dz);
    }
    return best * PigRaceAiFactor(data.row, 33);
}

// Serves thrown items and course objects alike, since both arrive as RaceAiTarget.
bool IsItemLive(const RaceAiTarget& t) { return t.active && t.visible; }

// --- 1 cruise ---

void CruiseEnter(int32_t, uint32_t& input, Data& data, const World&)
{
    data.duration = RowDuration(data, 48);
    // Draws of 0 and 1 steer left and right; any other value adds no steering, so the racer holds
    // its line.
    const int32_t k = RandomInt(0, 3);
    if (k == 0)
        input |= kAiLeft;
    else if (k == 1)
        input |= kAiRight;
    ForwardOnEnter(input, data);
    JumpOnEnter(input, data);
}

// Marks the state interruptible on each update. Steering chosen on entry is dropped once the racer
// runs close along a zone's side, so that cruising does not drift into it.
void CruiseUpdate(int32_t, uint32_t& input, Data& data, const World& world, float)
{
    data.interruptible = 1;
    if (world.GetActionState() == 212)
        data.done = 1;
    else if (EdgeGuard(world))
        input &= ~kAiSteer;
}

// The check for states that have no target to lose; such a state is never turned down by its
// check.
bool Never(int32_t, uint32_t&, Data&, const World&) { return false; }

// A flat cost with the fraction cut off, so 7.9 counts as 7. It needs no target and no chance,
// which makes cruising the fallback when the searches find nothing.
float CruiseScore(int32_t, uint32_t&, Data& data, const World&, int32_t*) { return std::trunc(data.row.F32(12)); }

// --- 2, 3, 4 zones of kinds 2, 1 and 3 ---

bool ZoneCheck(int32_t state, uint32_t&, Data& data, const World& world)
{
    return data.target < 0 || data.target >= world.GetZoneCount(ZoneKindOf(state));
}

float ZoneScore(int32_t state, uint32_t& input, Data& data, const World& world, int32_t* target)
{
    // Only state 2 is governed by a chance byte; states 3 and 4 compete on cost alone. Testing for
    // zero here avoids the search when the chance could not pass anyway.
    if (state == 2 && !ChanceByteSet(data, 5))
        return FLT_MAX;
    const int32_t kind = ZoneKindOf(state);
    const Vector4 at = world.GetRacerPosition();
    int32_t best = -1;
    float bestCost = FLT_MAX;
    const int32_t count = world.GetZoneCount(kind);
    for (int32_t i = 0; i < count; ++i) {
        RaceAiZone zone;
        if (!world.GetZone(kind, i, &zone) || !InWindow(world, kind, zone, at.x))
            continue;
        // A zone is a candidate only while the racer would run into it: its z lies within the
        // zone's width and it has not yet passed the far end.
        const bool inWidth = at.z >= zone.z - zone.HalfWidth() && at.z <= zone.z + zone.HalfWidth();
        if (!inWidth || at.x > zone.x + zone.HalfLength())
            continue;
        const float cost = ZoneCost(data, zone, at);
        if (cost < bestCost) {
            best = i;
            bestCost = cost;
        }
    }
    if (best < 0)
        return FLT_MAX;
    // ZoneCheck reads data.target, so it has to be stored before the call. Other score functions
    // write the same field, which is why the choice is also handed out through the target pointer.
    data.target = best;
    *target = best;
    if (ZoneCheck(state, input, data, world))
        return FLT_MAX;
    if (state == 2 && !PassChance(data, 5))
        return FLT_MAX;
    return bestCost;
}

void ZoneEnter(int32_t state, uint32_t& input, Data& data, const World& world)
{
    data.duration = RowDuration(data, 52);
    RaceAiZone zone;
    if (!ZoneOf(world, ZoneKindOf(state), data.target, &zone)) {
        data.done = 1;
        return;
    }
    // The decision is made once, on entry, and kept for ZoneUpdate. Decisions 0 and 1 steer while
    // holding back, 2 and 3 steer at the current pace ahead of a side dash, and 4 adds nothing
    // here because its jump comes at the edge.
    data.zoneDecision = RaceAiZoneDecision(data, world, zone);
    switch (data.zoneDecision) {
    case 0:
        input = (input | kAiLeft | kAiBack) & ~kAiForward;
        break;
    case 1:
        input = (input | kAiRight | kAiBack) & ~kAiForward;
        break;
    case 2:
        input |= kAiLeft;
        break;
    case 3:
        input |= kAiRight;
        break;
    default:
        break;
    }
}

void ZoneUpdate(int32_t state, uint32_t& input, Data& data, const World& world, float)
{
    RaceAiZone zone;
    if (!ZoneOf(world, ZoneKindOf(state), data.target, &zone)) {
        data.done = 1;
        return;
    }
    const Vector4 at = world.GetRacerPosition();
    const float edge = zone.LeadingEdge();
    const float e = std::fabs(at.x - edge);
    // These tests replace the whole word, and their order matters. At 0.1 from the edge, decisions
    // 0 and 1 end up with this jump, whereas 2 and 3 have it overwritten below by their dash.
    // Decision 4 already jumps from 0.25.
    if (e < 0.12f)
        input = kAiJump;
    if (data.zoneDecision == 4 && e < 0.25f)
        input = kAiJump;
    else if ((data.zoneDecision == 2 || data.zoneDecision == 3) && e < 1.0f)
        input = data.zoneDecision == 2 ? kAiDashLeft : kAiDashRight;
    const int32_t action = world.GetActionState();
    const float hw = zone.HalfWidth();
    // The zone is finished with once the racer is 0.2 clear of either side or 0.2 past the leading
    // edge, or when one of the two action states takes over.
    if (action == 212 || action == 215 || at.z < zone.z - hw - 0.2f || at.z > zone.z + hw + 0.2f || at.x > edge + 0.2f)
        data.done = 1;
}

// --- 5, 6 items ---

bool ItemGone(const World& world, int32_t id, RaceAiTarget* item)
{
    return !world.FindItem(id, item) || !IsItemLive(*item);
}

// An item the racer has already run past counts as lost, since the course is run toward higher x.
bool ItemCheck(int32_t, uint32_t&, Data& data, const World& world)
{
    RaceAiTarget item;
    return ItemGone(world, data.target, &item) || item.x < world.GetRacerPosition().x;
}

float ItemScore(int32_t state, uint32_t& input, Data& data, const World& world, int32_t* target)
{
    if (!ChanceByteSet(data, 2))
        return FLT_MAX;
    const Vector4 at = world.GetRacerPosition();
    RaceAiTarget items[World::kMaxCandidates];
    const int32_t count = world.CollectItems(items, World::kMaxCandidates);
    const float weight = PigRaceAiFactor(data.row, state == 5 ? 35 : 36);
    int32_t best = -1;
    float bestCost = FLT_MAX;
    for (int32_t i = 0; i < count; ++i) {
        const RaceAiTarget& item = items[i];
        // States 5 and 6 share these functions and split the items between them: state 5 takes the
        // special kinds and state 6 the rest. Items level with the racer or behind it are skipped.
        if (item.x <= at.x || CThrownRaceItem::IsSpecialKind(item.kind) != (state == 5))
            continue;
        const float dx = item.x - at.x, dz = item.z - at.z;
        const float cost = (dx * dx + dz * dz) * weight;
        if (cost < bestCost) {
            best = item.id;
            bestCost = cost;
        }
    }
    if (best == -1)
        return FLT_MAX;
    data.target = best;
    *target = best;
    if (ItemCheck(state, input, data, world) || !PassChance(data, 2))
        return FLT_MAX;
    return bestCost;
}

void ItemEnter(int32_t, uint32_t& input, Data& data, const World& world)
{
    data.duration = RowDuration(data, 56);
    RaceAiTarget item;
    if (ItemGone(world, data.target, &item)) {
        data.done = 1;
        return;
    }
    ForwardOnEnter(input, data);
    const int32_t s = data.row.U8(39) + data.row.U8(40) + data.row.U8(41);
    const int32_t r = RandomInt(0, s);
    // Picks between steering to the item and a late side dash. With bytes 39 to 41 adding up to
    // 100 and byte 42 at 60, a draw of 75 gives the dash and a draw of 60 still steers. An absent
    // row makes the sum 0 and the threshold 100, which leaves steering.
    const int32_t threshold = data.row.IsValid() ? data.row.U8(42) : 100;
    if (threshold < r) {
        data.sideDashMode = 1;
        return;
    }
    data.sideDashMode = 0;
    input |= item.z <= world.GetRacerPosition().z ? kAiLeft : kAiRight;
}

void ItemUpdate(int32_t, uint32_t& input, Data& data, const World& world, float)
{
    RaceAiTarget item;
    if (ItemGone(world, data.target, &item)) {
        data.done = 1;
        return;
    }
    const Vector4 at = world.GetRacerPosition();
    const float dx = std::fabs(item.x - at.x), dz = std::fabs(item.z - at.z);
    if (data.sideDashMode == 0) {
        // Steering stops once the racer is within half a radius of the item's line, so it does not
        // weave across it. In this mode only the loss of the item sets done here.
        if (dz < item.radius * 0.5f)
            input &= ~kAiSteer;
        return;
    }
    // The dash mode waits until the item is within four radii to the side, stops steering, and
    // dashes toward it when at most 0.5 remains along the course.
    if (dz < item.radius * 4) {
        input &= ~kAiSteer;
        if (dx <= 0.5f)
            input |= item.z < at.z ? kAiDashLeft : kAiDashRight;
    }
    if (world.GetActionState() == 215)
        data.done = 1;
}

// --- 7 zone of kind 0 ---

bool Zone0Check(int32_t, uint32_t&, Data& data, const World& world)
{
    RaceAiZone zone;
    if (!ZoneOf(world, 0, data.target, &zone))
        return true;
    if (world.GetRacerPosition().x > zone.x + zone.HalfLength())
        return true;
    if (world.GetActionState() == 205) {
        data.done = 1;
        return true;
    }
    return false;
}

float Zone0Score(int32_t state, uint32_t& input, Data& data, const World& world, int32_t* target)
{
    if (!ChanceByteSet(data, 1))
        return FLT_MAX;
    const Vector4 at = world.GetRacerPosition();
    const float centre = world.GetLaneCentreZ(), reach = world.GetReach();
    const float weight = PigRaceAiFactor(data.row, 32);
    int32_t best = -1;
    float bestCost = FLT_MAX;
    const int32_t count = world.GetZoneCount(0);
    for (int32_t i = 0; i < count; ++i) {
        RaceAiZone zone;
        if (!world.GetZone(0, i, &zone) || !InWindow(world, 0, zone, at.x))
            continue;
        const float dx = zone.LeadingEdge() - at.x;
        // The zone is treated as reaching across the lane, so its cost is taken at the lane centre
        // and at one reach to each side, and the cheapest counts. With centre 0, reach 2 and the
        // racer at z 1.5, the nearest is z 2; a leading edge 3 ahead then costs 9 + 4 * 0.25 = 10
        // before the factor.
        for (float z : {centre + reach, centre - reach, centre}) {
            const float dz = z - at.z;
            const float cost = (dx * dx + 4 * dz * dz) * weight;
            if (cost < bestCost) {
                best = i;
                bestCost = cost;
            }
        }
    }
    if (best < 0)
        return FLT_MAX;
    data.target = best;
    *target = best;
    if (Zone0Check(state, input, data, world))
        return FLT_MAX;
    // Racers further behind take these zones more readily.
    const int32_t c = data.row.U8(1);
    if (c != 100) {
        const int32_t r = RandomInt(0, 100);
        // Each racer ahead lowers the draw by byte 10. With c 40, byte 10 at 15 and a draw of 65,
        // a leader fails because 40 is below 65, while a racer with two ahead passes because 65 -
        // 30 is 35.
        if (c < r - world.GetRacersAhead() * data.row.U8(10))
            return FLT_MAX;
    }
    return bestCost;
}

void Zone0Enter(int32_t, uint32_t&, Data& data, const World&) { data.duration = RowDuration(data, 60); }

void Zone0Update(int32_t, uint32_t& input, Data& data, const World& world, float)
{
    RaceAiZone zone;
    if (!ZoneOf(world, 0, data.target, &zone)) {
        data.done = 1;
        return;
    }
    // The action bit is rewritten on every update to follow the status, so it is released as soon
    // as the status drops.
    input = world.IsStatusBit0Set() ? input | kAiAction : input & ~kAiAction;
    if (world.GetRacerPosition().x > zone.x + zone.HalfLength())
        input |= kAiForward;
}

// --- 8 final sprint ---

float SprintScore(int32_t, uint32_t&, Data& data, const World& world, int32_t*)
{
    // The stage view is required because GetReach falls back to a fixed 2.0 without one, and the
    // goal test below would then rest on a made-up distance.
    if (!ChanceByteSet(data, 9) || !world.HasStageView())
        return FLT_MAX;
    // Available once the goal line is less than one reach ahead: with the goal at x 256 and reach
    // 6, that is from just past x 250. It stays true beyond the line.
    if (!(world.GetGoalLineX() < world.GetRacerPosition().x + world.GetReach()))
        return FLT_MAX;
    return PassChance(data, 9) ? data.row.F32(28) : FLT_MAX;
}

// No check ends this state and its update never sets done, so the duration is made long enough to
// outlast the run to the goal.
void SprintEnter(int32_t, uint32_t&, Data& data, const World&) { data.duration = 4096.0f; }

void SprintUpdate(int32_t, uint32_t& input, Data&, const World& world, float)
{
    const int32_t held = world.GetHeldItem();
    // Starts the word afresh each update, which drops any steering or braking from the previous
    // state and releases the item bit when its condition no longer holds.
    input = kAiForward;
    if ((held == 5 || held == 15) && IsRunningAction(world.GetActionState()))
        input |= kAiItem;
}

// --- 9 bump rival ---

bool RivalGone(int32_t, uint32_t&, Data& data, const World& world)
{
    RaceAiRival rival;
    return !world.FindRival(data.target, &rival);
}

float BumpScore(int32_t state, uint32_t& input, Data& data, const World& world, int32_t* target)
{
    // A cooldown of zero or below means ready, so the initial -1 lets the first bump through.
    if (!ChanceByteSet(data, 0) || data.cooldownA > 0.0f)
        return FLT_MAX;
    const Vector4 at = world.GetRacerPosition();
    RaceAiRival rivals[4];
    const int32_t count = world.CollectRivals(rivals);
    int32_t best = -1;
    uint32_t bestV = UINT32_MAX;
    for (int32_t i = 0; i < count; ++i) {
        const float dx = rivals[i].x - at.x, dz = rivals[i].z - at.z;
        // The squared distance is cut to a whole number, so the 1.5 limit admits 0 and 1, meaning
        // squared distances below 2. Rivals that cut to the same number tie, and the one listed
        // first is kept.
        const uint32_t v = uint32_t(dx * dx + dz * dz);
        if (float(v) < 1.5f && v < bestV) {
            best = i;
            bestV = v;
        }
    }
    if (best < 0)
        return FLT_MAX;
    const RaceAiRival& rival = rivals[best];
    const float dz = rival.z - at.z;
    // Beside the racer or just ahead of it, never straight ahead.
    const bool placed = rival.x >= at.x - 0.2f && rival.x <= at.x + 0.6f && rival.z >= at.z - 1.2f &&
                        rival.z <= at.z + 1.2f && std::fabs(dz) >= 0.3f;
    data.target = rival.handle;
    *target = rival.handle;
    if (!placed || RivalGone(state, input, data, world) || !PassChance(data, 0))
        return FLT_MAX;
    return data.row.F32(16);
}

void BumpEnter(int32_t, uint32_t& input, Data& data, const World& world)
{
    RaceAiRival rival;
    if (!world.FindRival(data.target, &rival)) {
        data.done = 1;
        return;
    }
    data.duration = RowDuration(data, 64);
    // Dashes to whichever side the rival is on at this moment, which may differ from the side it
    // was on when scored.
    input |= rival.z < world.GetRacerPosition().z ? kAiDashLeft : kAiDashRight;
}

void BumpUpdate(int32_t, uint32_t&, Data& data, const World& world, float)
{
    RaceAiRival rival;
    if (!world.FindRival(data.target, &rival) || world.GetActionState() == 215)
        data.done = 1;
}

// The cooldown starts on leaving rather than entering, so the time spent in the state does not use
// it up.
void BumpLeave(int32_t, uint32_t&, Data& data, const World&) { data.cooldownA = data.row.F32(96); }

// --- 10 swerve ---

float SwerveScore(int32_t, uint32_t&, Data& data, const World& world, int32_t* target)
{
    if (data.cooldownB > 0.0f)
        return FLT_MAX;
    // Drawn before the search, so a random number is used even when no rival is near. Its sign
    // alone later sets the side, independent of where the rival is.
    const float r = Random().NextFloatInRange(-1.0f, 1.0f);
    const Vector4 at = world.GetRacerPosition();
    const float weight = PigRaceAiFactor(data.row, 37);
    RaceAiRival rivals[4];
    const int32_t count = world.CollectRivals(rivals);
    int32_t best = -1;
    uint32_t bestV = UINT32_MAX;
    float bestDistance = FLT_MAX;
    for (int32_t i = 0; i < count; ++i) {
        const float dx = rivals[i].x - at.x, dz = rivals[i].z - at.z;
        const float squared = dx * dx + dz * dz;
        // After the cut to a whole number only 0 is below 0.64, so rivals qualify at squared
        // distances under 1: 0.6 and 0.7 apart gives 0.85 and passes. Every qualifying rival then
        // weighs 0, so the first one listed is taken.
        const uint32_t v = uint32_t(squared);
        const uint32_t weighted = uint32_t(float(v) * weight);
        if (float(v) < 0.64f && weighted < bestV) {
            best = i;
            bestV = weighted;
            bestDistance = squared;
        }
    }
    if (best < 0)
        return FLT_MAX;
    data.swerve[0] = 1.0f;
    data.swerve[1] = 0.0f;
    data.swerve[2] = r;
    data.swerve[3] = 1.0f;
    data.target = rivals[best].handle;
    *target = rivals[best].handle;
    // Returns the uncut squared distance, below 1 here, so a closer rival makes the swerve cheaper
    // against the other states.
    return bestDistance;
}

void SwerveEnter(int32_t, uint32_t& input, Data& data, const World&)
{
    data.duration = RowDuration(data, 68);
    ForwardOnEnter(input, data);
}

void SwerveUpdate(int32_t, uint32_t& input, Data& data, const World& world, float)
{
    data.interruptible = 1;
    if (data.swerve[2] > 0.0f)
        input |= kAiLeft;
    else if (data.swerve[2] < 0.0f)
        input |= kAiRight;
    // Swerving ends at a zone's side, whereas cruising merely stops steering there.
    if (EdgeGuard(world))
        data.done = 1;
}

void SwerveLeave(int32_t, uint32_t&, Data& data, const World&) { data.cooldownB = data.row.F32(92); }

// --- 11 use item ---

bool UseItemCheck(int32_t, uint32_t&, Data&, const World& world) { return !world.CanUseHeldItem(); }

float UseItemScore(int32_t, uint32_t&, Data& data, const World& world, int32_t*)
{
    // Byte 4 gates this state and the course object state together; a 0 there turns both off.
    if (!ChanceByteSet(data, 4) || !world.CanUseHeldItem() || data.cooldownC > 0.0f || world.GetHeldItem() == 0)
        return FLT_MAX;
    return PassChance(data, 4) ? data.row.F32(20) : FLT_MAX;
}

void UseItemEnter(int32_t, uint32_t& input, Data& data, const World& world)
{
    // The one timed entry among these states that takes the row's time without a random addition,
    // apart from the fixed sprint duration.
    data.duration = data.row.F32(72);
    if (world.GetHeldItem() != 0)
        input |= kAiItem;
    else
        data.done = 1;
}

void UseItemUpdate(int32_t, uint32_t&, Data& data, const World& world, float)
{
    data.interruptible = 1;
    const int32_t action = world.GetActionState();
    // An empty hand is the sign that the item has been used; the listed action states end the
    // attempt as well.
    if (world.GetHeldItem() == 0 || action == 204 || action == 213 || action == 216)
        data.done = 1;
}

void UseItemLeave(int32_t, uint32_t&, Data& data, const World&) { data.cooldownC = data.row.F32(88); }

// --- 12 start ---

float StartScore(int32_t, uint32_t&, Data&, const World& world, int32_t*)
{
    // For the first second the cost is 0, which undercuts any positive cost; afterwards the state
    // is unavailable. A missing race progress also reads as time 0.
    return world.GetRaceTime() < 1.0f ? 0.0f : FLT_MAX;
}

// The table gives this state no update function, so the bits set here stand for its whole length
// and nothing in these functions ends it early.
void StartEnter(int32_t, uint32_t& input, Data& data, const World&)
{
    data.duration = RowDuration(data, 76);
    ForwardOnEnter(input, data);
    JumpOnEnter(input, data);
}

// --- 13 course object ---

bool ObjectGone(const World& world, int32_t id, RaceAiTarget* object)
{
    return !world.FindObject(id, object) || !IsItemLive(*object);
}

// Unlike ItemCheck this does not look at position; ObjectUpdate decides when the object has been
// passed.
bool ObjectCheck(int32_t, uint32_t&, Data& data, const World& world)
{
    RaceAiTarget object;
    return ObjectGone(world, data.target, &object);
}

float ObjectScore(int32_t state, uint32_t& input, Data& data, const World& world, int32_t* target)
{
    // Byte 4 is only tested for zero here. The draw against it is made in ObjectEnter, where it
    // chooses when to jump rather than whether the state is available.
    if (!ChanceByteSet(data, 4))
        return FLT_MAX;
    const Vector4 at = world.GetRacerPosition();
    RaceAiTarget objects[World::kMaxCandidates];
    const int32_t count = world.CollectObjects(objects, World::kMaxCandidates);
    int32_t best = -1;
    float bestCost = FLT_MAX;
    for (int32_t i = 0; i < count; ++i) {
        if (objects[i].x < at.x)
            continue;
        const float dx = objects[i].x - at.x, dz = objects[i].z - at.z;
        const float cost = dx * dx + 4 * dz * dz;
        if (cost < bestCost) {
            best = objects[i].id;
            bestCost = cost;
        }
    }
    if (best == -1)
        return FLT_MAX;
    data.target = best;
    *target = best;
    return ObjectCheck(state, input, data, world) ? FLT_MAX : bestCost;
}

void ObjectEnter(int32_t, uint32_t& input, Data& data, const World& world)
{
    RaceAiTarget object;
    if (ObjectGone(world, data.target, &object)) {
        data.done = 1;
        return;
    }
    data.duration = RowDuration(data, 80);
    input |= object.z < world.GetRacerPosition().z ? kAiLeft : kAiRight;
    ForwardOnEnter(input, data);
    // Decides whether the jump waits for the signal. A byte of 0 leaves the previous setting
    // alone, but ObjectScore does not offer the state in that case.
    const int32_t c = data.row.U8(4);
    if (c == 100)
        data.jumpOnSignal = 1;
    else if (c != 0)
        data.jumpOnSignal = RandomInt(0, 100) <= c ? 1 : 0;
}

void ObjectUpdate(int32_t, uint32_t& input, Data& data, const World& world, float)
{
    RaceAiTarget object;
    if (ObjectGone(world, data.target, &object)) {
        data.done = 1;
        return;
    }
    const Vector4 at = world.GetRacerPosition();
    const float r = object.radius, adx = std::fabs(object.x - at.x), adz = std::fabs(object.z - at.z);
    // The object is behind once its far edge is more than 0.3 back: with the object at x 10 and
    // radius 0.5, from just past x 10.8.
    if (object.x + r < at.x - 0.3f) {
        if (adz < r && adx < r + 0.2f)
            input = kAiJump;
        data.done = 1;
        return;
    }
    const int32_t action = world.GetActionState();
    if (action == 212 || action == 218)
        data.done = 1;
    if (adz < r)
        input &= ~kAiSteer;
    const bool signal = world.IsSignalSet();
    // With jumpOnSignal set the racer jumps only while the signal is on, otherwise only while it
    // is off. At 0.4 from an object of radius 0.5 with no signal, the second kind jumps at once
    // and the first keeps waiting. The jump also finishes the state.
    if (data.jumpOnSignal != 0 ? adx <= r && signal : adx < r && !signal) {
        input |= kAiJump;
        data.done = 1;
    }
}

}  // namespace

bool CRaceAiWorld::CanUseHeldItem() const { return GetHeldItem() != 0 && IsRunningAction(GetActionState()); }

// Returns how to pass a zone: 0 and 1 hold back and steer left or right, 2 and 3 go for a side
// dash left or right, and 4 jumps. Bytes 40, 39 and 41 act as weights, in that order, for jumping,
// going round and the remainder.
int32_t RaceAiZoneDecision(const CRaceAiStateData& data, const CRaceAiWorld& world, const RaceAiZone& zone)
{
    const int32_t jump = data.row.U8(40);
    const int32_t detour = data.row.IsValid() ? data.row.U8(39) : 100;
    const int32_t s = data.row.U8(39) + jump + data.row.U8(41);
    // Drawn before the pass rules are looked at, so zones with a fixed answer use up a random
    // number too.
    const int32_t r = RandomInt(0, s);
    const float z = world.GetRacerPosition().z;
    if (zone.passRule == 3)
        return 4;
    // Side 1 means left and side 2 right. Without a set side the racer leaves by the nearer one:
    // if the zone's middle is at a lower z than the racer, that is the right.
    if (zone.passRule == 2)
        return zone.side == 1 ? 2 : zone.side == 2 ? 3 : zone.z < z ? 3 : 2;
    // With weights of 50 to jump, 30 to go round and 20 left over, a draw of 45 jumps a zone
    // shorter than 1.8, but a longer one falls through to going round. A draw of 90 reaches the
    // last line. An absent row counts as 0 to jump and 100 to go round.
    if (r <= jump && zone.length < 1.8f)
        return 4;
    if (r <= jump + detour)
        return zone.side == 1 ? 0 : zone.side == 2 ? 1 : zone.z < z ? 1 : 0;
    // With no set side, this choice heads toward the start line's z instead of the nearer side of
    // the zone.
    return zone.side == 1 ? 0 : zone.side == 2 ? 1 : zone.z < world.GetStartLineZ() ? 3 : 2;
}

// Indexed by state number, so the order is fixed: ZoneKindOf and the item functions test those
// numbers, and kStartState points at row 12. Each row lists enter, update, leave, check and score.
// Row 0 is empty and several entries are null, so a caller has to test a pointer before calling
// it.
const RaceAiStateRow RaceAiStateTable[14] = {
    {},
    {CruiseEnter, CruiseUpdate, nullptr, Never, CruiseScore},
    {ZoneEnter, ZoneUpdate, nullptr, ZoneCheck, ZoneScore},
    {ZoneEnter, ZoneUpdate, nullptr, ZoneCheck, ZoneScore},
    {ZoneEnter, ZoneUpdate, nullptr, ZoneCheck, ZoneScore},
    {ItemEnter, ItemUpdate, nullptr, ItemCheck, ItemScore},
    {ItemEnter, ItemUpdate, nullptr, ItemCheck, ItemScore},
    {Zone0Enter, Zone0Update, nullptr, Zone0Check, Zone0Score},
    {SprintEnter, SprintUpdate, nullptr, Never, SprintScore},
    {BumpEnter, BumpUpdate, BumpLeave, RivalGone, BumpScore},
    {SwerveEnter, SwerveUpdate, SwerveLeave, RivalGone, SwerveScore},
    {UseItemEnter, UseItemUpdate, UseItemLeave, UseItemCheck, UseItemScore},
    {StartEnter, nullptr, nullptr, Never, StartScore},
    {ObjectEnter, ObjectUpdate, nullptr, ObjectCheck, ObjectScore},
};

namespace {

// The world of a racer character over the race's singletons.
class CRaceAiLiveWorld final : public CRaceAiWorld
{
public:
    // The racer must not be null, since the methods use it untested; CreateRaceAiWorld sees to
    // that.
    explicit CRaceAiLiveWorld(CActor* racer) : m_racer(racer) {}

    Vector4 GetRacerPosition() const override
    {
        const CCharacterStatus* status = Status();
        return status != nullptr ? Vector4{status->position[0], status->position[1], status->position[2], 1.0f}
                                 : Vector4{};
    }
    int32_t GetActionState() const override { return m_racer->GetRef()->GetActionStateId(); }
    // 0 stands both for an empty hand and for a character without a racer resource, and the states
    // treat the two alike.
    int32_t GetHeldItem() const override
    {
        const CRacerResource* racer = Racer();
        return racer != nullptr ? uint8_t(racer->itemType) : 0;
    }
    bool IsStatusBit0Set() const override
    {
        const CRacerResource* racer = Racer();
        return racer != nullptr && racer->HasRaceFlag(kRaceFlagBit1);
    }
    bool IsSignalSet() const override
    {
        const CRacerResource* racer = Racer();
        return racer != nullptr && racer->HasRaceFlag(kRaceFlagTrapHit);
    }
    int32_t GetRacersAhead() const override
    {
        const CCharacterManager* manager = CCharacterManager::Get();
        if (manager == nullptr)
            return 0;
        // CountRacersAhead wants a slot index, so the racer's own slot is found first by comparing
        // pointers. A racer that is not listed counts as having nobody ahead.
        for (uint32_t i = 0; i < manager->GetSlotCount(); ++i) {
            if (manager->GetSlot(i) == m_racer)
                return CountRacersAhead(*manager, i);
        }
        return 0;
    }
    int32_t GetRaceEffect() const override
    {
        const CRacerResource* racer = Racer();
        return racer != nullptr ? racer->costumeKind : 0;
    }
    void SetStartBoost(bool on) override
    {
        if (CRacerResource* racer = Racer())
            racer->SetFlag200(on);
        // The setting is passed on to the character held by the racer too, if there is one and it
        // has a racer resource.
        CActorRef* mount = m_racer->GetRef()->GetHeldItemCharacter();
        if (CRacerResource* mounted = mount != nullptr ? GetRacerResource(mount->GetStatus()) : nullptr)
            mounted->SetFlag200(on);
    }

    int32_t CollectRivals(RaceAiRival out[4]) const override
    {
        const CCharacterManager* manager = CCharacterManager::Get();
        int32_t n = 0;
        for (int32_t slot = 0; manager != nullptr && slot < 4; ++slot) {
            const CActor* actor = manager->GetPlayerByNumber(slot);
            // The count moves on only after a rival was filled in, so skipped players leave no
            // gaps. Four player numbers at most give four entries, which is the size of the
            // caller's array.
            if (actor == nullptr || actor == m_racer || !RivalOf(actor, &out[n]))
                continue;
            ++n;
        }
        return n;
    }
    bool FindRival(int32_t handle, RaceAiRival* out) const override
    {
        const CCharacterManager* manager = CCharacterManager::Get();
        // The handle is resolved on every call instead of keeping a pointer, so a rival that can
        // no longer be resolved is reported as not found.
        const CActor* actor = manager != nullptr && handle != -1 ? manager->Resolve(EntityHandle(handle)) : nullptr;
        return actor != nullptr && RivalOf(actor, out);
    }

    bool IsRacingPhase() const override { return IsRaceRunning(g_raceProgress); }
    float GetRaceTime() const override { return g_raceProgress != nullptr ? g_raceProgress->GetRaceTime() : 0.0f; }
    float GetStartLineZ() const override { return g_raceProgress != nullptr ? g_raceProgress->GetStartZ() : 0.0f; }
    float GetGoalLineX() const override { return g_raceProgress != nullptr ? g_raceProgress->GetGoalX() : 256.0f; }
    bool HasStageView() const override { return g_raceCourseFrame != nullptr; }
    float GetReach() const override
    {
        // The fallback of 2.0 keeps the window tests working without a course frame; HasStageView
        // tells the two cases apart.
        return g_raceCourseFrame != nullptr ? g_raceCourseFrame->lateralHalfWidth : 2.0f;
    }
    float GetLaneCentreZ() const override { return g_raceCourseFrame != nullptr ? g_raceCourseFrame->focus.z : 0.0f; }

    int32_t GetZoneCount(int32_t kind) const override
    {
        // Returning 0 without zones, or for an unknown kind, is what lets GetZone use the global
        // and its last branch without further tests.
        const CRaceCourseZones* zones = g_raceCourseZones;
        if (zones == nullptr)
            return 0;
        switch (kind) {
        case 0:
            return int32_t(zones->Kind0().Count());
        case 1:
            return int32_t(zones->Kind1().Count());
        case 2:
            return int32_t(zones->Kind2().Count());
        case 3:
            return int32_t(zones->Kind3().Count());
        default:
            return 0;
        }
    }
    bool GetZone(int32_t kind, int32_t index, RaceAiZone* out) const override
    {
        // On false the output is left untouched, so callers must not read it.
        if (index < 0 || index >= GetZoneCount(kind))
            return false;
        const CRaceCourseZones& zones = *g_raceCourseZones;
        const uint32_t i = uint32_t(index);
        const RaceZone& zone = kind == 0   ? zones.Kind0()[i]
                               : kind == 1 ? zones.Kind1()[i]
                               : kind == 2 ? zones.Kind2()[i]
                                           : zones.Kind3()[i];
        *out = {zone.position.x, zone.position.z, zone.length, zone.width, zone.passRule, zone.side};
        return true;
    }

    int32_t CollectItems(RaceAiTarget* out, int32_t capacity) const override
    {
        if (g_raceItemManager == nullptr)
            return 0;
        CThrownRaceItem* items[kMaxCandidates];
        // Asks for no more than the smaller of the caller's capacity and the local array, since
        // the results pass through both.
        const int32_t n =
            g_raceItemManager->CollectVisibleItems(items, capacity < kMaxCandidates ? capacity : kMaxCandidates);
        for (int32_t i = 0; i < n; ++i)
            out[i] = TargetOf(*items[i]);
        return n;
    }
    bool FindItem(int32_t id, RaceAiTarget* out) const override
    {
        // Found means only that the id exists; whether the item is active and visible is copied
        // along for the caller to judge.
        const CThrownRaceItem* item = g_raceItemManager != nullptr ? g_raceItemManager->FindItem(id) : nullptr;
        if (item != nullptr)
            *out = TargetOf(*item);
        return item != nullptr;
    }
    int32_t CollectObjects(RaceAiTarget* out, int32_t capacity) const override
    {
        if (g_raceHitBodyManager == nullptr)
            return 0;
        CRaceHitBody* bodies[kMaxCandidates];
        const int32_t n =
            g_raceHitBodyManager->CollectObjectBodies(bodies, capacity < kMaxCandidates ? capacity : kMaxCandidates);
        for (int32_t i = 0; i < n; ++i)
            out[i] = TargetOf(*bodies[i]);
        return n;
    }
    bool FindObject(int32_t id, RaceAiTarget* out) const override
    {
        const CRaceHitBody* body = g_raceHitBodyManager != nullptr ? g_raceHitBodyManager->FindBody(id) : nullptr;
        if (body != nullptr)
            *out = TargetOf(*body);
        return body != nullptr;
    }

private:
    const CCharacterStatus* Status() const { return m_racer->GetRef()->GetStatus(); }
    CRacerResource* Racer() const { return GetRacerResource(m_racer->GetRef()->GetStatus()); }
    // Stores the handle in the same integer form that FindRival turns back into an EntityHandle.
    // The output is written only when the actor has a status.
    static bool RivalOf(const CActor* actor, RaceAiRival* out)
    {
        const CCharacterStatus* status = actor->GetRef() != nullptr ? actor->GetRef()->GetStatus() : nullptr;
        if (status == nullptr)
            return false;
        *out = {int32_t(actor->GetHandle()), status->position[0], status->position[2]};
        return true;
    }
    static RaceAiTarget TargetOf(const CThrownRaceItem& item)
    {
        const Vector4& at = item.GetPosition();
        return {item.GetId(), at.x, at.z, item.GetRadius(), item.GetKind(), item.IsActive(), item.IsVisible()};
    }
    static RaceAiTarget TargetOf(const CRaceHitBody& body)
    {
        const Vector4& at = body.GetPosition();
        // Bodies have no item kind, so 0 is filled in; the course object state does not read it.
        return {body.GetId(), at.x, at.z, body.GetRadius(), 0, body.IsActive(), body.visible != 0};
    }

    // Borrowed, not owned: nothing here deletes it, so the racer has to outlive this world.
    CActor* m_racer;
};

}  // namespace

// The caller takes over the new world. A null racer gives null, which InitWithWorld answers with
// false.
CRaceAiWorld* CreateRaceAiWorld(CActor* racer)
{
    return racer != nullptr ? NewInHeap<CRaceAiLiveWorld>(kHeapGameResource, racer) : nullptr;
}
