#pragma once

#include "foundation/util/LittleEndian.h"

#include <cstdint>
#include <cstring>
#include <span>

// Today's barter offer: someone wants a number of one item and gives a
// number of another in return. The village rules draw it and carry out the
// trade (village/BarterOffer.h); the day change clears it.
//
// Save form (20 bytes, as it stands): s16 wanted item at 0 (0 = no offer),
// s16 wanted count at 2, s16 offered item at 4 (0 = none yet), s16 offered
// count at 6, u8 done at 8, u8 fallback at 9 (the wanted item was drawn
// without regard to the player's stock), s32 offer table row at 12 (the
// TableGeneralItem row the offered item is drawn from).
class CBarterOfferRecord
{
public:
    static constexpr uint32_t kSaveSize = 20;
    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;

    static constexpr uint32_t GetSaveSize() { return kSaveSize; }

    CBarterOfferRecord() { Clear(); }

    // The new-game state: all zero.
    void Clear() { std::memset(m_bytes, 0, sizeof(m_bytes)); }
    // A new day: everything zero but the offer table row.
    void ResetForDay();

    int32_t GetWantedItem() const { return S16(0); }
    int32_t GetWantedCount() const { return S16(2); }
    int32_t GetOfferedItem() const { return S16(4); }
    int32_t GetOfferedCount() const { return S16(6); }
    bool IsDone() const { return m_bytes[8] != 0; }
    bool IsFallback() const { return m_bytes[9] != 0; }
    bool IsNotFallback() const { return m_bytes[9] == 0; }
    int32_t GetOfferTableRow() const { return static_cast<int32_t>(LoadLe32(m_bytes + 12)); }

    void SetWanted(int32_t item, int32_t count);
    void SetOffered(int32_t item, int32_t count);
    void SetDone(bool on) { m_bytes[8] = on ? 1 : 0; }
    void SetFallback(bool on) { m_bytes[9] = on ? 1 : 0; }
    void SetOfferTableRow(int32_t row) { StoreLe32(m_bytes + 12, static_cast<uint32_t>(row)); }

    void WriteSave(SaveDest destination) const { std::memcpy(destination.data(), m_bytes, kSaveSize); }
    void ReadSave(SaveSource source) { std::memcpy(m_bytes, source.data(), kSaveSize); }

private:
    int32_t S16(uint32_t offset) const { return static_cast<int16_t>(LoadLe16(m_bytes + offset)); }

    uint8_t m_bytes[kSaveSize] = {};
};

inline void CBarterOfferRecord::ResetForDay()
{
    const int32_t row = GetOfferTableRow();
    Clear();
    SetOfferTableRow(row);
}

inline void CBarterOfferRecord::SetWanted(int32_t item, int32_t count)
{
    StoreLe16(m_bytes + 0, static_cast<uint16_t>(item));
    StoreLe16(m_bytes + 2, static_cast<uint16_t>(count));
}

inline void CBarterOfferRecord::SetOffered(int32_t item, int32_t count)
{
    StoreLe16(m_bytes + 4, static_cast<uint16_t>(item));
    StoreLe16(m_bytes + 6, static_cast<uint16_t>(count));
}
