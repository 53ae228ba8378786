/*
 * Lists the cats that CMewlinShop still offers and hires the one the player confirms. BuildList
 * copies only ids, a name and an availability byte out of each offer; details, decision and
 * confirmation fetch the offer again by its row id, so they work on its present state and not on
 * what the list saw. OnDecide merely opens the question, and OnConfirm does the hiring and
 * rebuilds the list.
 */
#include "screens/village/MewlinShopMenu.h"

#include "gamedata/GameData.h"
#include "gamedata/items/ItemStorage.h"
#include "menu/InfoWindow.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuListText.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "resource/CharacterRow.h"
#include "resource/MessageBank.h"
#include "resource/MessageTags.h"
#include "village/EveningBooking.h"

#include <cstdio>

namespace {

constexpr int32_t kProfileSlot = 20, kProfileBase = 80000, kProfileOffset = 14;
constexpr int32_t kQuestion = 6019;
constexpr int32_t kItems = 5;

// The open offer of the row id; an empty row when it is gone.
CVillageOfferRow OfferById(int32_t rowId)
{
    const int32_t count = CMewlinShop::OfferCount();
    for (int32_t i = 0; i < count; ++i) {
        const CVillageOfferRow offer = CMewlinShop::OfferAt(i);
        if (offer.row && offer.id == rowId)
            return offer;
    }
    return {};
}

int32_t Owned(int32_t item)
{
    CGameData* data = GetGameData();
    // A negative item id is stopped here before it reaches the storage and counts as none owned,
    // as does absent game data.
    return data != nullptr && item >= 0
               ? static_cast<int32_t>(ItemStorageCount(data->GetItemStorage(), CItemId(item), kItemPoolBox))
               : 0;
}

}  // namespace

CMewlinShopMenu::CMewlinShopMenu() : CProductionListMenu(kFlag) { m_picture.SetSlot(kPortraitSlot); }

void CMewlinShopMenu::BuildList()
{
    m_count = 0;
    const int32_t count = CMewlinShop::OfferCount();
    for (int32_t i = 0; i < count && m_count < kCapacity; ++i) {
        const CVillageOfferRow offer = CMewlinShop::OfferAt(i);
        if (!offer.row)
            continue;
        // Three outcomes: -100 drops the offer from the list, 0 lists it as available, and any
        // other state lists it as unavailable.
        const int32_t state = CMewlinShop::CanRecruit(offer);
        if (state == -100)
            continue;
        Entry& entry = m_entries[m_count++];
        entry.catId = offer.row.S16(0);
        entry.rowId = offer.id;
        const CCharacterRow cat(static_cast<uint32_t>(entry.catId));
        entry.name = cat.GetRow() ? cat.GetName() : nullptr;
        entry.available = state == 0 ? 1 : 0;
    }
}

void CMewlinShopMenu::FillEntryDetails(int32_t index, ProductionDetails& details)
{
    // A negative index means no entry, so both texts get the common filler and the function leaves
    // before m_entries is indexed.
    if (index < 0) {
        details.title = GetCommonText5111();
        details.explanation = GetCommonText5111();
        return;
    }
    UiValueSet(57, 2);
    const Entry& entry = m_entries[index];
    const CCharacterRow cat(static_cast<uint32_t>(entry.catId));
    const char* title =
        cat.GetRow() ? MenuMessage(kProfileSlot, kProfileBase + cat.GetRow().S16(kProfileOffset)) : nullptr;
    // The details keep a pointer to this text, so it is held in a member that outlives the call;
    // the next call overwrites it.
    m_title.Assign(title != nullptr ? title : "");
    details.title = m_title.Data();
    const CVillageOfferRow offer = OfferById(entry.rowId);
    m_text.Assign("");
    if (offer.row)
        ExpandMessageTags(m_text, MenuMessage(kProfileSlot, offer.row.S32(kDescriptionOffset)), entry.catId);
    details.explanation = m_text.Data();
    for (int32_t i = 0; offer.row && i < kItems; ++i) {
        // The row holds five 16-bit item ids from offset 2 and their five byte counts from offset
        // 12: for i = 3 the id is at 8 and the count at 15. Slots with count 0 are skipped, and
        // materialCount packs the others without gaps.
        const int32_t count = offer.row.U8(12 + uint32_t(i));
        if (count == 0)
            continue;
        const int32_t item = offer.row.S16(2 + 2 * uint32_t(i));
        const int32_t line = details.materialCount++;
        details.materialName[line] = ItemGetNameText(item);
        details.owned[line] = Owned(item);
        details.needed[line] = count;
    }
}

bool CMewlinShopMenu::GetPicturePath(int32_t index, char* path, int32_t size, int32_t* option1, int32_t* option2)
{
    std::snprintf(path, size_t(size), "game:/menu/TexBnd/character/c%04d.gim",
                  static_cast<int>(m_entries[index].catId));
    *option1 = -1;
    *option2 = 1;
    return true;
}

bool CMewlinShopMenu::OnDecide(int32_t index)
{
    if (CMewlinShop::CanRecruit(OfferById(m_entries[index].rowId)) != 0)
        return false;
    OpenQuestion(kQuestion);
    UiValueSet(32, m_entries[index].rowId);
    PlayMenuSeDecide();
    m_step = kStepConfirm;
    return true;
}

void CMewlinShopMenu::OnConfirm(int32_t index)
{
    const CVillageOfferRow offer = OfferById(m_entries[index].rowId);
    // Gone meanwhile: nothing is hired and the shop closes.
    if (CMewlinShop::CanRecruit(offer) != 0)
        return;
    PlayMenuSe15();
    if (CMewlinShop::Recruit(offer)) {
        BuildList();
        // The rebuilt list can have another length, so the cursor takes the new count before the
        // list and view are drawn again.
        m_cursor.Init(m_count, GetLook().pageSize, m_count, false, false);
        RefreshList();
        DrawView();
    }
}
