#pragma once

#include "gamedata/SavedBytes.h"

#include <cstdint>
#include <span>

// Stands in for the barter offer until its fields are built: it
// keeps its save form as last read, so a save passes through unchanged.
class CBarterOfferRecord
{
public:
    static constexpr uint32_t kSaveSize = 20;
    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;

    static constexpr uint32_t GetSaveSize() { return kSaveSize; }

    // The new-game state.
    void Clear() { m_saved.Clear(); }

    void WriteSave(SaveDest destination) const { m_saved.Write(destination); }
    void ReadSave(SaveSource source) { m_saved.Read(source); }

private:
    CSavedBytes<kSaveSize> m_saved;
};
