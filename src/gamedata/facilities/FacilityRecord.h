#pragma once

#include "gamedata/facilities/FacilityItemRecord.h"
#include "gamedata/items/ItemHolder.h"
#include "resource/ParamRowView.h"

#include <cstdint>
#include <span>

// One of the village's ten facilities (types 0..9), described by the
// FarmEstablishment row whose id is its type: its levels, the stock of units
// and materials that pays for using and running it, today's flags, two use
// counts, the lists of what it produced, five item slots, the building on its
// map and five output stacks waiting to be collected. The ten kinds derive
// from it (FacilityKinds.h) and add a 64-byte block of their own.
//
// Saved area (864 bytes, kept as the bytes it was read from): s8 level at 0,
// u8 bonus at 1, u8 loose units at 2, 5 x s32 slot values at 4, 4 x {s16
// item, s16 count} material pairs at 24, s8 committed level at 40, u8 used
// flag at 41, u8 open today at 42, s32 use count at 44, s32 use count today
// at 48, 4 x u8 open history at 52 (newest first), s8 highest level at 56,
// u8 closed flag at 60, 100 x {s32 item, s32 count} production list at 64.
// Save form (1,080 bytes): the saved area, the five slots' forms (8 bytes
// each), the item record's form (112), the kind's block (64).
class CFacilityRecord
{
public:
    static constexpr int32_t kRowTableKey = 66;
    static constexpr int32_t kSlotCount = 5;
    static constexpr int32_t kMaterialCount = 4;
    static constexpr int32_t kListSize = 100;
    static constexpr int32_t kHistorySize = 4;
    static constexpr int32_t kOutputCount = 5;
    static constexpr int32_t kUseCountMax = 99999999;
    static constexpr int32_t kListCountMax = 999999;
    static constexpr int32_t kMaterialCountMax = 9999;

    static constexpr uint32_t kSavedAreaSize = 864;
    static constexpr uint32_t kSlotsOffset = kSavedAreaSize;
    static constexpr uint32_t kItemRecordOffset = kSlotsOffset + kSlotCount * CFacilitySlotHolder::kSaveSize;
    static constexpr uint32_t kBaseSaveSize = kItemRecordOffset + CFacilityItemRecord::kSaveSize;
    static constexpr uint32_t kBlockSize = 64;
    static constexpr uint32_t kSaveSize = kBaseSaveSize + kBlockSize;
    static_assert(kItemRecordOffset == 904 && kBaseSaveSize == 1016 && kSaveSize == 1080);

    // Offsets in the saved area.
    enum Offset : uint32_t {
        kLevelOffset = 0,
        kBonusOffset = 1,
        kLooseUnitsOffset = 2,
        kSlotValuesOffset = 4,
        kMaterialsOffset = 24,
        kCommittedOffset = 40,
        kUsedOffset = 41,
        kOpenTodayOffset = 42,
        kUseCountOffset = 44,
        kUseCountTodayOffset = 48,
        kHistoryOffset = 52,
        kHighestOffset = 56,
        kClosedOffset = 60,
        kListOffset = 64,
    };
    static_assert(kListOffset + 8 * kListSize == kSavedAreaSize);

    // FarmEstablishment row fields.
    enum RowOffset : uint32_t {
        kRowMaterialIds = 16,
        kRowMaterialLimits = 24,
        kRowUseUnits = 32,
        kRowProductionUnits = 36,
        kRowUseCost = 40,
        kRowOpenChances = 41,
        kRowSixLevels = 47,
        kRowHighEvent = 48,
        kRowMiddleEvent = 52,
        kRowLowEvent = 56,
        kRowClosedEvent = 60,
        kRowOpenOnly = 64,
        kRowSupplier = 65,
    };

    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;

    explicit CFacilityRecord(int32_t type);
    virtual ~CFacilityRecord();
    CFacilityRecord(const CFacilityRecord&) = delete;
    CFacilityRecord& operator=(const CFacilityRecord&) = delete;

