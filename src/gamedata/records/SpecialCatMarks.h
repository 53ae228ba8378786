#pragma once

#include "gamedata/SavedBytes.h"

#include <cstdint>
#include <span>

// Stands in for the special-cat marks until its fields are built: it
// keeps its save form as last read, so a save passes through unchanged.
class CSpecialCatMarks
{
public:
    static constexpr uint32_t kSaveSize = 8;
    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;

    static constexpr uint32_t GetSaveSize() { return kSaveSize; }

    // The new-game state.
    void Clear() { m_saved.Clear(); }

    void Write(SaveDest destination) const { m_saved.Write(destination); }
    void Read(SaveSource source) { m_saved.Read(source); }

private:
    CSavedBytes<kSaveSize> m_saved;
};
