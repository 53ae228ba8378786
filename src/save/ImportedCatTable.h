#pragma once

#include <cstdint>

class CImportedCat;

// The game's imported cats by player: row p (player 0..3) holds the five
// imported cats of profile p. The table only points at cats that the
// profiles own. A Character row's imported-cat link (1..20) names entry
// link - 1, that is row (link - 1) / 5, column (link - 1) % 5.
class CImportedCatTable
{
public:
    static constexpr int32_t kPlayerCount = 4;
    static constexpr int32_t kCatsPerPlayer = 5;
    static constexpr int32_t kEntryCount = 20;

    // Every entry null.
    void Clear();

    // Stores cat at row player, column index. False, nothing stored, for a
    // player outside 0..3 or an index outside 0..4.
    bool Register(int32_t player, int32_t index, CImportedCat* cat);

    // Nulls every entry that holds cat; a null cat does nothing.
    void Remove(const CImportedCat* cat);

    // Entry 0..19 (row-major), null outside or when empty.
    CImportedCat* GetEntry(int32_t entry) const;
    CImportedCat* Get(int32_t player, int32_t index) const;

private:
    CImportedCat* m_entries[kEntryCount] = {};
};