    // The new-game state: the saved area zeroed, slot values -1, the slots'
    // and the item record's new-game state, a free production list and
    // history, today cleared, the material ids from the row.
    virtual void NewGame();
    virtual void Write(SaveDest destination) const;
    // Ends with UpdateOpenFlag.
    virtual void Read(SaveSource source);
    // The level, bonus, loose units, slot values, materials, committed level,
    // used flag and production list of the system form, then the slots' and
    // the item record's system forms; the rest keeps its values. Kinds
    // without a system form do nothing.
    virtual void ReadSystemImage(SaveSource source);
    virtual int32_t GetMaxLevel() const { return 0; }
    virtual int32_t GetLevel() const { return S8(kLevelOffset); }
    virtual int32_t GetCommittedLevel() const { return S8(kCommittedOffset); }
    int32_t GetHighestLevel() const { return S8(kHighestOffset); }
    // The map parts, day stamps and open flag that the kind's level shows;
    // nothing without game data.
    virtual void ApplyLevel() {}

    int32_t GetType() const { return m_rowId; }
    // The record's FarmEstablishment row; empty without it.
    CParamRowView GetRow() const;
    static CParamRowView RowOf(int32_t rowId);

    // The saved area zeroed, the slots emptied (slot values -1), the
    // materials free, the production list free, today cleared, the output
    // stacks emptied.
    void ClearAll();
    // ClearAll, the slots given their indexes, the item record cleared with
    // the building's three objects.
    void Clear(int32_t first, int32_t second, int32_t third);
    void ResetItemRecord() { m_itemRecord.ClearHead(); }
    // Today's list free, today's use count 0, the overflow flag 0.
    void ClearToday();

    // Level = value, ApplyLevel, then the facility-level medal checks.
    void SetLevel(int32_t value);
    // Highest = max(highest, level), committed = level, ApplyLevel.
    void CommitLevel();
    // The building shows while the committed level is above 0.
    void UpdateOpenFlag() { m_itemRecord.SetOpen(GetCommittedLevel() > 0); }
    int32_t GetLevelByte() const { return S8(kLevelOffset); }

    bool GetBonus() const { return m_saved[kBonusOffset] != 0; }
    void SetBonus(bool on) { m_saved[kBonusOffset] = on ? 1 : 0; }
    int32_t GetLooseUnits() const { return m_saved[kLooseUnitsOffset]; }
    void SetLooseUnits(int32_t units) { m_saved[kLooseUnitsOffset] = static_cast<uint8_t>(units); }
    bool IsUsed() const { return m_saved[kUsedOffset] != 0; }
    void SetUsed(bool on) { m_saved[kUsedOffset] = on ? 1 : 0; }
    bool IsOpenToday() const { return m_saved[kOpenTodayOffset] != 0; }
    void SetOpenToday(bool on) { m_saved[kOpenTodayOffset] = on ? 1 : 0; }
    bool IsClosed() const { return m_saved[kClosedOffset] != 0; }
    int32_t GetUseCount() const { return S32(kUseCountOffset); }
    int32_t GetUseCountToday() const { return S32(kUseCountTodayOffset); }
    bool HasOverflow() const { return m_overflow != 0; }
    void SetOverflow() { m_overflow = 1; }

    // Both use counts one more (capped), then the facility-use medal check.
    void CountUse();

    // Slot value 0..4 (a TableVillCollectPoint row id, -1 none); -1 / nothing
    // for another index.
    int32_t GetSlotValue(int32_t index) const;
    void SetSlotValue(int32_t index, int32_t value);
    // Item slot 0..4; null for another index.
    CFacilitySlotHolder* GetItemSlot(int32_t index);

    // Material pair 0..3: item (-1 none) and count; -1 / 0 for another index.
    int32_t GetMaterialItem(int32_t pair) const;
    int32_t GetMaterialCount(int32_t pair) const;
    void SetMaterial(int32_t pair, int32_t item, int32_t count);
    // The pair holding the item; -1 when none holds it (also for a negative
    // item).
    int32_t FindMaterial(int32_t item) const;
    // The first pair with an item and a count above 0; -1 when none.
    int32_t FirstAvailableMaterial() const;
    // Adds to the item's pair (nothing for another item), capped at the row's
    // limit for that pair and kept within 0..32,767.
    void AddMaterial(int32_t item, int32_t amount);
    // Loose units + count x units of each pair that holds some (use units /
    // production units of the row); 0 without the row.
    int32_t GetTotalUnits() const;
    int32_t GetTotalProductionUnits() const;
    // Pays the use cost (byte 40) of the facility of rowId from this record,
    // with that row's use units: loose units first, then as many materials
    // (of units above 0, in pair order) as the cost needs. False, nothing
    // spent, without the row or when the stock cannot cover the cost.
    bool ConsumeUnits(int32_t rowId);
    // Pays n production units with the record's own row, one at a time:
    // a loose unit, else a material (of units above 0) broken into loose
    // units. False, nothing spent, without the row or with fewer units held.
    bool ConsumeProductionUnits(int32_t n);

