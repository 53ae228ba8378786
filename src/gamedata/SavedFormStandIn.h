#pragma once

#include "gamedata/SavedBytes.h"

#include <cstdint>
#include <span>

// Base of a record that stands in until its fields are built: it keeps its
// save form of Size bytes as last read, so a save passes through unchanged.
// The record names its own clear hook and calls ClearSavedForm (all zero).
template <uint32_t Size>
class CSavedFormStandIn
{
public:
    static constexpr uint32_t kSaveSize = Size;
    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;

    static constexpr uint32_t GetSaveSize() { return kSaveSize; }

    void WriteSave(SaveDest destination) const { m_saved.Write(destination); }
    void ReadSave(SaveSource source) { m_saved.Read(source); }

protected:
    void ClearSavedForm() { m_saved.Clear(); }
    // The form itself, for records that read and write their fields in it.
    std::span<uint8_t, kSaveSize> SavedBytes() { return m_saved.Bytes(); }
    std::span<const uint8_t, kSaveSize> SavedBytes() const { return m_saved.Bytes(); }

private:
    CSavedBytes<kSaveSize> m_saved;
};
