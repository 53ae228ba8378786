#pragma once

#include <cstdint>

class CRandomGenerator;

// The game's random source (generator 7) and the draws made from it.

uint32_t RandomNextB();
uint32_t RandomSourceNext(CRandomGenerator& source);
// [0, 1] from the top 24 bits of a draw rounded to 23; 1.0 can come out.
float RandomUnitFloat(CRandomGenerator& source);
float RandomFloatInRange(CRandomGenerator& source, float min, float max);
// min + draw mod (max - min + 1), in unsigned 32-bit arithmetic; the raw
// draw when that span is 0 (the full range).
uint32_t RandomRangeInt(CRandomGenerator& source, uint32_t min, uint32_t max);

// The scene kind the guarantee check asks for (0 map area, 1 quest field,
// 2 pig race, 3 none), installed by the game flow; 3 without a hook.
void SetLotterySceneKindHook(int32_t (*sceneKind)());
using LotterySceneKindHook = int32_t (*)();
// Null when none is installed.
LotterySceneKindHook GetLotterySceneKindHook();

// A row of one of the six drop tables (kind 0..5): 20 s16 entry ids at byte
// 0, 20 u8 weights at byte 40. Another kind or an absent id gives a lottery
// of weight 0.
class CLotteryTable
{
public:
    static constexpr int32_t kKindCount = 6;
    static constexpr int32_t kTradeKind = 4;
    static constexpr int32_t kWideEntries = 20;
    static constexpr int32_t kNarrowEntries = 15;

    CLotteryTable(int32_t kind, int32_t rowId);

    bool HasRow() const { return m_row != nullptr; }
    int32_t GetKind() const { return m_kind; }
    int32_t GetRowId() const { return m_rowId; }
    // Entry 0..19; 0 without a row.
    int16_t GetId(int32_t entry) const;
    uint8_t GetWeight(int32_t entry) const;

private:
    const uint8_t* m_row = nullptr;
    int32_t m_rowId;
    int32_t m_kind;
};

// One entry id of the lottery's first 20 (wide) or 15 entries by weight; -1
// when every weight is 0. Outside quest fields, a wide or trade lottery
// first counts a miss for each candidate item on the current village's drop
// guarantees and gives a due candidate at once (no draw). One value is drawn
// in every other case; the result's misses start again from 0.
int32_t DrawWeightedLottery(const CLotteryTable& lottery, bool wide);

// The first ItemParam row whose discovery key (s8 at byte 62) is key; -1
// for a negative key, no table or no such row.
int32_t FindItemRowByKey(int32_t key);
// The item of key is held in storage pools 1, 2 or 4, or is noted. False
// without game data or a row.
bool IsItemKnown(int32_t key);
bool IsItemNoted(int32_t key);
bool IsKeyNineUnknown();
// Whether the special fish may swim in the fishing schools. A: village
// progress flag 923 set and 890 clear; B: 924 set and 891 clear; C: the item
// of key 9 is unknown; D (map 610 only): outside shared play, 390 set and
// 391 clear. False without game data.
bool CanCatchSpecialFishA();
bool CanCatchSpecialFishB();
bool CanCatchSpecialFishC();
bool CanCatchSpecialFishD();
// An unknown item of key is discovered with its row's chance (f32 percent at
// byte 64); false for known items, no row or no game data.
bool RollItemDiscovery(int32_t key);

// A sorted set of up to 10 s16 ids ended by the first negative entry.
constexpr int32_t kSortedIdSetCapacity = 10;
bool SortedIdSetContains(const int16_t* set, int32_t id);
int32_t SortedIdSetAt(const int16_t* set, int32_t index);
int32_t SortedIdSetCount(const int16_t* set);
