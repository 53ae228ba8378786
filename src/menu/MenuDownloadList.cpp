/*
 * Runs a two-level plate list over the downloadable content catalogue: one page of categories,
 * then the paged items of the chosen category. m_itemMode selects the level; OnDecide goes down
 * through EnterCategory and Back returns through ShowCategoryPage. Catalogue data is looked up
 * afresh through the null-tolerant helpers, so a missing catalogue appears as zero categories and
 * items. Choices leave through UI values: a result of 1 with item and category, or 2 for leaving
 * the list. Some choices in category 1 first open a confirmation window, which later UpdateList
 * calls poll until it is answered.
 */
#include "menu/MenuDownloadList.h"

#include "gamedata/GameData.h"
#include "gamedata/records/DlcCatalog.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutManager.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuListText.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "resource/TextureManager.h"
#include "resource/TextureResource.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

constexpr const char* kPlateNames[] = {"Contents_00", "Contents_01", "Contents_02", "Contents_03",
                                       "Contents_04", "Contents_05", "Contents_06"};
constexpr int32_t kTitleText = 2500, kCategoryHint = 2511, kEmptyCategory = 9802;
// Indexed by plate, which equals the category index because the category level has a single page.
constexpr int32_t kCategoryDescriptions[CMenuDownloadList::kPlates] = {9800, 9801, 9804, 9805, 9806, 9807};
constexpr int32_t kCategoryKeyHelp = 3201, kItemKeyHelp = 3202;
constexpr int32_t kDialogSlot = 5, kAskKindA = 3106, kAskKindB = 3122, kYes = 100, kNo = 101;

CDlcCatalog* Catalog()
{
    CGameData* data = GetGameData();
    return data != nullptr ? &data->GetDlcCatalog() : nullptr;
}

CDlcCatalog::WorkingList* List()
{
    CDlcCatalog* catalog = Catalog();
    return catalog != nullptr ? catalog->GetList() : nullptr;
}

// Yields null for a missing list or an index out of range, so callers can pass an unchecked index
// and test the pointer.
const CDlcCatalog::Group* Category(int32_t index)
{
    const CDlcCatalog::WorkingList* list = List();
    if (list == nullptr || list->groups == nullptr || index < 0 || index >= list->groupCount)
        return nullptr;
    return &list->groups[index];
}

const CDlcCatalog::Item* ItemOf(int32_t category, int32_t item)
{
    const CDlcCatalog::Group* group = Category(category);
    if (group == nullptr || group->entries == nullptr || item < 0 || item >= group->entryCount)
        return nullptr;
    return &group->entries[item];
}

// A negative count is read as 0, as in ItemCount, so the results can serve as loop bounds and in
// comparisons.
int32_t CategoryCount()
{
    const CDlcCatalog::WorkingList* list = List();
    return list != nullptr && list->groups != nullptr ? std::max(0, list->groupCount) : 0;
}

// Slot 0 counts as not received and its flag is never read.
bool ReceivedSlot(int32_t slot)
{
    const CDlcCatalog* catalog = Catalog();
    return slot != 0 && catalog != nullptr && catalog->GetFlag(slot) != 0;
}

}  // namespace

// The confirmation may still be open when the list is destroyed, so it is closed here.
CMenuDownloadList::~CMenuDownloadList()
{
    if (m_confirmation.IsOpen())
        InfoWindowClose(m_confirmation);
}

bool CMenuDownloadList::GetItemName(char (&name)[32], int32_t row) const
{
    if (row < 0 || row >= static_cast<int32_t>(std::size(kPlateNames)))
        return false;
    std::snprintf(name, sizeof(name), "%s", kPlateNames[row]);
    return true;
}

// Ignores its arguments and takes the sizes from m_itemMode and m_category, so both must be set
// before the call.
void CMenuDownloadList::SetUpCursor(int32_t, int32_t)
{
    if (m_itemMode != 0) {
        CMenuPagedList::SetUpCursor(std::min(ItemCount(), kMaxItems), kPlates);
        return;
    }
    // Categories beyond the plates are cut off. The same number serves as count and page size,
    // which makes this level one page.
    const int32_t shown = std::min(CategoryCount(), kPlates);
    CMenuPagedList::SetUpCursor(shown, shown);
}

// The element starts hidden because the list opens on the categories; EnterCategory shows it.
void CMenuDownloadList::SetPageElement(CLayoutControl* element)
{
    m_pageElement = element;
    LayoutShow(element, false);
}

