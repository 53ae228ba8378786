/*
 * Answers what the typed parameter rows ask about imported cats, guests, the own cat's name and
 * the player's model variant. The lookups start from the current game data on every call and end
 * in null when a link is missing, so they hold before game data exists. A guest card is handed out
 * as a per-slot static view that GetGuestCard refills each time.
 */
#include "gamedata/GameDataRowServices.h"

#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/records/TripleSlotRecord.h"
#include "save/ImportedCatTable.h"
#include "save/PlayerProfile.h"
#include "village/rules/SharedRules.h"

namespace {

const CGameDataRowServices g_services;

// A visitor's card as the rows read it; the name is copied bounded.
class CVisitorCardInfo : public CGuestCardInfo
{
public:
    // Takes a non-null card. The name is copied here, while the numbers are read through the kept
    // pointer when asked, so the card must outlive the view.
    void Set(const CVillageCard* card)
    {
        m_card = card;
        card->CopyPlayerName(m_name);
    }
    const char* GetPlayerName() const override { return m_name; }
    int16_t GetValue638() const override { return static_cast<int16_t>(m_card->GetModelVariant()); }
    uint8_t GetVoiceType() const override { return static_cast<uint8_t>(m_card->GetBodyType()); }

private:
    const CVillageCard* m_card = nullptr;
    char m_name[CVillageCard::kNameSize] = {};
};

// One view per slot lets callers hold several guests at once; asking for the same slot again
// rewrites its view.
CVisitorCardInfo g_guestCards[CTripleSlotRecord::kSlotCount];

const CTripleSlotRecord* VisitorRecord()
{
    const CGameData* data = GetGameData();
    return data != nullptr ? &data->GetVisitorSlots() : nullptr;
}

}  // namespace

const CGuestCardInfo* CGameDataRowServices::GetGuestCard(int32_t slot) const
{
    const CTripleSlotRecord* record = VisitorRecord();
    const CVillageCard* card = record != nullptr ? record->SlotAt(slot) : nullptr;
    if (card == nullptr || !card->IsUsed())
        return nullptr;
    g_guestCards[slot].Set(card);
    return &g_guestCards[slot];
}

const CParamRowView* CGameDataRowServices::GetGuestRow(int32_t slot) const
{
    const CTripleSlotRecord* record = VisitorRecord();
    // IsUsed isn't asked here, so an unused card's slot can give a row where GetGuestCard gives
    // null.
    return record != nullptr && record->SlotAt(slot) != nullptr ? record->OwnerRowAt(slot) : nullptr;
}

const char* CGameDataRowServices::GetOwnCatName() const
{
    const CPlayerProfile* player = GameDataPlayer();
    return player != nullptr ? player->GetName() : nullptr;
}

const CImportedCat* CGameDataRowServices::GetImportedCat(int32_t entry) const
{
    const CGameData* data = GetGameData();
    const CImportedCatTable* table = data != nullptr ? data->GetImportedCatTable() : nullptr;
    return table != nullptr ? table->GetEntry(entry) : nullptr;
}

int16_t CGameDataRowServices::AddPlayerModelVariant(int16_t modelId) const
{
    // The leading :: picks the free function; without it the call would find this method and
    // recurse.
    return static_cast<int16_t>(::AddPlayerModelVariant(modelId));
}

void InstallGameDataRowServices() { SetParamRowServices(&g_services); }

void UninstallGameDataRowServices()
{
    // Another source installed in the meantime is left in place.
    if (&GetParamRowServices() == &g_services)
        SetParamRowServices(nullptr);
}

float CurrentVillageGrowthFraction(int32_t stageIndex)
{
    const CVillageData* village = GameDataVillage();
    return village != nullptr ? village->GetCardSet().ExchangeRatio(stageIndex) : 0.0f;
}

void InstallVillageGrowthFraction() { SetGrowthFractionSource(&CurrentVillageGrowthFraction); }
