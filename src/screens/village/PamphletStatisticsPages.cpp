/*
 * Prints four booklet pages from one village card; each Fill gives up when the card or the page's
 * dialog is missing. The two facility pages run through tables that tie each plate to byte offsets
 * in the card, and they share ColumnPlate and FoldColumns for their two-column dialog. Menu bits
 * looked up by card index decide what is hidden or moved. The number of existing culture-shock
 * entries is the one figure counted from the param tables instead of being read from the card.
 */
#include "screens/village/PamphletStatisticsPages.h"

#include "gamedata/records/CultureShockRecord.h"
#include "gamedata/records/VillageCard.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuListText.h"
#include "menu/UiSystem.h"
#include "resource/ParamFile.h"
#include "resource/ParamManager.h"
#include "resource/ParamRowView.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int32_t kNameSuffix = 5057, kNoJobCounts = 7557;
constexpr int32_t kLockedTitle = 7556, kLockedValue = 7546, kOverMaximum = 7544;
constexpr int32_t kShockEntryCap = 512, kShockIdLimit = 10000;
constexpr int32_t kTotalCap = 999999;
// The job columns of plates "paper1" to "paper10".
constexpr int32_t kJobColumns[10] = {0, 1, 2, 3, 4, 5, 9, 7, 8, 6};

// The offset is a byte position in the card. A level of 0 shows the plate as locked, and one above
// the maximum prints a message in place of the number.
struct LevelPlate
{
    int32_t title;
    uint32_t offset;
    int32_t maximum;
};
// Here total is the position of an int32 in the card and gate that of a level byte. The gates are
// bytes the level plates read too, so a facility locked on that page is also locked on this one.
struct TotalPlate
{
    int32_t title;
    uint32_t total;
    uint32_t gate;
};

// Left column plates 1..8, right column 1..5; the third is the growth rank.
constexpr LevelPlate kLevelPlates[13] = {
    {7535, 75, 1}, {7536, 76, 2},  {7537, 77, 4},  {7538, 78, 4},  {7540, 80, 4},  {7539, 79, 4},  {7541, 81, 4},
    {7542, 82, 4}, {7550, 643, 5}, {7552, 645, 5}, {7551, 644, 5}, {7553, 646, 5}, {7554, 647, 5},
};
// The order is the plate order: the first five rows fill the left column, the last five the right
// one.
constexpr TotalPlate kTotalPlates[10] = {
    {7538, 84, 78},   {7540, 92, 80},   {7539, 88, 79},   {7541, 96, 81},   {7542, 100, 82},
    {7550, 648, 643}, {7552, 656, 645}, {7551, 652, 644}, {7553, 660, 646}, {7554, 664, 647},
};

CLayoutDialog* PageDialog(CLayoutDialog* layout, const char* item) { return DialogFindSubDialog(layout, item); }

// Plate n (from 1) of a column of "page_2_Dialog".
CLayoutDialog* ColumnPlate(CLayoutDialog* page, bool right, int32_t n)
{
    char name[32];
    std::snprintf(name, sizeof(name), "page_2_plate%d", static_cast<int>(n));
    return DialogFindSubDialog(DialogFindSubDialog(page, right ? "page_2_right" : "page_2_left1"), name);
}

// Without the story cleared the right column goes and the left one takes
// the marker's place, keeping its width.
void FoldColumns(CLayoutDialog* page, int32_t cardIndex)
{
    if (TestVillageMenuBit0(cardIndex) != 0)
        return;
    LayoutSetVisible(DialogFindSubDialog(page, "page_2_right"), false);
    CLayoutControl* left = DialogFindItem(page, "page_2_left1");
    CLayoutControl* marker = DialogFindItem(page, "page_2_left2");
    if (left == nullptr || marker == nullptr)
        return;
    // Only the horizontal edges change: a column from 40 to 340 with the marker starting at 120
    // ends up from 120 to 420, at its old height on the page.
    float rect[4], to[4];
    left->GetRect(rect);
    marker->GetRect(to);
    const float width = rect[2] - rect[0];
    rect[0] = to[0];
    rect[2] = to[0] + width;
    left->SetRect(rect);
}

}  // namespace

