#pragma once

#include "gamedata/items/ItemStackVector.h"

#include <cstdint>
#include <span>

// A place in the village that holds one or a few item stacks and can show
// what it holds as a map object: the five item slots of each facility, the
// village item slots, the collection points and the event item boxes of the
// village core. Event scripts put stacks in and take them out, switch the
// holder on and off; the map code notes the object it spawned for it.
//
// Save forms (little-endian): int32 stack count, then one compact stack
// record (CItemStack) per slot of the holder's capacity; the kinds
// append their own fields. A form shorter than the kind's save size is
// ignored, as a null buffer is.
class CItemHolder
{
public:
    virtual ~CItemHolder() = default;
    CItemHolder(const CItemHolder&) = delete;
    CItemHolder& operator=(const CItemHolder&) = delete;

    // The holder's index in its array (for a collection point also its
    // VillageCollectPoint row id); -1 until its owner gives it one.
    void SetId(int32_t id) { m_id = id; }
    int32_t GetId() const { return m_id; }
    // The map place where the held item's object is spawned, and that
    // object's handle; -1 when none.
    int32_t GetPlace() const { return m_place; }
    void SetPlace(int32_t place) { m_place = place; }
    int32_t GetObjectId() const { return m_objectId; }
    void SetObjectId(int32_t objectId) { m_objectId = objectId; }
    // The collection kind and second kind byte of the map point the holder
    // is bound to (not saved).
    uint8_t GetPointKind() const { return m_pointKind; }
    uint8_t GetPointKind2() const { return m_pointKind2; }
    void SetPointKinds(uint8_t kind, uint8_t kind2)
    {
        m_pointKind = kind;
        m_pointKind2 = kind2;
    }

    int32_t GetValueB() const { return -1; }
    int32_t GetValueC() const { return -1; }
    // The ItemParam display id (s32 at 40) of the first stack that holds
    // something and has a row; -1 when none.
    int32_t GetDisplayId() const;
    void ClearTakenDisplayId() { m_takenDisplayId = -1; }
    int32_t GetTakenDisplayId() const { return m_takenDisplayId; }

    // Appends the stack while fewer than the capacity are held.
    bool AddStack(const CItemStack& stack);
    // The stack at index leaves the list (later ones move down) and its item's
    // display id becomes the taken one; false when there is none at index.
    bool Take(uint32_t index);
    // The stack at index; null at or past the count.
    const CItemStack* StackAt(uint32_t index) const;
    CItemStack* StackAt(uint32_t index);
    uint32_t GetStackCount() const { return m_stacks->Count(); }
    // False while switched off; else whether some stack holds something.
    bool HasItems() const;
    bool IsEnabled() const { return m_enabled != 0; }
    void SetEnabled(bool on) { m_enabled = on ? 1 : 0; }
    virtual bool IsAvailable() const { return true; }

    virtual uint32_t GetSaveSize() const { return BaseFormSize(); }
    virtual void WriteSave(std::span<uint8_t> destination) const;
    // Clear, then at most the capacity of stacks from the form's count.
    virtual void ReadSave(std::span<const uint8_t> source);
    virtual void ReadSystem(std::span<const uint8_t> source) { ReadSave(source); }
    virtual void Clear() { Reset(); }
    // No stacks, value A -1, no taken display id, switched on.
    virtual void Reset();
    // The new-game state.
    virtual void NewGame() { Reset(); }

    int32_t GetValueA() const { return m_valueA; }
    void SetValueA(int32_t value) { m_valueA = value; }

    // The base form: the buffer holds the whole form and its count is not
    // negative (the count is not compared with the record slots).
    static bool IsBaseFormValid(std::span<const uint8_t> source, uint32_t capacity);

protected:
    explicit CItemHolder(CFixedVector<CItemStack>& stacks, uint32_t capacity) : m_stacks(&stacks), m_capacity(capacity)
    {
    }
    uint32_t BaseFormSize() const { return 4 + CItemStack::kCompactSize * m_capacity; }
    void WriteBase(std::span<uint8_t> destination) const;
    void ReadBase(std::span<const uint8_t> source);

private:
    int32_t m_id = -1;
    int32_t m_place = -1;
    int32_t m_objectId = -1;
    uint8_t m_pointKind = 0;
    uint8_t m_pointKind2 = 0;
    CFixedVector<CItemStack>* m_stacks = nullptr;
    uint32_t m_capacity = 0;
    int32_t m_valueA = -1;
    int32_t m_takenDisplayId = -1;
    int32_t m_enabled = 1;
};

// A holder of at most N stacks (the one-stack kinds hold 1, the event box 5).
template <uint32_t N>
class CStackHolder : public CItemHolder
{
public:
    static constexpr uint32_t kCapacity = N;
    static constexpr uint32_t kBaseSaveSize = 4 + CItemStack::kCompactSize * N;

    CStackHolder() : CItemHolder(m_list, N) {}

private:
    CItemStackVector<N> m_list;
};

