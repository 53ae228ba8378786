#pragma once

#include "gamedata/SavedFormRecord.h"

#include <cstdint>

// Whether each of up to 128 GalleryParam rows (table 79) is unlocked: u16
// row ids at 0 (0xFFFF empty), the unlocked bits at 256 (bit i & 7 of byte
// i / 8). A read merges by id into the entries the clear built from the
// current table, so an unlock survives a reordered table and is never lost.
class CGalleryUnlockRecord : public CSavedFormRecord<272>
{
public:
    static constexpr int32_t kTableKey = 79;
    static constexpr int32_t kCapacity = 128;
    static constexpr uint32_t kBitsOffset = 256;
    static constexpr uint32_t kSystemSize = kSaveSize;
    static constexpr int32_t kSystemUnlockId = 4002;
    using SystemSource = SaveSource;

    CGalleryUnlockRecord() { Reset(); }

    void BootInit() { Reset(); }
    void Shutdown() {}
    // Every id empty, every bit clear.
    void Reset();
    // Reset, then one entry per table row of id other than -1 in file order
    // (at most 128), unlocked when the row's byte 21 is set.
    void ClearAll();
    void ReadSave(SaveSource source) { Merge(source, false); }
    static constexpr uint32_t GetSystemSize() { return kSystemSize; }
    // Only the saved entries of id 4002 are merged.
    void ReadSystem(SystemSource source) { Merge(source, true); }

    // The bit of the last entry holding id; false when none does.
    bool IsUnlocked(int32_t id) const;
    void SetUnlocked(int32_t id, bool value);
    int32_t GetId(int32_t index) const;

private:
    int32_t LastIndexOf(int32_t id) const;
    void Merge(SaveSource source, bool systemOnly);
};
