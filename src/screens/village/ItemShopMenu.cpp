/*
 * Lists the village's shop offers, shows the one under the cursor as text or as a picture, and
 * buys it once the player has confirmed. BuildList copies each usable offer's state and slot into
 * an entry; OnDecide judges by that copy, while OnConfirm fetches the offer afresh by its slot.
 * The picture follows the cursor: OnDetailsRefreshed requests it, OnFrame polls until it is bound,
 * and ShowIcon decides what is visible. A purchase just sets m_purchased, which OnClosed turns
 * into the village event.
 */
#include "screens/village/ItemShopMenu.h"

#include "field/TalkWorld.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/items/ItemStorage.h"
#include "gamedata/records/MedalRecord.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "resource/MessageBank.h"
#include "resource/ParamManager.h"
#include "village/ShopOffers.h"

#include <cstdio>

namespace {

constexpr int32_t kItemTable = 7;
constexpr int32_t kItemMessages = 4;
constexpr int32_t kQuestion = 6011;

// Null without game data or a current village; BuildList then leaves the list empty and OnConfirm
// buys nothing.
CShopOfferList* Offers()
{
    CGameData* data = GetGameData();
    CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    return village != nullptr ? &village->GetShopOffers() : nullptr;
}

}  // namespace

CEnhancingMenu::Look CItemShopMenu::GetLook() const
{
    Look look{};
    look.title = 3530;
    look.panelTitle = 8230;
    look.label1 = 8231;
    look.label2 = 8232;
    look.unit = 8233;
    look.keyHelp = 4130;
    look.pageSize = 5;
    return look;
}

void CItemShopMenu::BuildList()
{
    m_count = 0;
    CShopOfferList* offers = Offers();
    CParamManager* params = GetParamManager();
    if (offers == nullptr || params == nullptr)
        return;
    // The kSlots bound keeps m_entries from overflowing should OfferCount() be larger.
    for (int32_t slot = 0; slot < kSlots && slot < CShopOfferList::OfferCount(); ++slot) {
        const CItemShopRow offer = offers->GetOffer(slot);
        // Skipped offers leave no gap, so an entry's index can differ from its slot: if slot 1 is
        // skipped, slot 2 becomes entry 1. This is why the slot is stored for OnConfirm.
        if (!offer.IsValid() || offer.GetValue0() < 0)
            continue;
        const CParamRowView item = params->GetRowView(kItemTable, static_cast<uint32_t>(offer.GetValue0()));
        if (!item)
            continue;
        const int32_t state = OfferState(offer);
        Entry& entry = m_entries[m_count++];
        entry.id = offer.GetId();
        entry.item = offer.GetValue0();
        entry.name = ItemGetNameText(entry.item);
        const CMessageBank* bank = GetMessageBank();
        entry.description = bank != nullptr ? bank->GetMessage(kItemMessages, item.S32(12)) : nullptr;
        entry.price = offer.GetValue4();
        // An offer that cannot be bought stays listed but grey, and its state is kept so that
        // OnDecide can tell the reason.
        entry.available = state == kOfferBuyable ? 1 : 0;
        entry.unavailable = state != kOfferBuyable ? 1 : 0;
        entry.slot = slot;
        entry.state = state;
    }
}

void CItemShopMenu::OnOpened()
{
    CLayoutControl* kemi = DialogFindItem(Layout(), "Kemi");
    if (kemi != nullptr && kemi->GetShape() != nullptr)
        m_picture.SetSlot(kemi->GetShape()->GetTextureIndex());
}

void CItemShopMenu::ShowIcon()
{
    CLayoutDialog* layout = Layout();
    // The picture stays hidden until it is bound, so a pending request shows no picture in mode 1.
    LayoutShow(DialogFindItem(layout, "Kemi"), m_detailMode == 1 && CursorEntry() >= 0 && m_picture.IsBound());
    LayoutShow(DialogFindItem(layout, "Facilities_Enhancing_R1"), m_detailMode == 0);
    LayoutShow(DialogFindItem(layout, "Facilities_Enhancing_R2"), m_detailMode == 0);
    LayoutShow(DialogFindItem(layout, "Facilities_Enhancing_R3"), m_detailMode == 1);
}

void CItemShopMenu::OnDetailsRefreshed()
{
    // Released before the new request, so one item's picture is not left showing for another. With
    // no entry under the cursor nothing is requested. Item 42 gives "i0042.gim".
    m_picture.Release();
    const int32_t entry = CursorEntry();
    if (entry >= 0) {
        char path[64];
        std::snprintf(path, sizeof(path), "game:/menu/TexBnd/item/i%04d.gim", static_cast<int>(m_entries[entry].item));
        m_picture.Request(path, -1, 0);
    }
    ShowIcon();
}

void CItemShopMenu::OnFrame()
{
    // Loading finishes some frames after the request, with no cursor move to refresh the view, so
    // ShowIcon has to run again from here.
    if (m_picture.IsPending() && !m_picture.IsBound()) {
        m_picture.Poll();
        ShowIcon();
    }
}

void CItemShopMenu::OnSquare()
{
    m_detailMode = 1 - m_detailMode;
    PlayMenuSeCursor();
    FillDetails();
}

bool CItemShopMenu::OnDecide(int32_t index)
{
    const Entry& entry = m_entries[index];
    if (entry.available == 0) {
        // Any state other than owned or no room falls through to the too-dear notice.
        const int32_t notice = entry.state == kOfferOwned    ? kOwnedNotice
                               : entry.state == kOfferNoRoom ? kNoRoomNotice
                                                             : kTooDearNotice;
        OpenRefusal(notice);
        return true;
    }
    return AskAbout(entry.id, kQuestion, true);
}

void CItemShopMenu::OnConfirm(int32_t index)
{
    // BuyOffer checks the state again and buys nothing when it is not 0.
    if (CShopOfferList* offers = Offers())
        if (BuyOffer(offers->GetOffer(m_entries[index].slot)))
            m_purchased = 1;
    // Runs after the purchase attempt, whether or not something was bought.
    if (CGameData* data = GetGameData())
        CheckMedalDecorations(data->GetMedalRecord());
    PlayMenuSeDecide();
}

void CItemShopMenu::OnClosed()
{
    if (m_purchased != 0)
        GetTalkWorld().TriggerVillageEvent(kEventId);
}
