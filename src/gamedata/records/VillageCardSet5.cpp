/*
 * Holds five places for other players' cards, each a full copy that lives apart from the album.
 * Put, Remove, Contains and the session count match places by owner, which leaves the download
 * number out, while RefreshFromAlbum matches by the whole 28-byte identity. Exchanges counted on a
 * place feed ExchangeRatio. Requests for a card leave through one function pointer shared by all
 * sets.
 */
#include "gamedata/records/VillageCardSet5.h"

#include "gamedata/GameData.h"

#include <cstring>

namespace {

CVillageCardSet5::CardRequestPoster g_cardRequestPoster = nullptr;

}  // namespace

void CVillageCardSet5::SetCardRequestPoster(CardRequestPoster poster) { g_cardRequestPoster = poster; }

CVillageCardSet5::CardRequestPoster CVillageCardSet5::GetCardRequestPoster() { return g_cardRequestPoster; }

bool CVillageCardSet5::PostCardRequest(const CVillageCard* card, int32_t a, int32_t b) const
{
    return g_cardRequestPoster != nullptr && g_cardRequestPoster(card, a, b);
}

void CVillageCardSet5::NewGame()
{
    for (CVillageCard& card : m_cards)
        card.Clear();
    std::memset(m_selectedName, 0, sizeof(m_selectedName));
    m_enabled = 0;
    std::memset(m_reserved, 0, sizeof(m_reserved));
}

void CVillageCardSet5::WriteSave(SaveDest destination) const
{
    for (int32_t i = 0; i < kCardCount; ++i)
        std::memcpy(destination.data() + CVillageCard::kSize * static_cast<uint32_t>(i), m_cards[i].Bytes().data(),
                    CVillageCard::kSize);
    destination[kEnabledOffset] = m_enabled;
    // The reserved bytes have no meaning here; they are carried from load to save unchanged.
    std::memcpy(destination.data() + kEnabledOffset + 1, m_reserved, sizeof(m_reserved));
}

void CVillageCardSet5::ReadSave(SaveSource source)
{
    for (int32_t i = 0; i < kCardCount; ++i)
        std::memcpy(m_cards[i].Bytes().data(), source.data() + CVillageCard::kSize * static_cast<uint32_t>(i),
                    CVillageCard::kSize);
    m_enabled = source[kEnabledOffset];
    std::memcpy(m_reserved, source.data() + kEnabledOffset + 1, sizeof(m_reserved));
}

bool CVillageCardSet5::IsValidSaved(SaveSource source)
{
    // A scratch card takes each place in turn, so the check changes no set. Unused places are
    // tested as well and must also pass.
    CVillageCard card;
    for (int32_t i = 0; i < kCardCount; ++i) {
        std::memcpy(card.Bytes().data(), source.data() + CVillageCard::kSize * static_cast<uint32_t>(i),
                    CVillageCard::kSize);
        if (!CVillageCard::IsValid(&card))
            return false;
    }
    return true;
}

CVillageCard* CVillageCardSet5::CardAt(int32_t index)
{
    return index >= 0 && index < kCardCount ? &m_cards[index] : nullptr;
}

const CVillageCard* CVillageCardSet5::CardAt(int32_t index) const
{
    return index >= 0 && index < kCardCount ? &m_cards[index] : nullptr;
}

void CVillageCardSet5::Select(int32_t index)
{
    // The index is stored even when it is outside 0..4: -1 becomes 65535, for which CardAt gives
    // null and the name stays empty.
    m_selected = static_cast<uint16_t>(index);
    std::memset(m_selectedName, 0, sizeof(m_selectedName));
    if (const CVillageCard* card = CardAt(index))
        card->CopyPlayerName(m_selectedName);
}

bool CVillageCardSet5::Put(const CVillageCard* card, int32_t index)
{
    if (card == nullptr || index < 0 || index >= kCardCount)
        return false;
    // The copy is needed because card may point at one of these places, which Remove clears.
    // Moving a card from place 1 to place 3 copies it, clears 1 and fills 3.
    const CVillageCard copy = *card;
    Remove(copy);
    m_cards[index].CopyFrom(&copy);
    return true;
}

bool CVillageCardSet5::Remove(const CVillageCard& card)
{
    bool removed = false;
    // The loop does not stop at the first match, so an owner who stands in several places is
    // cleared from all of them.
    for (CVillageCard& place : m_cards) {
        if (place.IsUsed() && CVillageCard::IsSameOwner(place, card)) {
            place.Clear();
            removed = true;
        }
    }
    return removed;
}

bool CVillageCardSet5::Contains(const CVillageCard& card) const
{
    for (const CVillageCard& place : m_cards)
        if (place.IsUsed() && CVillageCard::IsSameOwner(place, card))
            return true;
    return false;
}

void CVillageCardSet5::CountSessionExchanges(std::span<const uint8_t> memberCards)
{
    if (memberCards.size() < kSessionMemberCount * CVillageCard::kSize)
        return;
    for (uint32_t member = 0; member < kSessionMemberCount; ++member) {
        CVillageCard card;
        std::memcpy(card.Bytes().data(), memberCards.data() + member * CVillageCard::kSize, CVillageCard::kSize);
        if (!CVillageCard::IsValid(&card))
            continue;
        // The exchange is counted on the set's own copy; the album's card is not touched here.
        for (CVillageCard& place : m_cards)
            if (place.IsUsed() && CVillageCard::IsSameOwner(place, card))
                place.CountExchange();
    }
}

float CVillageCardSet5::ExchangeRatio(int32_t index) const { return ExchangeRatioOf(CardAt(index)); }

float CVillageCardSet5::ExchangeRatioOf(const CVillageCard* card) const
{
    if (card == nullptr || !card->IsUsed() || card->GetExchangeCount() <= 0)
        return 0.0f;
    const int32_t count = card->GetExchangeCount();
    // Three exchanges give 3 / 8 = 0.375; eight or more give 1.0.
    return count >= kExchangeTarget ? 1.0f : static_cast<float>(count) / static_cast<float>(kExchangeTarget);
}

void CVillageCardSet5::RefreshFromAlbum()
{
    const CGameData* data = GetGameData();
    for (CVillageCard& place : m_cards) {
        if (!place.IsUsed())
            continue;
        // The album must hold the same download number too, so a place is cleared when the album
        // has only another card of that owner. Without game data every used place is cleared.
        const CVillageCard* stored = data != nullptr ? data->GetVillageCardAlbum().FindById(place.IdBytes()) : nullptr;
        if (stored != nullptr)
            place.CopyFrom(stored);
        else
            place.Clear();
    }
}