int32_t CPamphletProfilePage::CountCultureShockEntries()
{
    CParamManager* params = GetParamManager();
    if (params == nullptr)
        return 0;
    int32_t count = 0;
    for (int32_t table = 0; table < CCultureShockRecord::kTableCount; ++table) {
        const CParamFile* file = params->GetTable(CCultureShockRecord::kFirstTableKey + table);
        const int32_t rows = file != nullptr ? file->GetRowCount() : 0;
        // No id under the limit equals this start value, so a table's first row is not taken for a
        // repeat. It starts anew for each table, so one id found in two tables counts twice.
        uint32_t previous = 0xFFFFFFFFu;
        for (int32_t index = 0; index < rows; ++index) {
            const uint32_t id = file->GetRowId(index);
            // A repeated id counts once (the tables keep their ids in order,
            // so a repeat follows the row it repeats).
            const bool repeated = id == previous;
            // Updated before the filters below, so the repeat of a row that was skipped for its
            // negative order is skipped as well.
            previous = id;
            if (repeated || id >= static_cast<uint32_t>(kShockIdLimit))
                continue;
            const CParamRowView row = file->GetRowViewByIndex(index);
            if (!row || row.S32(16) < 0)
                continue;
            // The cap covers all tables together; reading stops at the 512th entry.
            if (++count >= kShockEntryCap)
                return count;
        }
    }
    return count;
}

void CPamphletProfilePage::Fill(const CVillageCard* card)
{
    CLayoutDialog* page = PageDialog(GetLayout(), "page_1_Dialog");
    if (card == nullptr || page == nullptr)
        return;
    // Hides the whole block; its three figures at the end of Fill are written in either case.
    if (TestVillageMenuBit2(GetCardIndex()) == 0)
        LayoutShow(DialogFindItem(page, "page_1_plus"), false);
    char village[CVillageCard::kNameSize];
    card->CopyVillageName(village);
    // The suffix can be null, which must not reach "%s"; the village name then stands alone.
    const char* suffix = MenuMessage(0, kNameSuffix);
    if (page != nullptr)
        page->SetTextF("txt_1", "%s%s", village, suffix != nullptr ? suffix : "");
    char player[CVillageCard::kNameSize];
    card->CopyPlayerName(player);
    LayoutSetText(DialogFindItem(page, "txt_2"), player);
    MenuSetTextOrEmpty(DialogFindItem(page, "txt_3"), card->GetTrendName());
    MenuSetNumber(DialogFindItem(page, "txt_4"), card->GetExperienceSum());
    MenuSetNumber(DialogFindItem(page, "1num_2"), card->GetCostumes());
    MenuSetNumber(DialogFindItem(page, "2num_1"), card->GetShownCostumeTarget());
    // A negative model variant puts a message in place of the card's count, as on the job page.
    if (card->GetModelVariant() < 0)
        LayoutSetMessage(DialogFindItem(page, "1num_4"), 0, kNoJobCounts);
    else
        MenuSetNumber(DialogFindItem(page, "1num_4"), card->GetCultureShocks());
    // Counted from the loaded tables, so the figure does not depend on which card is shown.
    MenuSetNumber(DialogFindItem(page, "1num_3"), CountCultureShockEntries());
    MenuSetNumber(DialogFindItem(page, "1num_1"), card->GetExpeditionsCleared());
    MenuSetNumber(DialogFindItem(page, "1num_01"), card->GetShownExpeditionTarget());
    MenuSetNumber(DialogFindItem(page, "3num_1"), card->GetCountedCats());
    MenuSetNumber(DialogFindItem(page, "3num_2"), card->GetShownCollectionTarget());
    MenuSetNumber(DialogFindItem(page, "3num_3"), card->GetLevel9Cats());
    CLayoutDialog* plus = DialogFindSubDialog(page, "page_1_plus");
    MenuSetNumber(DialogFindItem(plus, "3num_4"), card->GetMasters());
    MenuSetNumber(DialogFindItem(plus, "3num_6"), card->GetCertified());
    MenuSetNumber(DialogFindItem(plus, "3num_5"), card->GetCollectedKinds());
}

// The bands are 1 to 4 for rank 1, 5 to 8 for rank 2, 9 and 10 for rank 3, 11 for rank 4, and 12
// or more for rank 5. Rank 5 is above the plate's maximum of 4, so Fill then prints the
// over-maximum message.
int32_t CPamphletFacilityPage::GrowthRank(int32_t level)
{
    if (level <= 0)
        return 0;
    if (level <= 4)
        return 1;
    if (level <= 8)
        return 2;
    if (level <= 10)
        return 3;
    return level == 11 ? 4 : 5;
}

