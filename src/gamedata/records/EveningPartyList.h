#pragma once

#include "gamedata/SavedFormRecord.h"

#include <cstdint>

// The evening parties of EveningPartyParam (table 36), kept in their 64-byte
// save form: four entries {s32 row id (-1 free), u16 times held, u8
// scheduled, 1 reserved} at 0, 8, 16, 24; eight s16 cast ids at 32; the
// selection switch at 48 and the second switch at 49.
class CEveningPartyList : public CSavedFormRecord<64>
{
public:
    static constexpr int32_t kTableKey = 36;
    static constexpr int32_t kCapacity = 4;
    static constexpr int32_t kCastCount = 8;
    static constexpr int32_t kSelectedCatId = 1000;

    static constexpr uint32_t kSystemSize = kSaveSize;
    using SystemSource = SaveSource;

    CEveningPartyList() { Reset(); }

    void BootInit() { ResetEntries(); }
    void Shutdown() { ResetEntries(); }
    // Everything reset, then entry i takes the id of the table's row i.
    void ClearAll();

    static constexpr uint32_t GetSystemSize() { return kSystemSize; }
    // Row id, times held and scheduled of each entry, the cast and both
    // switches, from the save form's layout.
    void ReadSystem(SystemSource source);

    // min(table rows, 4); 0 without the table.
    int32_t GetCount() const;
    // Index of the first used entry with that id; -1 when none.
    int32_t FindById(int32_t id) const;
    // Index of the first used entry scheduled for tonight; -1 when none.
    int32_t FindScheduled() const;
    // The index itself for an entry in use; -1 otherwise.
    int32_t EntryAt(int32_t index) const { return index >= 0 && index < GetCount() ? index : -1; }
    // Times held over all four entries.
    int32_t GetTotalHeld() const;
    // Some party in use with a row (id without bit 15) whose byte 8 is set
    // was held at least once.
    bool CheckPartyParam36() const;
    int32_t GetId(int32_t index) const;
    uint16_t GetTimesHeld(int32_t index) const;
    void SetTimesHeld(int32_t index, uint16_t times);
    bool IsScheduled(int32_t index) const;
    void SetScheduled(int32_t index, bool scheduled);

    int32_t GetCastCount() const { return kCastCount; }
    // -1 outside 0..7.
    int32_t GetCastId(int32_t index) const;
    void SetCastId(int32_t index, int32_t id);
    // Stores the switch; a nonzero value puts cat 1000 first in the cast
    // (swapped in when cast, else replacing place 0).
    void SetSelection(uint8_t value);
    uint8_t GetSelection() const { return SavedBytes()[48]; }
    void SetSecondSwitch(uint8_t value) { SavedBytes()[49] = value; }
    uint8_t GetSecondSwitch() const { return SavedBytes()[49]; }

private:
    void Reset();
    void ResetEntries();
    uint8_t* Entry(int32_t index);
    const uint8_t* Entry(int32_t index) const;
};