using COneStackHolder = CStackHolder<1>;
using CFiveStackHolder = CStackHolder<5>;

// An item slot of a facility record.
class CFacilitySlotHolder final : public COneStackHolder
{
public:
    static constexpr uint32_t kSaveSize = kBaseSaveSize;
    static bool IsValidSaved(std::span<const uint8_t> source) { return IsBaseFormValid(source, kCapacity); }
};

// An item slot of the village core (the 32 "68-byte" holders).
class CVillageSlotHolder final : public COneStackHolder
{
public:
    static constexpr uint32_t kSaveSize = kBaseSaveSize;
    static bool IsValidSaved(std::span<const uint8_t> source) { return IsBaseFormValid(source, kCapacity); }
};

// A village collection point. Beside its stack: the TableVillCollectPoint row
// that event scripts put in place of its own (-1 none), the gathers left
// today, the days until it can be gathered again and whether it can be now
// (recomputed, not saved).
//
// Save form (24 bytes): the 8-byte base form, s32 override at 8, u8 gathers
// left at 12, s8 countdown at 13, 10 zero bytes.
class CItemHolder88 final : public COneStackHolder
{
public:
    static constexpr uint32_t kSaveSize = 24;
    static constexpr int32_t kRowTableKey = 76;

    CItemHolder88() { Reset(); }

    bool IsAvailable() const override { return m_available != 0; }
    uint32_t GetSaveSize() const override { return kSaveSize; }
    void WriteSave(std::span<uint8_t> destination) const override;
    void ReadSave(std::span<const uint8_t> source) override;
    void ReadSystem(std::span<const uint8_t> source) override { ReadSave(source); }
    // The base reset, gathers and countdown 0 (the available byte kept), no
    // override.
    void Reset() override;
    // Reset, then a countdown of 1.
    void NewGame() override;

    void SetDrawOverride(int32_t rowId) { m_override = rowId; }
    int32_t GetDrawOverride() const { return m_override; }
    int32_t GetGathersLeft() const { return m_gathersLeft; }
    void SetGathersLeft(int32_t n) { m_gathersLeft = static_cast<uint8_t>(n); }
    int32_t GetCountdown() const { return m_countdown; }
    void SetCountdown(int32_t days) { m_countdown = static_cast<int8_t>(days); }

    // The day change: a point whose countdown is 0 restarts its refill period
    // (unless its row waits for the gathers to run out and some are left),
    // takes the day's gathers from its row and counts the countdown down;
    // then its availability is recomputed.
    void DailyUpdate();
    // Its countdown is 0, its row exists, the current village has reached the
    // row's first day and the row's TableVillCollectPoint row offers some
    // item of weight above 0.
    bool ComputeAvailable() const;

    // The base form valid, the override >= -1 and the countdown >= -1.
    static bool IsValidSaved(std::span<const uint8_t> source);

private:
    int32_t m_override = -1;
    uint8_t m_gathersLeft = 0;
    int8_t m_countdown = 0;
    uint8_t m_available = 0;
};

// An event item box. Beside its five stacks: eight 32-bit registers (floats
// to the scripts that read them so; kept as their bits), eight flag bits and
// a day countdown (value A), counted down at each day change while the box
// is switched on.
//
// Save form (72 bytes): the 24-byte base form, the registers at 24, the flags
// at 56, a zero byte, s16 countdown at 58, 12 zero bytes.
class CItemHolder180 final : public CFiveStackHolder
{
public:
    static constexpr uint32_t kSaveSize = 72;
    static constexpr uint32_t kRegisterCount = 8;
    static constexpr uint32_t kFlagCount = 8;

    uint32_t GetSaveSize() const override { return kSaveSize; }
    void WriteSave(std::span<uint8_t> destination) const override;
    void ReadSave(std::span<const uint8_t> source) override;
    void ReadSystem(std::span<const uint8_t> source) override { ReadSave(source); }
    // Flags and registers 0, then the base reset.
    void Clear() override;
    // Reset, countdown -1, flags and registers 0.
    void NewGame() override;

    // Bits 0..7; nothing / false for another bit.
    void SetFlag(uint32_t bit, bool on);
    bool TestFlag(uint32_t bit) const;
    uint8_t GetFlags() const { return m_flags; }
    // Register i (0..7), null otherwise; the scripts read and write it.
    int32_t* RegisterAt(uint32_t i) { return i < kRegisterCount ? &m_registers[i] : nullptr; }
    const int32_t* RegisterAt(uint32_t i) const { return i < kRegisterCount ? &m_registers[i] : nullptr; }

    // A countdown of 1 or more goes down by one; it stops at 0.
    void DailyTick();

    // The base form valid and the saved countdown >= -1.
    static bool IsValidSaved(std::span<const uint8_t> source);

private:
    int32_t m_registers[kRegisterCount] = {};
    uint8_t m_flags = 0;
};
