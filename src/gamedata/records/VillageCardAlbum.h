#pragma once

#include "gamedata/records/VillageCard.h"

#include <cstdint>
#include <span>

// The cards of other players' villages (100, used ones first) and the
// player's own card right after them.
//
// Save form (92,120 bytes): card i at 912 i, the own card at 91,200, then 8
// bytes counted but never written. System form (44,448 bytes, read only):
// the same in the 440-byte older form, the own card at 44,000.
class CVillageCardAlbum
{
public:
    static constexpr int32_t kCardCount = 100;
    static constexpr uint32_t kOwnCardOffset = kCardCount * CVillageCard::kSize;
    static constexpr uint32_t kSaveSize = kOwnCardOffset + CVillageCard::kSize + 8;
    static constexpr uint32_t kOwnOldOffset = kCardCount * CVillageCard::kOldFormSize;
    static constexpr uint32_t kSystemSize = kOwnOldOffset + CVillageCard::kOldFormSize + 8;
    static_assert(kOwnCardOffset == 91200 && kSaveSize == 92120);
    static_assert(kOwnOldOffset == 44000 && kSystemSize == 44448);

    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;
    using SystemSource = std::span<const uint8_t, kSystemSize>;

    CVillageCardAlbum() { ClearCards(); }

    // Every card cleared; the own card gets its identity (value 0).
    void ClearAll();
    static constexpr uint32_t GetSaveSize() { return kSaveSize; }
    static constexpr uint32_t GetSystemSize() { return kSystemSize; }
    void WriteSave(SaveDest destination) const;
    void ReadSave(SaveSource source);
    void ReadSystem(SystemSource source);

    // Card 0..99, null outside (the own card is not reached by index).
    CVillageCard* CardAt(int32_t i);
    const CVillageCard* CardAt(int32_t i) const;
    CVillageCard* CardAtForMenu(int32_t i) { return CardAt(i); }
    CVillageCard& GetOwnCard() { return m_own; }
    const CVillageCard& GetOwnCard() const { return m_own; }

    // The first card whose 28-byte identity equals key (28 bytes); null.
    const CVillageCard* FindById(const uint8_t* key) const;
    CVillageCard* FindById(const uint8_t* key);
    const CVillageCard* FindByDownloadNumber(int32_t number) const;
    CVillageCard* FindFree();
    // Over the card of the same identity, else into the first free card;
    // null, nothing stored, for a new identity on a full album.
    CVillageCard* AddOrReplace(const CVillageCard& card);
    // Clears the card and moves it behind the others, which keep their
    // order; a null or foreign address does nothing. Both return 0.
    int32_t RemoveAt(int32_t i);
    int32_t Remove(const CVillageCard* card);
    // Used cards (the album medal's count).
    int32_t CountUsed() const;

private:
    void ClearCards();

    CVillageCard m_cards[kCardCount];
    CVillageCard m_own;
};

// The album holds a card of this download number.
bool HasDownloadedCard(int32_t number);
