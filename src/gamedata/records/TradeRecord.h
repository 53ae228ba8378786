#pragma once

#include "gamedata/items/ItemStack.h"
#include "resource/ParamRowView.h"

#include <cstdint>
#include <span>

// The village's trades (Trade, table 35): five slots owned by the first five
// rows for the whole game, the 30 result stacks that finished trades fill,
// and the unlocked and pending trade-kind bits.
//
// Save form (208 bytes): 5 slots {s16 row id, s16 count, s32 value, s32
// start day} at 0, 30 compact stacks at 60, u32 unlocked kinds at 180, u32
// pending kinds at 184, 20 reserved bytes. System form (192 bytes): 5 slots
// {s16 row id, s16 value, s32 start day} at 0, stacks at 40, kinds at 160
// and 164, 24 reserved.
class CTradeRecord
{
public:
    static constexpr int32_t kTableKey = 35;
    static constexpr int32_t kSlotCount = 5;
    static constexpr int32_t kResultCount = 30;
    static constexpr int32_t kMaterialCount = 5;
    static constexpr uint32_t kResultsOffset = 60;
    static constexpr uint32_t kUnlockedOffset = 180;
    static constexpr uint32_t kPendingOffset = 184;
    static constexpr uint32_t kSaveSize = 208;
    static constexpr uint32_t kSystemResultsOffset = 40;
    static constexpr uint32_t kSystemUnlockedOffset = 160;
    static constexpr uint32_t kSystemPendingOffset = 164;
    static constexpr uint32_t kSystemSize = 192;
    static_assert(kResultsOffset + kResultCount * CItemStack::kCompactSize == kUnlockedOffset);
    static_assert(kSystemResultsOffset + kResultCount * CItemStack::kCompactSize == kSystemUnlockedOffset);

    // Trade row fields.
    static constexpr uint32_t kKindOffset = 4;
    static constexpr uint32_t kDaysOffset = 5;
    static constexpr uint32_t kCatOffset = 6;
    static constexpr uint32_t kTableTradeOffset = 8;
    static constexpr uint32_t kMaterialItemsOffset = 10;
    static constexpr uint32_t kMaterialCountsOffset = 20;
    static constexpr uint32_t kCatsNeededOffset = 25;

    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;
    using SystemSource = std::span<const uint8_t, kSystemSize>;

    struct Row
    {
        CParamRowView row;
        int32_t id = -1;
        explicit operator bool() const { return row.IsValid(); }
    };

    struct Slot
    {
        int16_t rowId = -1;
        // Result draws; 0: value is one given item.
        int16_t count = 0;
        // count > 0: index of the Trade row whose kind and TableTrade row
        // drive the draws; count 0: the item given; -1 none.
        int32_t value = -1;
        // The village day the trade started; -1 not running.
        int32_t startDay = -1;

        bool IsRunning() const { return startDay >= 0; }
        // Running and the row's days have passed; false without the row.
        bool IsDone() const;
        // 0 when not running or without game data.
        int32_t DaysElapsed() const;
        // False without game data or while running.
        bool Start();
        void Stop()
        {
            value = -1;
            startDay = -1;
        }
    };

    CTradeRecord() { Clear(); }
    virtual ~CTradeRecord() = default;
    CTradeRecord(const CTradeRecord&) = delete;
    CTradeRecord& operator=(const CTradeRecord&) = delete;

    // No bits, every slot {-1, 0, -1, -1}, every stack empty.
    void Clear();
    // Clear, then the first five Trade rows by index own the five slots.
    void NewGame();

    static constexpr uint32_t GetSaveSize() { return kSaveSize; }
    static constexpr uint32_t GetSystemSize() { return kSystemSize; }
    void WriteSave(SaveDest destination) const;
    void ReadSave(SaveSource source);
    void ReadSystem(SystemSource source);
    // Slots: row id >= -1, value >= -1, count >= 0, start day >= -1; every
    // stack with an item number above 0 names an ItemParam row.
    static bool IsValidSaved(SaveSource source);

