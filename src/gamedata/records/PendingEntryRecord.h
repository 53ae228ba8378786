#pragma once

#include "foundation/util/LittleEndian.h"
#include "resource/ParamManager.h"
#include "resource/ParamRowView.h"

#include <cstdint>
#include <cstring>
#include <span>

// One entry of a pending-entry record: a parameter row's id (-1 empty),
// whether it is pending (state 1) and whether it was shown (marked 1). Medal
// entries also keep their row's kind, copied at the clear and not saved.
struct CPendingEntry
{
    int32_t id = -1;
    uint8_t state = 0;
    uint8_t marked = 0;
    uint8_t kind = 0;
};

// The row of id in table key, or empty; ids whose low 16 bits read as a
// negative int16 have no row.
CParamRowView LookUpRecordRow(int32_t key, int32_t id);

// Capacity entries, one per row of a parameter table, each saved as {s32 id,
// u8 state, u8 marked, 2 reserved}; all entries of the capacity are written.
// The records ask for the pending entry of highest row priority.
template <int32_t Capacity>
class CPendingEntries
{
public:
    static constexpr int32_t kCapacity = Capacity;
    static constexpr uint32_t kEntrySize = 8;
    static constexpr uint32_t kSaveSize = kEntrySize * uint32_t(Capacity);
    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;

    static constexpr uint32_t GetSaveSize() { return kSaveSize; }

    // min(table rows, capacity); 0 without the table.
    int32_t GetCount() const
    {
        const CParamManager* params = GetParamManager();
        const int32_t rows = params != nullptr ? params->GetRowCount(m_tableKey) : 0;
        return rows < Capacity ? rows : Capacity;
    }
    // Null outside 0..GetCount() - 1.
    CPendingEntry* EntryAt(int32_t index) { return index >= 0 && index < GetCount() ? &m_entries[index] : nullptr; }
    const CPendingEntry* EntryAt(int32_t index) const
    {
        return index >= 0 && index < GetCount() ? &m_entries[index] : nullptr;
    }
    // Index of the first used entry with that id; -1 when none.
    int32_t FindById(int32_t id) const
    {
        const int32_t count = GetCount();
        for (int32_t i = 0; i < count; ++i) {
            if (m_entries[i].id == id)
                return i;
        }
        return -1;
    }

    // Entry fields by index; an index outside the capacity reads -1 / 0 and
    // is not written.
    int32_t GetId(int32_t index) const { return InCapacity(index) ? m_entries[index].id : -1; }
    uint8_t GetState(int32_t index) const { return InCapacity(index) ? m_entries[index].state : 0; }
    void SetState(int32_t index, uint8_t state)
    {
        if (InCapacity(index))
            m_entries[index].state = state;
    }
    uint8_t GetMarked(int32_t index) const { return InCapacity(index) ? m_entries[index].marked : 0; }
    void SetMarked(int32_t index, uint8_t marked)
    {
        if (InCapacity(index))
            m_entries[index].marked = marked;
    }
    // The row of entry index's id; empty when the id has no row.
    CParamRowView GetRow(int32_t index) const
    {
        return InCapacity(index) ? LookUpRecordRow(m_tableKey, m_entries[index].id) : CParamRowView{};
    }

    void BootInit() { Empty(); }
    void Shutdown() { Empty(); }
    // Entry i takes the id of the table's i-th row, not pending, not marked
    // (and its row's kind); entries past the count stay as they are.
    void Clear()
    {
        const CParamManager* params = GetParamManager();
        const int32_t count = GetCount();
        for (int32_t i = 0; i < count; ++i) {
            CPendingEntry& entry = m_entries[i];
            entry.id = static_cast<int32_t>(params->GetRowId(m_tableKey, i));
            entry.state = 0;
            entry.marked = 0;
            entry.kind = params->GetRowViewByIndex(m_tableKey, i).U8(m_kindOffset);
        }
    }

    void WriteSave(SaveDest destination) const
    {
        uint8_t* out = destination.data();
        std::memset(out, 0, kSaveSize);
        for (int32_t i = 0; i < Capacity; ++i) {
            StoreLe32(out + kEntrySize * uint32_t(i), static_cast<uint32_t>(m_entries[i].id));
            out[kEntrySize * uint32_t(i) + 4] = m_entries[i].state;
            out[kEntrySize * uint32_t(i) + 5] = m_entries[i].marked;
        }
    }
    // Entry by entry; the kinds stay those of the clear the load ran first.
    void ReadSave(SaveSource source)
    {
        const uint8_t* in = source.data();
        for (int32_t i = 0; i < Capacity; ++i) {
            m_entries[i].id = static_cast<int32_t>(LoadLe32(in + kEntrySize * uint32_t(i)));
            m_entries[i].state = in[kEntrySize * uint32_t(i) + 4];
            m_entries[i].marked = in[kEntrySize * uint32_t(i) + 5];
        }
    }

protected:
    // remarkOffset: a marked entry stays eligible when its row's u8 there is
    // 1 (-1: never). kindOffset: the row byte copied as the entry's kind.
    CPendingEntries(int32_t tableKey, uint32_t priorityOffset, int32_t remarkOffset, uint32_t kindOffset)
        : m_tableKey(tableKey), m_priorityOffset(priorityOffset), m_remarkOffset(remarkOffset), m_kindOffset(kindOffset)
    {
        Empty();
    }
    ~CPendingEntries() { Empty(); }

    // The pending entry of highest row priority (the first among equal ones,
    // whatever its priority); kind -1 takes every kind. -1 when none.
    int32_t FindTop(int32_t kind) const
    {
        int32_t best = -1;
        int32_t bestPriority = 0;
        const int32_t count = GetCount();
        for (int32_t i = 0; i < count; ++i) {
            const CPendingEntry& entry = m_entries[i];
            if (entry.state != 1)
                continue;
            const CParamRowView row = GetRow(i);
            if (!row)
                continue;
            if (entry.marked == 1 && (m_remarkOffset < 0 || row.U8(uint32_t(m_remarkOffset)) != 1))
                continue;
            if (kind >= 0 && row.U8(m_kindOffset) != kind)
                continue;
            const int32_t priority = row.S16(m_priorityOffset);
            if (best < 0 || priority > bestPriority) {
                best = i;
                bestPriority = priority;
            }
        }
        return best;
    }
    int32_t TableKey() const { return m_tableKey; }

private:
    static bool InCapacity(int32_t index) { return index >= 0 && index < Capacity; }
    void Empty()
    {
        for (CPendingEntry& entry : m_entries)
            entry = CPendingEntry{};
    }

    CPendingEntry m_entries[Capacity];
    int32_t m_tableKey;
    uint32_t m_priorityOffset;
    int32_t m_remarkOffset;
    uint32_t m_kindOffset;
};

// The eight-entry records: dinners and celebrations.
class CPendingEntryRecord : public CPendingEntries<8>
{
public:
    // The pending entry of highest row priority; -1 when none.
    int32_t FindTopPending() const { return FindTop(-1); }

protected:
    CPendingEntryRecord(int32_t tableKey, uint32_t priorityOffset, int32_t remarkOffset)
        : CPendingEntries<8>(tableKey, priorityOffset, remarkOffset, 0)
    {
    }
};
