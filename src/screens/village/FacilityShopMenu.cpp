/*
 * Supplies the shared enhancing screen with the facility upgrades on offer and carries out the
 * purchase. BuildList copies the current offer into entries, OnDecide opens the question for one
 * of them, and OnConfirm buys it by its table index and rebuilds everything shown. The village's
 * shop record decides both what is offered and what is affordable.
 */
#include "screens/village/FacilityShopMenu.h"

#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/items/ItemStorage.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "village/FacilityShop.h"

#include <algorithm>

namespace {

constexpr int32_t kQuestion = 6007, kRankLabel = 8203;

// Null without game data or a current village; the list is then empty and a confirm buys nothing.
CFacilityShopRecord* Record()
{
    CGameData* data = GetGameData();
    CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    return village != nullptr ? &village->GetFacilityShopRecord() : nullptr;
}

}  // namespace

CEnhancingMenu::Look CFacilityShopMenu::GetLook() const
{
    Look look{};
    look.title = 3500;
    look.panelTitle = 8204;
    look.label1 = 8200;
    look.label2 = 8201;
    look.unit = 8202;
    look.keyHelp = 4100;
    look.pageSize = 6;
    look.rankMode = 1;
    look.pageDialogShown = 1;
    look.retriesOpen = 1;
    look.recolourRowsOnFlip = 1;
    look.refillListOnMove = 1;
    return look;
}

void CFacilityShopMenu::BuildList()
{
    m_count = 0;
    CFacilityShopRecord* record = Record();
    if (record == nullptr)
        return;
    const int32_t rows = GetFacilityShopRowCount();
    // The capacity applies before sorting, so the entries kept are the first 16 offered in table
    // order.
    for (int32_t i = 0; i < rows && m_count < kCapacity; ++i) {
        const CFacilityShopRow row = GetFacilityShopRowAt(i);
        if (!row.IsValid() || !CanBuyFacilityUpgrade(*record, row))
            continue;
        Entry& entry = m_entries[m_count++];
        entry.rowId = row.GetId();
        entry.name = row.GetName();
        entry.description = row.GetText4();
        entry.rank = row.GetText28();
        entry.price = row.GetValue8();
        entry.affordable = CanAffordFacilityUpgrade(*record, row) ? 1 : 0;
        entry.greyed = entry.affordable != 0 ? 0 : 1;
        entry.rowIndex = i;
        entry.sortKey = row.GetRow().U8(kSortKeyOffset);
    }
    // Stable, so equal keys keep their table order: keys 3, 1, 3 become 1, then the first 3, then
    // the second.
    std::stable_sort(m_entries, m_entries + m_count,
                     [](const Entry& a, const Entry& b) { return a.sortKey < b.sortKey; });
}

void CFacilityShopMenu::OnOpened()
{
    for (int32_t i = 0; i < kEnhancingRows; ++i)
        LayoutSetMessage(DialogFindItem(EnhancingFindRow(i), "Rank"), 0, kRankLabel);
}

bool CFacilityShopMenu::OnDecide(int32_t index)
{
    const Entry& entry = m_entries[index];
    // False tells the caller that no question was opened.
    if (entry.affordable == 0)
        return false;
    return AskAbout(entry.rowId, kQuestion, false);
}

void CFacilityShopMenu::OnConfirm(int32_t index)
{
    // The purchase checks the offer again and buys nothing when it lapsed.
    if (CFacilityShopRecord* record = Record())
        BuyFacilityUpgrade(*record, GetFacilityShopRowAt(m_entries[index].rowIndex));
    InfoWindowClose(m_window);
    // A purchase can change the offer and what the player can afford, so the list is built anew.
    // The cursor index is saved first because Init sets the cursor up for the new count.
    const int32_t cursor = m_cursor.GetIndex();
    BuildList();
    m_cursor.Init(m_count, GetLook().pageSize, m_count, false, false);
    m_cursor.SetIndex(cursor);
    ColourRows();
    FillList();
    FillDetails();
    PlayMenuSe15();
}