    // One produced item: today's list and the production list.
    void AddProduced(int32_t item, int32_t count);
    // The item's entry grows by count (capped at 999,999), or the first free
    // entry takes it (capped too); with no free entry the item is dropped.
    // Nothing for a negative item or a count of 0 or less. Today's list sets
    // the overflow flag when a count is capped.
    void AddListEntry(int32_t item, int32_t count);
    void AddTodayEntry(int32_t item, int32_t count);
    int32_t SumListCounts() const;
    int32_t SumTodayCounts() const;
    // Entry 0..99; nothing written for another index.
    void GetListEntry(int32_t index, int32_t* item, int32_t* count) const;
    void GetTodayEntry(int32_t index, int32_t* item, int32_t* count) const;

    int32_t StackCount() const { return kOutputCount; }
    // Output stack 0..4; null for another index.
    CItemStack* GetStack(int32_t index);
    // One more unit on the first output stack of that item (a unit past its
    // maximum is lost), else the first empty stack takes it; false when every
    // stack holds another item.
    bool AddOutputItem(int32_t itemNumber);
    // Adds stack index's items to the storage's pools of flag 2 when they all
    // fit (the stack itself stays); false otherwise or without game data.
    bool MoveStackToStorage(int32_t index);
    void ClearStacks();

    // The row's closed-day event when not open today, else its high-score
    // event; 0 without the row.
    int32_t GetResultEvent() const;
    // The event of a collection point's score (0..255): the closed-day event
    // when not open today; else one of the three score events by the score's
    // bracket and a draw of the game's random source; 0 without the row or
    // when the bracket gives none.
    int32_t DrawResultEvent(int32_t score) const;

    // History byte 0..3; another position is ignored / reads 0.
    void SetSlotByte(int32_t position, int32_t value);
    int32_t GetHistoryByte(int32_t position) const;
    void ShiftHistory();
    // Not open on the last three days.
    bool IsHistoryIdle() const;

    CFacilityItemRecord& GetItemRecord() { return m_itemRecord; }
    const CFacilityItemRecord& GetItemRecord() const { return m_itemRecord; }

    // The saved bytes and the kind's block as they stand (the tools and the
    // save-image checks read them).
    std::span<const uint8_t, kSavedAreaSize> SavedArea() const { return m_saved; }
    std::span<uint8_t, kSavedAreaSize> SavedArea() { return m_saved; }
    std::span<const uint8_t, kBlockSize> Block() const { return m_block; }

    // The base check of a saved form: levels (signed) 0..maximum, each slot
    // value negative or a TableVillCollectPoint row, each material's item
    // negative or an ItemParam row and its count 0..9,999, the loose units
    // below the first material's use units of every row whose first material
    // is the form's, each list entry's item negative or an ItemParam row and
    // its count 0..999,999. False for a maximum of 0.
    static bool ValidateBase(SaveSource image, int32_t maximum);

protected:
    int32_t S8(uint32_t offset) const { return static_cast<int8_t>(m_saved[offset]); }
    int32_t S32(uint32_t offset) const;
    void SetS8(uint32_t offset, int32_t value) { m_saved[offset] = static_cast<uint8_t>(value); }
    void SetS32(uint32_t offset, int32_t value);

    // The kind's block: zeroed at construction and by the kind's clear.
    uint8_t* BlockBytes() { return m_block; }
    int32_t BlockS32(uint32_t offset) const;
    void SetBlockS32(uint32_t offset, int32_t value);
    void ZeroBlock();
    // The base part of Write / Read / ReadSystemImage (without the block).
    void WriteBase(SaveDest destination) const;
    void ReadBase(SaveSource source);
    void ReadBaseSystem(SaveSource source);

private:
    struct Entry
    {
        int32_t item;
        int32_t count;
    };

    void FreeList();

    uint8_t m_saved[kSavedAreaSize] = {};
    CFacilitySlotHolder m_slots[kSlotCount];
    CFacilityItemRecord m_itemRecord;
    int32_t m_rowId;
    Entry m_today[kListSize] = {};
    uint8_t m_overflow = 0;
    CItemStack m_outputs[kOutputCount];
    uint8_t m_block[kBlockSize] = {};
};