void CMenuDownloadList::KeyHelp(int32_t id)
{
    KeyHelpSetHelpText(m_keyHelp, id);
    KeyHelpSetKeyText(m_keyHelp, id);
}

void CMenuDownloadList::SetKeyHelpDialog(CLayoutDialog* dialog)
{
    m_keyHelp = dialog;
    KeyHelp(kCategoryKeyHelp);
}

// The index is not checked: plate must lie within kPlateNames.
CLayoutDialog* CMenuDownloadList::Plate(int32_t plate) { return DialogFindSubDialog(this, kPlateNames[plate]); }

// Sets the red paper and both text colours together. It overwrites the grey of a received item, so
// ShowItemColours has to run afterwards at item level.
void CMenuDownloadList::Highlight(int32_t plate, bool on)
{
    CLayoutDialog* dialog = Plate(plate);
    LayoutShow(DialogFindItem(dialog, "paper_red"), on);
    LayoutSetTextColor(DialogFindItem(dialog, "member_name"), on ? 1 : 0);
    LayoutSetTextColor(DialogFindItem(dialog, "member_Character"), on ? 1 : 0);
}

int32_t CMenuDownloadList::ItemCount() const
{
    const CDlcCatalog::Group* group = Category(m_category);
    return group != nullptr && group->entries != nullptr ? std::max(0, group->entryCount) : 0;
}

// How an item counts as received depends on its category: most map the id to a catalogue flag
// slot, category 1 compares it with the two current cats, and category 3 has its own test.
bool CMenuDownloadList::IsReceived(int32_t item) const
{
    const CDlcCatalog::Item* entry = ItemOf(m_category, item);
    const CDlcCatalog* catalog = Catalog();
    if (entry == nullptr || catalog == nullptr)
        return false;
    switch (m_category) {
    case 0:
        return ReceivedSlot(DlcQuestSlotById(entry->id));
    case 1:
        return entry->id == catalog->GetFirstKindCat() || entry->id == catalog->GetSecondKindCat();
    case 2:
        return ReceivedSlot(DlcContentIndex3000(entry->id));
    case 3:
        return DlcIsCategory3Received(entry->id);
    case 4:
        return ReceivedSlot(DlcContentIndex5000(entry->id));
    case 5:
        return ReceivedSlot(DlcContentIndex6000(entry->id));
    default:
        return false;
    }
}

void CMenuDownloadList::OnOpen()
{
    MenuSetTextOrEmpty(DialogFindItem(this, "Title_txt"), MenuGeneralText(kTitleText));
    ShowCategoryPage();
}

// Expects m_itemMode to be 0 already, since SetUpCursor, OnFocusMoved and OnPageShown all branch
// on it.
void CMenuDownloadList::ShowCategoryPage()
{
    SetUpCursor(0, 0);
    m_focused = 0;
    const int32_t categories = CategoryCount();
    for (int32_t plate = 0; plate < kPlates; ++plate) {
        CLayoutDialog* dialog = Plate(plate);
        Highlight(plate, plate == 0);
        const CDlcCatalog::Group* group = plate < categories ? Category(plate) : nullptr;
        if (group != nullptr) {
            LayoutSetVisible(dialog, true);
            MenuSetNumber(DialogFindItem(dialog, "member_name"), plate + 1);
            MenuSetTextOrEmpty(DialogFindItem(dialog, "member_Character"), group->name);
        } else {
            LayoutSetVisible(dialog, false);
        }
    }
    MenuSetTextOrEmpty(DialogFindItem(this, "txt"), MenuGeneralText(kCategoryHint));
    for (const char* name : {"Arrow_R", "Arrow_L", "select_number_set"})
        LayoutShow(DialogFindItem(this, name), false);
    LayoutShow(m_pageElement, false);
    KeyHelp(kCategoryKeyHelp);
    LayoutShow(DialogFindItem(m_keyHelp, "Loading_Thumbnail"), false);
    // Equal old and new entries switch plate 0 off and on again, which leaves it lit and fills in
    // its description. OnPageShown then resets m_page and publishes the values.
    OnFocusMoved(0, 0);
    OnPageShown(0, 0);
}

