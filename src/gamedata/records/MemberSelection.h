#pragma once

#include <cstdint>
#include <span>

// The cats each of the four players last chose as expedition members: 12
// cat ids a player, -1 empty, and 64 reserved bytes carried through saves.
//
// Save form (160 bytes): the grid row by row (s16), then the reserved bytes.
// System form (160 bytes): the grid; the rest is not read.
class CMemberSelection
{
public:
    static constexpr int32_t kPlayerCount = 4;
    static constexpr int32_t kSlotCount = 12;
    static constexpr uint32_t kGridSize = kPlayerCount * kSlotCount * 2;
    static constexpr uint32_t kSaveSize = kGridSize + 64;
    static constexpr uint32_t kSystemSize = 160;
    static_assert(kGridSize == 96 && kSaveSize == 160);

    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;
    using SystemSource = std::span<const uint8_t, kSystemSize>;

    CMemberSelection() { Clear(); }

    void BootInit() { Clear(); }
    void Shutdown() {}
    // Every entry -1; the reserved bytes stay.
    void Clear();
    static constexpr uint32_t GetSaveSize() { return kSaveSize; }
    static constexpr uint32_t GetSystemSize() { return kSystemSize; }
    void WriteSave(SaveDest destination) const;
    void ReadSave(SaveSource source);
    void ReadSystem(SystemSource source);

    static constexpr int32_t PlayerCount() { return kPlayerCount; }
    static constexpr int32_t SlotCount() { return kSlotCount; }
    // -1 / nothing for a player above 3 or a slot above 11.
    int32_t Get(int32_t player, int32_t slot) const;
    void Set(int32_t player, int32_t slot, int32_t id);
    // Entries that are not -1 (gaps are skipped); 0 for a player above 3.
    int32_t CountRow(int32_t player) const;
    // Every entry holding from becomes to (a cat moving seats).
    void ReplaceId(int32_t from, int32_t to);

private:
    static bool InGrid(int32_t player, int32_t slot)
    {
        return player >= 0 && player < kPlayerCount && slot >= 0 && slot < kSlotCount;
    }

    int16_t m_grid[kPlayerCount][kSlotCount] = {};
    uint8_t m_reserved[64] = {};
};