void CPamphletFacilityPage::Fill(const CVillageCard* card)
{
    CLayoutDialog* page = PageDialog(GetLayout(), "page_2_Dialog");
    if (card == nullptr || page == nullptr)
        return;
    const auto bytes = card->Bytes();
    for (int32_t i = 0; i < 13; ++i) {
        const LevelPlate& p = kLevelPlates[i];
        // Row 8 starts the right column: i = 8 gives plate 8 - 7 = 1, and i = 12 gives plate 5.
        CLayoutDialog* plate = ColumnPlate(page, i >= 8, i >= 8 ? i - 7 : i + 1);
        CLayoutControl* title = DialogFindItem(plate, "title_txt_1");
        CLayoutControl* value = DialogFindItem(plate, "txt_1");
        // Only byte 77 is turned into a rank first; the other bytes are compared with zero and the
        // maximum as they stand.
        const int32_t level = p.offset == 77 ? GrowthRank(bytes[77]) : bytes[p.offset];
        if (level == 0) {
            LayoutSetMessage(title, 0, kLockedTitle);
            LayoutSetMessage(value, 0, kLockedValue);
            continue;
        }
        LayoutSetMessage(title, 0, p.title);
        // The maximum itself still prints as a number: with a maximum of 4, level 4 prints 4 and
        // level 5 prints the message.
        if (level > p.maximum)
            LayoutSetMessage(value, 0, kOverMaximum);
        else
            MenuSetNumber(value, level);
    }
    // Runs whether or not plates are locked; when it hides the right column, the plates filled
    // there simply stay unseen.
    FoldColumns(page, GetCardIndex());
}

void CPamphletFacilityStockPage::Fill(const CVillageCard* card)
{
    CLayoutDialog* page = PageDialog(GetLayout(), "page_2_Dialog");
    if (card == nullptr || page == nullptr)
        return;
    const auto bytes = card->Bytes();
    for (int32_t i = 0; i < 10; ++i) {
        const TotalPlate& p = kTotalPlates[i];
        // i = 7 gives the right column and plate 7 % 5 + 1 = 3.
        CLayoutDialog* plate = ColumnPlate(page, i >= 5, i % 5 + 1);
        CLayoutControl* title = DialogFindItem(plate, "title_txt_1");
        CLayoutControl* value = DialogFindItem(plate, "txt_1");
        // The gate decides the lock, not the total: an open facility with a total of 0 prints 0.
        if (bytes[p.gate] == 0) {
            LayoutSetMessage(title, 0, kLockedTitle);
            LayoutSetMessage(value, 0, kLockedValue);
            continue;
        }
        LayoutSetMessage(title, 0, p.title);
        // Limits the top end only: 1,200,000 prints as 999999.
        MenuSetNumber(value, std::min(card->S32(p.total), kTotalCap));
    }
    FoldColumns(page, GetCardIndex());
}

void CPamphletJobPage::Fill(const CVillageCard* card)
{
    CLayoutDialog* page = PageDialog(GetLayout(), "page_2_Dialog");
    if (card == nullptr || page == nullptr)
        return;
    const bool withMasters = TestVillageMenuBit2(GetCardIndex()) != 0;
    char name[32];
    if (!withMasters) {
        for (int32_t n = 1; n <= 10; ++n) {
            // The two name patterns pad differently: for n = 3 they give "G_mark_3" and
            // "sort_icon03_G".
            std::snprintf(name, sizeof(name), "G_mark_%d", static_cast<int>(n));
            LayoutShow(DialogFindItem(page, name), false);
            std::snprintf(name, sizeof(name), "sort_icon%02d_G", static_cast<int>(n));
            LayoutShow(DialogFindItem(page, name), false);
        }
    }
    const bool noCounts = card->GetModelVariant() < 0;
    for (int32_t n = 1; n <= 10; ++n) {
        std::snprintf(name, sizeof(name), "paper%d", static_cast<int>(n));
        CLayoutDialog* plate = DialogFindSubDialog(page, name);
        CLayoutControl* first = DialogFindItem(plate, "num_txt_1");
        CLayoutControl* second = DialogFindItem(plate, "num_txt_2");
        if (!withMasters) {
            LayoutShow(second, false);
            if (first != nullptr) {
                float rect[4];
                first->GetRect(rect);
                // Both side edges land 48 to the right of the old left edge: from 100, both become
                // 148. The shift starts from the current rectangle, so a second Fill on the same
                // layout would add another 48.
                rect[0] += 48;
                rect[2] = rect[0];
                first->SetRect(rect);
            }
        }
        // Plates and card columns part ways from the seventh on: "paper7" shows column 9 and
        // "paper10" column 6. Both figures of a plate use the same column.
        const int32_t column = kJobColumns[n - 1];
        if (noCounts)
            LayoutSetMessage(first, 0, kNoJobCounts);
        else
            MenuSetNumber(first, card->GetSlotResidents(column));
        // Written in every case: a negative model variant replaces the resident figures only, and
        // without masters this control is already hidden.
        MenuSetNumber(second, card->GetSlotMasters(column));
    }
    // Column 10 has no plate of its own, so its residents go to this separate control.
    CLayoutControl* rest = DialogFindItem(page, "num_txt_3");
    if (noCounts)
        LayoutSetMessage(rest, 0, kNoJobCounts);
    else
        MenuSetNumber(rest, card->GetSlotResidents(10));
}
