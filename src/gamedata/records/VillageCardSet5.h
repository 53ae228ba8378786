#pragma once

#include "gamedata/records/VillageCard.h"

#include <cstdint>
#include <span>

// Five cards of other players with places in the village, the last chosen
// one and its player name (for the message tags), and whether the places can
// be used in the field.
//
// Save form (4,568 bytes): the five cards, then the enabled byte and 7
// reserved bytes. The selected index and name are not saved.
class CVillageCardSet5
{
public:
    static constexpr int32_t kCardCount = 5;
    static constexpr int32_t kExchangeTarget = 8;
    static constexpr uint32_t kEnabledOffset = kCardCount * CVillageCard::kSize;
    static constexpr uint32_t kSaveSize = kEnabledOffset + 8;
    static_assert(kSaveSize == 4568);

    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;

    // Posts the pamphlet's deferred request for a card with two values
    // (installed by the field interaction; null: nothing is posted).
    using CardRequestPoster = bool (*)(const CVillageCard* card, int32_t a, int32_t b);
    static void SetCardRequestPoster(CardRequestPoster poster);
    static CardRequestPoster GetCardRequestPoster();

    CVillageCardSet5() { NewGame(); }

    void NewGame();
    static constexpr uint32_t GetSaveSize() { return kSaveSize; }
    void WriteSave(SaveDest destination) const;
    void ReadSave(SaveSource source);
    // Every card of the form passes the card check.
    static bool IsValidSaved(SaveSource source);

    CVillageCard* CardAt(int32_t index);
    const CVillageCard* CardAt(int32_t index) const;
    // The name of card index, at most 16 bytes; empty for another index.
    void Select(int32_t index);
    int32_t GetSelectedIndex() const { return m_selected; }
    const char* GetSelectedName() const { return m_selectedName; }
    // Clears every place of the card's owner, then fills place index.
    bool Put(const CVillageCard* card, int32_t index);
    bool Remove(const CVillageCard& card);
    bool Contains(const CVillageCard& card) const;
    // Exchanges over the target, 1.0 from the target on; 0 for an empty
    // place, an index outside 0..4 or no exchanges.
    float ExchangeRatio(int32_t index) const;
    float ExchangeRatioOf(const CVillageCard* card) const;
    bool HasExchanges(int32_t index) const { return ExchangeRatio(index) > 0.0f; }
    // True when the request was queued.
    bool PostCardRequest(const CVillageCard* card, int32_t a, int32_t b) const;
    bool IsEnabled() const { return m_enabled != 0; }
    void SetEnabled(bool on) { m_enabled = on ? 1 : 0; }

    // Each used card follows the album's card of its identity, or is
    // cleared when the album has none.
    void RefreshFromAlbum();
    // A multiplayer guest counts an exchange with each member in the set:
    // memberCards is the session's block of the four members' cards in slot
    // order (912 bytes each); each card that passes the card check counts
    // one exchange on every place of its owner. A block shorter than four
    // cards counts nothing.
    static constexpr uint32_t kSessionMemberCount = 4;
    void CountSessionExchanges(std::span<const uint8_t> memberCards);

private:
    CVillageCard m_cards[kCardCount];
    uint16_t m_selected = 0;
    char m_selectedName[CVillageCard::kNameSize] = {};
    uint8_t m_enabled = 0;
    uint8_t m_reserved[7] = {};
};