void CMenuDownloadList::EnterCategory(int32_t category)
{
    PlayMenuSeDecide();
    // Mode and category must be stored before SetUpCursor and ItemCount, which read them.
    m_itemMode = 1;
    m_category = category;
    SetUpCursor(0, 0);
    m_focused = 0;
    const int32_t items = ItemCount();
    for (int32_t plate = 0; plate < kPlates; ++plate) {
        CLayoutDialog* dialog = Plate(plate);
        LayoutSetVisible(dialog, true);
        Highlight(plate, plate == 0);
        const CDlcCatalog::Item* entry = plate < items ? ItemOf(m_category, plate) : nullptr;
        if (entry != nullptr) {
            MenuSetNumber(DialogFindItem(dialog, "member_name"), plate + 1);
            MenuSetTextOrEmpty(DialogFindItem(dialog, "member_Character"), entry->name);
        } else {
            // Plates without an item stay visible with placeholder texts, whereas the category
            // page hides its unused plates.
            MenuSetTextOrEmpty(DialogFindItem(dialog, "member_name"), GetCommonText5110());
            MenuSetTextOrEmpty(DialogFindItem(dialog, "member_Character"), GetCommonText5111());
        }
    }
    const CDlcCatalog::Group* group = Category(m_category);
    if (group != nullptr && group->name != nullptr)
        MenuSetTextOrEmpty(DialogFindItem(this, "txt"), group->name);
    LayoutShow(DialogFindItem(this, "select_number_set"), true);
    LayoutShow(m_pageElement, true);
    // Each category has its own key help, counted up from the first: category 0 uses 3202 and
    // category 3 uses 3205.
    KeyHelp(kItemKeyHelp + m_category);
    OnFocusMoved(0, 0);
    OnPageShown(0, 0);
}

// Received items are grey even under the cursor, where the red paper still marks the focus. A
// plate without an item gets the ordinary highlight, and an entry with id 0 keeps its present
// colours.
void CMenuDownloadList::ShowItemColours(int32_t plate, int32_t item)
{
    CLayoutDialog* dialog = Plate(plate);
    const CDlcCatalog::Item* entry = ItemOf(m_category, item);
    if (entry == nullptr || item >= ItemCount()) {
        Highlight(plate, plate == m_focused);
        return;
    }
    if (entry->id == 0)
        return;
    if (IsReceived(item)) {
        LayoutSetTextColorGrey(DialogFindItem(dialog, "member_name"));
        LayoutSetTextColorGrey(DialogFindItem(dialog, "member_Character"));
    } else {
        const int32_t colour = plate == m_focused ? 1 : 0;
        LayoutSetTextColor(DialogFindItem(dialog, "member_name"), colour);
        LayoutSetTextColor(DialogFindItem(dialog, "member_Character"), colour);
    }
}

void CMenuDownloadList::ShowItemDescription(int32_t item)
{
    CLayoutControl* text = DialogFindItem(m_description, "txt");
    const int32_t count = ItemCount();
    if (count == 0)
        MenuSetTextOrEmpty(text, MenuGeneralText(kEmptyCategory));
    else if (item >= 0 && item < count)
        MenuSetTextOrEmpty(text, ItemOf(m_category, item)->description);
    else
        MenuSetTextOrEmpty(text, "");
}

void CMenuDownloadList::FillPage(int32_t page)
{
    const int32_t count = ItemCount();
    for (int32_t plate = 0; plate < kPlates; ++plate) {
        CLayoutDialog* dialog = Plate(plate);
        // Absolute item index of the plate; if kPlates were 6, plate 2 of page 1 would show item
        // 8, numbered 9.
        const int32_t item = page * kPlates + plate;
        if (item >= count) {
            MenuSetTextOrEmpty(DialogFindItem(dialog, "member_name"), GetCommonText5110());
            MenuSetTextOrEmpty(DialogFindItem(dialog, "member_Character"), GetCommonText5111());
            const int32_t colour = plate == m_focused ? 1 : 0;
            LayoutSetTextColor(DialogFindItem(dialog, "member_name"), colour);
            LayoutSetTextColor(DialogFindItem(dialog, "member_Character"), colour);
            continue;
        }
        MenuSetNumber(DialogFindItem(dialog, "member_name"), item + 1);
        const CDlcCatalog::Item* entry = ItemOf(m_category, item);
        // An entry with id 0 gets its number but neither a name nor new colours.
        if (entry == nullptr || entry->id == 0)
            continue;
        MenuSetTextOrEmpty(DialogFindItem(dialog, "member_Character"), entry->name);
        ShowItemColours(plate, item);
    }
    ShowItemDescription(GetCursor());
}

