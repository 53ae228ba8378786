/*
 * A brain can be tested here without a course: the fake world answers its questions from public
 * fields, which a test changes between updates. The fixture makes the brain and the world, joins
 * them, and lets a test swap the parameter row or ask for the cost of one state. The defaults
 * describe a racer in mid-race with nothing around it, so a test sets only what its case is about.
 */
#pragma once

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/util/RandomGenerator.h"
#include "gamedata/GameDataTestHeaps.h"
#include "minigame/race/RaceAiBrain.h"
#include "minigame/race/RaceAiStates.h"
#include "param/ParamWriter.h"

#include <vector>

// A race a test lays out by hand: the racer, its rivals, the zones, items
// and course objects, the phase and the lines.
class FakeAiWorld : public CRaceAiWorld
{
public:
    Vector4 GetRacerPosition() const override { return position; }
    int32_t GetActionState() const override { return action; }
    int32_t GetHeldItem() const override { return heldItem; }
    bool IsStatusBit0Set() const override { return bit0; }
    bool IsSignalSet() const override { return signal; }
    int32_t GetRacersAhead() const override { return ahead; }
    int32_t GetRaceEffect() const override { return raceEffect; }
    void SetStartBoost(bool on) override
    {
        // Counted for false as well, so that a test can tell a refused boost from one that was
        // never asked for.
        boostCalls += 1;
        boost = on;
    }
    // Hands out at most four rivals in list order; a place in the list thus acts as the rival's
    // slot, and any beyond the fourth are dropped.
    int32_t CollectRivals(RaceAiRival out[4]) const override
    {
        int32_t n = 0;
        for (const RaceAiRival& r : rivals)
            if (n < 4)
                out[n++] = r;
        return n;
    }
    bool FindRival(int32_t handle, RaceAiRival* out) const override
    {
        for (const RaceAiRival& r : rivals)
            if (r.handle == handle) {
                *out = r;
                return true;
            }
        return false;
    }
    bool IsRacingPhase() const override { return racing; }
    float GetRaceTime() const override { return raceTime; }
    float GetStartLineZ() const override { return startZ; }
    float GetGoalLineX() const override { return goalX; }
    bool HasStageView() const override { return stageView; }
    float GetReach() const override { return 2.0f; }
    float GetLaneCentreZ() const override { return 0.0f; }
    // The kind indexes the array directly and must be 0 to 3.
    int32_t GetZoneCount(int32_t kind) const override { return int32_t(zones[kind].size()); }
    bool GetZone(int32_t kind, int32_t index, RaceAiZone* out) const override
    {
        // A bad index leaves the output as it was.
        if (index < 0 || index >= GetZoneCount(kind))
            return false;
        *out = zones[kind][size_t(index)];
        return true;
    }
    int32_t CollectItems(RaceAiTarget* out, int32_t capacity) const override { return Collect(items, out, capacity); }
    bool FindItem(int32_t id, RaceAiTarget* out) const override { return Find(items, id, out); }
    int32_t CollectObjects(RaceAiTarget* out, int32_t capacity) const override
    {
        return Collect(objects, out, capacity);
    }
    bool FindObject(int32_t id, RaceAiTarget* out) const override { return Find(objects, id, out); }

    // The tests' distances are built on this place: a rival at x 10.3 is 0.3 ahead.
    Vector4 position{10, 0, 0, 1};
    // An action in which the brain runs; 209, 218 and 226, for example, freeze it.
    int32_t action = 201;
    int32_t heldItem = 0;
    bool bit0 = false;
    bool signal = false;
    int32_t ahead = 0;
    int32_t raceEffect = 0;
    int32_t boostCalls = 0;
    bool boost = false;
    std::vector<RaceAiRival> rivals;
    bool racing = true;
    // Past the first second, which belongs to the start state.
    float raceTime = 5.0f;
    float startZ = 0.0f;
    float goalX = 100.0f;
    bool stageView = true;
    std::vector<RaceAiZone> zones[4];
    std::vector<RaceAiTarget> items;
    std::vector<RaceAiTarget> objects;

private:
    // Copies what is both active and visible, up to the capacity, and returns the number written;
    // entries beyond that number are left untouched.
    static int32_t Collect(const std::vector<RaceAiTarget>& from, RaceAiTarget* out, int32_t capacity)
    {
        int32_t n = 0;
        for (const RaceAiTarget& t : from)
            if (t.active && t.visible && n < capacity)
                out[n++] = t;
        return n;
    }
    // Unlike Collect this ignores the active and visible marks, so a target that has since been
    // hidden is still found by its id, with the marks for the caller to read.
    static bool Find(const std::vector<RaceAiTarget>& from, int32_t id, RaceAiTarget* out)
    {
        for (const RaceAiTarget& t : from)
            if (t.id == id) {
                *out = t;
                return true;
            }
        return false;
    }
};

// A brain over a fake world, in the test heaps, with its PigRaceAI row made
// by the test (none by default).
class RaceAiTest : public GameDataTestHeaps
{
protected:
    void SetUp() override
    {
        GameDataTestHeaps::SetUp();
        // A fixed seed, set before the brain exists, gives the same draws on each run.
        GetRandomGenerator(kRandomRaceFishing).SetSeed(77);
        m_brain = NewInHeap<CRaceAiBrain>(kHeapGameResource);
        m_world = NewInHeap<FakeAiWorld>(kHeapGameResource);
        // The world is handed to the brain here; TearDown deletes the brain alone.
        ASSERT_TRUE(m_brain->InitWithWorld(m_world, 0x02000001));
    }
    void TearDown() override
    {
        // The brain lies in a test heap, so it has to go before the base class takes the heaps
        // down.
        DeleteInHeap(m_brain);
        GameDataTestHeaps::TearDown();
    }
    // The row as bytes; every field the states read lies inside it.
    void UseRow(const CParamRowBuilder& row)
    {
        // The view only points at the bytes, so they are kept in a member; a second call replaces
        // them and sets the view anew.
        m_row = row.Bytes();
        m_brain->SetRow(CParamRowView{m_row.data(), uint32_t(m_row.size())});
    }
    static CParamRowBuilder Row() { return CParamRowBuilder(100); }
    CRaceAiStateData& Data() { return *m_brain->GetData(); }
    // The target reported through the pointer is dropped; tests read the one in Data() instead.
    float Score(int32_t state)
    {
        int32_t target = -1;
        return m_brain->Score(state, &target);
    }

    CRaceAiBrain* m_brain = nullptr;
    FakeAiWorld* m_world = nullptr;
    std::vector<uint8_t> m_row;
};
