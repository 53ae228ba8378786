#pragma once

#include <cstdint>
#include <span>

// For each rare item that is guaranteed after enough draws without it (the
// ItemParam rows with a guarantee threshold, u32 at byte 136), how many
// draws of a lottery that could have given it did not.
//
// Save form (40 bytes): 10 x {u16 item id (0 empty), u16 miss count}; the
// used count is not saved.
class CDropGuaranteeTable
{
public:
    static constexpr int32_t kEntryCount = 10;
    static constexpr uint32_t kSaveSize = kEntryCount * 4;
    static constexpr uint32_t kMaxMisses = 9999;
    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;

    struct Entry
    {
        uint16_t itemId = 0;
        uint16_t misses = 0;
    };

    // Boot and shutdown: the used entries emptied.
    void BootInit() { EmptyUsed(); }
    void Shutdown() { EmptyUsed(); }
    // One entry per ItemParam row with a threshold, in file order, at most
    // ten; none without the table.
    void Clear();

    // The item id of the last due entry (id set, row present, misses at
    // least the threshold); -1 when none.
    int32_t LastDueId() const;
    // One more miss on every entry of id, up to 9,999.
    void CountMiss(int32_t itemId);
    // Misses 0 on every entry of id (-1 matches none).
    void Reset(int32_t itemId);

    Entry GetEntry(int32_t index) const { return index >= 0 && index < kEntryCount ? m_entries[index] : Entry{}; }
    int32_t GetUsedCount() const { return m_usedCount; }

    void WriteSave(SaveDest destination) const;
    void ReadSave(SaveSource source);
    static bool IsValidSaved(SaveSource) { return true; }

private:
    void EmptyUsed();
    static bool Matches(const Entry& entry, int32_t itemId) { return itemId >= 0 && entry.itemId == itemId; }

    Entry m_entries[kEntryCount];
    uint16_t m_usedCount = 0;
};