// Also called by each UpdateList with the current page, so at item level names, grey marks and the
// description follow catalogue changes without a page flip.
void CMenuDownloadList::OnPageShown(int32_t page, int32_t)
{
    m_page = page;
    UiValueSet(kPageValue, page);
    UiValueSet(kCategoryValue, m_category);
    UiValueSet(kItemValue, GetCursor());
    if (m_itemMode != 0)
        FillPage(page);
}

void CMenuDownloadList::OnFocusMoved(int32_t entry, int32_t oldEntry)
{
    UiValueSet(kItemValue, entry);
    // A negative entry has no plate; its value is still published above, but nothing is redrawn.
    if (entry < 0 || oldEntry < 0)
        return;
    const int32_t plate = entry % kPlates, oldPlate = oldEntry % kPlates;
    m_focused = plate;
    // The old plate goes off before the new one goes on, so that a call with both equal ends lit.
    Highlight(oldPlate, false);
    Highlight(plate, true);
    if (m_itemMode == 0) {
        CLayoutControl* text = DialogFindItem(m_description, "txt");
        MenuSetTextOrEmpty(text, entry < CategoryCount() ? MenuGeneralText(kCategoryDescriptions[plate]) : "");
        return;
    }
    const int32_t count = ItemCount();
    // Highlight has just reset both text colours, so received items need their grey put back.
    if (oldEntry < count)
        ShowItemColours(oldPlate, oldEntry);
    if (entry < count)
        ShowItemColours(plate, entry);
    const CDlcCatalog::Item* item = ItemOf(m_category, entry);
    if (entry < count && item != nullptr && item->id == 0)
        return;
    ShowItemDescription(entry);
}

void CMenuDownloadList::Report(int32_t item)
{
    UiValueSet(kResultValue, 1);
    UiValueSet(kItemValue, item);
    UiValueSet(kCategoryValue, m_category);
}

// At category level the entry is the category to open. At item level it is reported at once,
// refused with a sound, or in category 1 possibly held back for confirmation.
void CMenuDownloadList::OnDecide(int32_t entry, int32_t)
{
    const int32_t categories = CategoryCount();
    if (List() == nullptr || categories == 0 || m_category >= categories)
        return;
    if (m_itemMode == 0) {
        if (entry >= 0 && entry < categories)
            EnterCategory(entry);
        return;
    }
    if (entry >= ItemCount()) {
        PlayMenuSe7();
        return;
    }
    switch (m_category) {
    case 3:
        Report(entry);
        return;
    case 1:
        break;
    default:
        // A received item changes the sound but is still reported.
        if (IsReceived(entry))
            PlayMenuSe7();
        else
            PlayMenuSeDecide();
        Report(entry);
        return;
    }
    const CDlcCatalog::Item* item = ItemOf(m_category, entry);
    const CDlcCatalog* catalog = Catalog();
    if (item == nullptr || catalog == nullptr)
        return;
    // Category 1 ids fall into two kinds, each with one current cat: 2000 to 2499 use the first,
    // 2500 and above the second. Lower ids are ignored.
    const bool kindA = item->id >= 2000 && item->id <= 2499;
    const bool kindB = item->id >= 2500;
    if (!kindA && !kindB)
        return;
    const int32_t current = kindA ? catalog->GetFirstKindCat() : catalog->GetSecondKindCat();
    // With no current cat the choice is reported directly, and choosing the same one again just
    // plays a sound. A different one needs consent: id 2100 while the first kind holds 2005 asks
    // with message 3106.
    if (current == 0) {
        PlayMenuSeDecide();
        Report(entry);
    } else if (current == item->id) {
        PlayMenuSe7();
    } else {
        InfoWindowOpen(m_confirmation, MenuMessage(kDialogSlot, kindA ? kAskKindA : kAskKindB),
                       MenuMessage(kDialogSlot, kYes), MenuMessage(kDialogSlot, kNo), 1);
        // While the window is open m_focused carries the item index, which UpdateList reports on
        // the first choice.
        m_focused = entry;
        PlayMenuSe1();
    }
}