    static int32_t TradeRowCount();
    static Row TradeRowAt(int32_t index);
    static Row TradeRowById(int32_t id);

    static constexpr int32_t SlotCount() { return kSlotCount; }
    Slot* GetSlot(int32_t index) { return index >= 0 && index < kSlotCount ? &m_slots[index] : nullptr; }
    const Slot* GetSlot(int32_t index) const { return index >= 0 && index < kSlotCount ? &m_slots[index] : nullptr; }
    Slot* FindSlotByRow(int32_t rowId);
    const Slot* FindSlotByRow(int32_t rowId) const;

    bool IsKindUnlocked(int32_t kind) const { return Bit(m_unlocked, kind); }
    bool IsKindPending(int32_t kind) const { return Bit(m_pending, kind); }
    void SetKindPending(int32_t kind, bool on) { SetBit(m_pending, kind, on); }
    // In both sets.
    void SetKindUnlocked(int32_t kind, bool on);
    bool IsKind5Unlocked() const { return IsKindUnlocked(5); }
    // Some slot whose row has that kind is running.
    bool IsKindRunning(int32_t kind) const;

    static constexpr int32_t ResultCount() { return kResultCount; }
    CItemStack* GetResult(int32_t index) { return index >= 0 && index < kResultCount ? &m_results[index] : nullptr; }
    // One unit onto the first stack of that item (the excess over its
    // maximum is lost), else into the first empty stack; false when full.
    bool AddResult(int32_t itemNumber);
    // False for a number with bit 15 set.
    bool HasResultItem(int32_t itemNumber) const;
    // The whole stack into the storage (flag 2) when it has room, the item's
    // special mark, the stack emptied; false without game data or room.
    bool CollectResult(int32_t index);
    // Items 5600, 5603, 5606, 5608, 5601 set village flag bit 700..704.
    static bool MarkSpecialItem(int32_t itemNumber);

    // The row exists, its kind is unlocked and its cat is absent or a
    // resident.
    bool IsAvailable(const Row& row) const;
    // The storage holds one unit's worth of every material.
    static bool HasMaterials(const Row& row);
    bool IsRowRunning(const Row& row) const;
    // -100 not available, -99 running, -98 materials missing, 0.
    int32_t CanStart(const Row& row) const;
    // Starts the row's slot with value and n units: every material's n units
    // are tested before any is removed, so a refused start keeps them all.
    bool Start(const Row& row, int32_t value, int32_t n);
    // The draws of a trade's results, which the village rules own: the item
    // that a discovery of key finds (-1 when it fails) and the item of a
    // trade lottery over a TableTrade row (-1 without one). A missing draw
    // fails.
    struct Draws
    {
        int32_t (*discover)(int32_t key) = nullptr;
        int32_t (*lottery)(int32_t tableTradeRow) = nullptr;
    };
    // The day change's update: pending kinds become the unlocked ones, done
    // trades fill the result stacks and go idle, and resident cats of kind 0
    // lose their trade request byte. Nothing without game data.
    void DayUpdate(const Draws& draws);

private:
    static bool Bit(uint32_t bits, int32_t k) { return k >= 0 && k < 32 && (bits >> k & 1u) != 0; }
    static void SetBit(uint32_t& bits, int32_t k, bool on)
    {
        if (k >= 0 && k < 32)
            bits = on ? bits | (1u << k) : bits & ~(1u << k);
    }
    void DrawResults(const Slot& slot, const Draws& draws);

    Slot m_slots[kSlotCount];
    CItemStack m_results[kResultCount];
    uint32_t m_unlocked = 0;
    uint32_t m_pending = 0;
};

// Plays a started trade's departure (the deferred request of the field);
// the game master installs it for its game, none by default.
using TradeDepartureHook = void (*)(const CTradeRecord::Row& row);
void SetTradeDepartureHook(TradeDepartureHook hook);
TradeDepartureHook GetTradeDepartureHook();
