/*
 * Keeps the hundred cards of other villages and the own card as raw 912-byte blocks, so saving and
 * loading are straight copies at fixed offsets. Lookups walk the array from the front.
 * AddOrReplace looks for the same identity before it takes the first free place, and Remove closes
 * the gap it makes, so cards stay packed at the front. The own card takes part in clearing, saving
 * and loading, but in no search, count or removal.
 */
#include "gamedata/records/VillageCardAlbum.h"

#include "gamedata/GameData.h"

#include <cstring>

void CVillageCardAlbum::ClearCards()
{
    for (CVillageCard& card : m_cards)
        card.Clear();
    m_own.Clear();
}

void CVillageCardAlbum::ClearAll()
{
    // Clearing comes first because it wipes the own card's identity too, which MakeOwnIdentity
    // then writes anew.
    ClearCards();
    m_own.MakeOwnIdentity(0);
}

void CVillageCardAlbum::WriteSave(SaveDest destination) const
{
    for (int32_t i = 0; i < kCardCount; ++i)
        std::memcpy(destination.data() + CVillageCard::kSize * static_cast<uint32_t>(i), m_cards[i].Bytes().data(),
                    CVillageCard::kSize);
    std::memcpy(destination.data() + kOwnCardOffset, m_own.Bytes().data(), CVillageCard::kSize);
}

void CVillageCardAlbum::ReadSave(SaveSource source)
{
    for (int32_t i = 0; i < kCardCount; ++i)
        std::memcpy(m_cards[i].Bytes().data(), source.data() + CVillageCard::kSize * static_cast<uint32_t>(i),
                    CVillageCard::kSize);
    std::memcpy(m_own.Bytes().data(), source.data() + kOwnCardOffset, CVillageCard::kSize);
}

void CVillageCardAlbum::ReadSystem(SystemSource source)
{
    // Old card i starts at 440 i, so card 3 is read from byte 1,320. Fields the old form lacks
    // keep their present values, so what the cards held before the call matters.
    for (int32_t i = 0; i < kCardCount; ++i)
        m_cards[i].ConvertFromOldForm(source.data() + CVillageCard::kOldFormSize * static_cast<uint32_t>(i));
    m_own.ConvertFromOldForm(source.data() + kOwnOldOffset);
}

CVillageCard* CVillageCardAlbum::CardAt(int32_t i) { return i >= 0 && i < kCardCount ? &m_cards[i] : nullptr; }

const CVillageCard* CVillageCardAlbum::CardAt(int32_t i) const
{
    return i >= 0 && i < kCardCount ? &m_cards[i] : nullptr;
}

const CVillageCard* CVillageCardAlbum::FindById(const uint8_t* key) const
{
    if (key == nullptr)
        return nullptr;
    // The key includes the download number, so two cards of one owner with different numbers count
    // as different cards here.
    for (const CVillageCard& card : m_cards)
        if (std::memcmp(card.IdBytes(), key, CVillageCard::kIdentitySize) == 0)
            return &card;
    return nullptr;
}

CVillageCard* CVillageCardAlbum::FindById(const uint8_t* key)
{
    return const_cast<CVillageCard*>(static_cast<const CVillageCardAlbum*>(this)->FindById(key));
}

const CVillageCard* CVillageCardAlbum::FindByDownloadNumber(int32_t number) const
{
    for (const CVillageCard& card : m_cards)
        if (card.GetDownloadNumber() == number)
            return &card;
    return nullptr;
}

CVillageCard* CVillageCardAlbum::FindFree()
{
    for (CVillageCard& card : m_cards)
        if (!card.IsUsed())
            return &card;
    return nullptr;
}

CVillageCard* CVillageCardAlbum::AddOrReplace(const CVillageCard& card)
{
    CVillageCard* target = FindById(card.IdBytes());
    if (target == nullptr)
        target = FindFree();
    if (target != nullptr)
        target->CopyFrom(&card);
    return target;
}

int32_t CVillageCardAlbum::RemoveAt(int32_t i) { return Remove(CardAt(i)); }

int32_t CVillageCardAlbum::Remove(const CVillageCard* card)
{
    int32_t at = -1;
    for (int32_t i = 0; i < kCardCount && at < 0; ++i)
        at = card == &m_cards[i] ? i : -1;
    if (at < 0)
        return 0;
    // Removing card 97 copies 98 to 97 and 99 to 98, then clears 99, which would otherwise stand
    // twice. A pointer to the removed place names the next card afterwards.
    for (int32_t i = at; i + 1 < kCardCount; ++i)
        m_cards[i].CopyFrom(&m_cards[i + 1]);
    m_cards[kCardCount - 1].Clear();
    return 0;
}

int32_t CVillageCardAlbum::CountUsed() const
{
    int32_t used = 0;
    for (const CVillageCard& card : m_cards)
        used += card.IsUsed() ? 1 : 0;
    return used;
}

bool HasDownloadedCard(int32_t number)
{
    const CGameData* data = GetGameData();
    return data != nullptr && data->GetVillageCardAlbum().FindByDownloadNumber(number) != nullptr;
}