// Returns 1 if the confirmation was open at the start of its handling, including the call that
// closes it, and 0 otherwise.
int32_t CMenuDownloadList::UpdateList(float)
{
    OnPageShown(m_page, m_page);
    const bool pages = GetPageCount() >= 2;
    CLayoutDialog* display = DialogFindSubDialog(this, "select_number_set");
    for (const char* name : {"arrow_L", "arrow_R", "L_key", "R_key"})
        LayoutShow(DialogFindItem(display, name), pages);
    if (!m_confirmation.IsOpen())
        return 0;
    // The window is updated with the window layer on and the message layer off. The two flags
    // record what had to be switched, so that the layers are afterwards put back as found; one
    // already in the needed state is left alone.
    const bool windowOff = !menupad::IsLayerSet(menupad::kWindowLayer);
    const bool messageOn = menupad::IsLayerSet(menupad::kMessageLayer);
    if (windowOff)
        menupad::EnableLayer(menupad::kWindowLayer);
    if (messageOn)
        menupad::DisableLayer(menupad::kMessageLayer);
    const int32_t answer = InfoWindowUpdate(m_confirmation);
    if (windowOff)
        menupad::DisableLayer(menupad::kWindowLayer);
    if (messageOn)
        menupad::EnableLayer(menupad::kMessageLayer);
    // Any other answer leaves the window open for the next call.
    if (answer == CInfoWindow::kFirstChoice) {
        InfoWindowClose(m_confirmation);
        PlayMenuSeDecide();
        Report(m_focused);
    } else if (answer == CInfoWindow::kSecondChoice || answer == CInfoWindow::kCancelled) {
        InfoWindowClose(m_confirmation);
        PlayMenuSeCancel();
    }
    return 1;
}

void CMenuDownloadList::Back()
{
    if (m_itemMode != 0) {
        // This runs while the item level is still active, so FillPage repaints page 0; the mode
        // must then be cleared before ShowCategoryPage.
        OnPageShown(0, m_page);
        PlayMenuSeCancel();
        m_itemMode = 0;
        ShowCategoryPage();
        return;
    }
    PlayMenuSeCancel();
    UiValueSet(kResultValue, 2);
}

// Binds the picture of the item under the cursor to the background and returns its texture name,
// or null when there is none to show. The name lives in a member buffer that a later call
// overwrites.
const char* CMenuDownloadList::UpdateThumbnail(CLayoutDialog* layout)
{
    if (m_itemMode == 0 || layout == nullptr) {
        m_shownImage = -1;
        return nullptr;
    }
    const CDlcCatalog::WorkingList* list = List();
    if (list == nullptr)
        return nullptr;
    CLayoutControl* background = DialogFindItem(layout, "BG");
    CLayoutControl* loading = DialogFindItem(layout, "Loading_Thumbnail");
    const int32_t cursor = GetCursor();
    // The cursor can rest on an empty plate, which shows neither picture nor loading sign.
    if (cursor >= ItemCount()) {
        LayoutShow(background, false);
        LayoutShow(loading, false);
        return nullptr;
    }
    const CDlcCatalog::Item* item = ItemOf(m_category, cursor);
    const int32_t image = item != nullptr ? item->image : -1;
    if (image < 0 || image >= CDlcCatalog::kImageSlotCount) {
        LayoutShow(loading, true);
        return nullptr;
    }
    // No image data is present yet. Forgetting the shown image makes the picture get bound again
    // once its size is positive.
    if (list->images[image].size <= 0) {
        m_shownImage = -1;
        LayoutShow(loading, true);
        return nullptr;
    }
    // Image 7 becomes DLC_IMAGE_0007. The name is returned even while no texture is found under
    // it.
    std::snprintf(m_thumbnailName, sizeof(m_thumbnailName), "DLC_IMAGE_%04d", static_cast<int>(image));
    LayoutShow(loading, false);
    CTextureResource* texture = g_textureManager != nullptr
                                    ? dynamic_cast<CTextureResource*>(g_textureManager->Find(m_thumbnailName))
                                    : nullptr;
    // The texture is bound once per change of image. m_shownImage is set only after binding, so a
    // texture not yet found is tried again on the next call.
    if (texture != nullptr && image != m_shownImage && g_menuManager != nullptr && background != nullptr &&
        background->GetShape() != nullptr) {
        g_menuManager->SetSetTexture("Title", background->GetShape()->GetTextureIndex(), texture, nullptr);
        m_shownImage = image;
        LayoutShow(background, true);
    }
    return m_thumbnailName;
}
