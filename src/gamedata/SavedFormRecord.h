#pragma once

#include "gamedata/SavedBytes.h"

#include <cstdint>
#include <span>

// Base of a record whose fields live in its save form of Size bytes: the
// record reads and writes them in place, so every byte a save holds, known
// field or not, passes through unchanged. The record names its own clear hook
// and calls ClearSavedForm (all zero).
template <uint32_t Size>
class CSavedFormRecord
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
