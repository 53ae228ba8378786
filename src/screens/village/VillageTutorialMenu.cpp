/*
 * Shows a tree of tutorials, read from one parameter table, as a paged list of plates. Build
 * collects and sorts the rows under one folder key, FillRows writes the current cursor page to the
 * plates, and Colour marks the selected plate; they run in that order because each relies on the
 * entries or cursor set before it. StepRun moves through the tree by calling Build with a child's
 * or parent's key, and starts a tutorial through UI values and a flag. While that flag is up, the
 * list hides and takes no input.
 */
#include "screens/village/VillageTutorialMenu.h"

#include "gamedata/GameData.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutMenuDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuListText.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "resource/MessageBank.h"
#include "resource/ParamManager.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t kTableKey = 84, kTitleSlot = 18;
constexpr int32_t kTutorialFlag = 6, kTutorialIdValue = 29, kFromListValue = 30;
constexpr int32_t kHelp = 4700;
constexpr uint32_t kTriangle = 0x40;
constexpr float kTitleCell = 16, kTitleInset = 6;

// One table row, linked to its folder by parent. A key of 0 or more makes the row a folder that
// other rows name as their parent; a negative key makes it a tutorial. The defaults of -1 mean
// none, so a row that could not be read belongs to no folder with a valid key.
struct KickRow
{
    int32_t pageTitle = -1;
    int32_t parent = -1;
    int32_t key = -1;
    int32_t tutorial = -1;
    int32_t title = -1;
    int32_t sort = 0;
};

// Gives 0 without a parameter manager, so the loops over the table do nothing and the list comes
// up empty.
int32_t RowCount()
{
    const CParamManager* params = GetParamManager();
    return params != nullptr ? params->GetRowCount(kTableKey) : 0;
}

KickRow RowAt(int32_t index)
{
    KickRow row;
    const CParamManager* params = GetParamManager();
    const CParamRowView view = params != nullptr ? params->GetRowViewByIndex(kTableKey, index) : CParamRowView{};
    if (!view)
        return row;
    row.pageTitle = view.S32(4);
    row.parent = view.S32(8);
    row.key = view.S32(12);
    row.tutorial = view.S32(16);
    row.title = view.S32(20);
    row.sort = view.S32(24);
    return row;
}

bool IsRead(int32_t tutorial)
{
    const CGameData* data = GetGameData();
    return data != nullptr && data->GetTutorialReadList().Contains(tutorial);
}

// Every tutorial below the folder read; what lies past the depth limit
// counts as unread.
bool IsFolderRead(int32_t key, int32_t depth)
{
    // Build starts at depth 1 and each nested folder adds one. The limit also ends the recursion
    // if folders in the table were to contain each other.
    if (depth >= CVillageTutorialMenu::kMaxDepth)
        return false;
    const int32_t rows = RowCount();
    for (int32_t i = 0; i < rows; ++i) {
        const KickRow row = RowAt(i);
        if (row.parent != key)
            continue;
        // One unread tutorial at any level is enough to make the whole folder unread, and the scan
        // stops there.
        if (row.key < 0 ? !IsRead(row.tutorial) : !IsFolderRead(row.key, depth + 1))
            return false;
    }
    // A folder without rows gets here too and counts as read.
    return true;
}

// Null for a negative id or without a message bank; callers have to handle that.
const char* Title(int32_t id)
{
    const CMessageBank* bank = GetMessageBank();
    return bank != nullptr && id >= 0 ? bank->GetMessage(kTitleSlot, id) : nullptr;
}

CLayoutDialog* Panel() { return LayoutFindSubDialog(CVillageTutorialMenu::kLayoutName, "tutorial_village_L"); }

// Plate numbers start at 1, and the pattern must contain a single %d for them.
CLayoutDialog* Plate(const char* pattern, int32_t plate)
{
    char name[48];
    std::snprintf(name, sizeof name, pattern, plate);
    return DialogFindSubDialog(Panel(), name);
}

void FlashArrow(const char* name)
{
    CLayoutDialog* numbers = DialogFindSubDialog(Panel(), "select_number_set");
    if (CLayoutDialog* arrow = DialogFindSubDialog(numbers, name))
        arrow->DispatchCommand(CLayoutMenuDialog::kPlayPrimary, -1, 0);
}

}  // namespace

const CVillageTutorialMenu::StepFn CVillageTutorialMenu::kSteps[2] = {&CVillageTutorialMenu::StepRun,
                                                                      &CVillageTutorialMenu::StepClose};
const CVillageTutorialMenu::DrawFn CVillageTutorialMenu::kDraws[1] = {nullptr};

CVillageTutorialMenu::CVillageTutorialMenu() : CStepSequence(127, kSteps, kDraws)
{
    PlayMenuSe1();
    if (g_menuManager != nullptr) {
        g_menuManager->SelectSet("Village");
        g_menuManager->OpenLayout(kLayoutName, kLayoutName, 0);
    }
    const int32_t root = UiValueGet(kRootValue);
    // A stored value of 0 selects the default root. m_rootKey then stays fixed and marks the
    // folder where cancel leaves the screen instead of going up.
    m_rootKey = root != 0 ? root : kDefaultRoot;
    for (int32_t plate = 1; plate <= kPlates; ++plate) {
        CLayoutDialog* text = Plate("txt_plate_%d", plate);
        LayoutShow(DialogFindItem(text, "paper_red"), false);
        LayoutSetText(DialogFindItem(text, "Item_name"), GetCommonText5111());
        CLayoutDialog* mark = Plate("tutorial_village_mark_%d", plate);
        LayoutShow(DialogFindItem(mark, "New_mark_1"), false);
        LayoutShow(DialogFindItem(mark, "arrow_red"), false);
    }
    Build(m_rootKey);
    FillRows();
    Colour();
    CLayoutDialog* layout = g_menuManager != nullptr ? g_menuManager->FindLayout(kLayoutName) : nullptr;
    KeyHelpSetHelpText(layout, kHelp);
    KeyHelpSetKeyText(layout, kHelp);
}

// Clears the flag as StepClose does, so it also drops when the task is destroyed before reaching
// that step.
CVillageTutorialMenu::~CVillageTutorialMenu()
{
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayoutName, 1, true);
    UiFlagSet(kFlag, 0);
    PlayMenuSe2();
}

// Replaces the entry list and sets m_currentKey. The cursor is initialised anew for the new count,
// so a caller that wants a certain position must call SetIndex afterwards, and then FillRows and
// Colour to update the plates.
void CVillageTutorialMenu::Build(int32_t key)
{
    m_count = 0;
    m_currentKey = key;
    int32_t pageTitle = -1;
    const int32_t rows = RowCount();
    for (int32_t i = 0; i < rows; ++i) {
        const KickRow row = RowAt(i);
        // Rows beyond kMaxEntries are dropped, but the scan goes on, since the folder's own row
        // with its title may come later in the table.
        if (row.parent == key && m_count < kMaxEntries) {
            Entry& entry = m_entries[m_count++];
            entry.title = Title(row.title);
            entry.key = row.key;
            entry.sort = row.sort;
            entry.tutorial = row.tutorial;
            entry.seen = (row.key < 0 ? IsRead(row.tutorial) : IsFolderRead(row.key, 1)) ? 1 : 0;
            if (row.pageTitle >= 0)
                pageTitle = row.pageTitle;
        }
        // The page title comes from the folder's own row or from a child's pageTitle, and
        // whichever stands later in the table wins. A root folder with no row of its own can get
        // its title only from its children.
        if (row.key == key)
            pageTitle = row.title;
    }
    // An empty folder leaves the cursor and the title paper untouched. The tests against m_count
    // then keep every plate blank and decide without effect, while cancel still works from the new
    // m_currentKey.
    if (m_count == 0)
        return;
    // Insertion keeps rows of equal sort value in table order.
    for (int32_t i = 1; i < m_count; ++i) {
        const Entry moving = m_entries[i];
        int32_t j = i;
        while (j > 0 && moving.sort < m_entries[j - 1].sort) {
            m_entries[j] = m_entries[j - 1];
            --j;
        }
        m_entries[j] = moving;
    }
    m_cursor.Init(m_count, kPlates, m_count, false, false);

    CLayoutDialog* panel = Panel();
    const char* title = Title(pageTitle);
    LayoutSetText(DialogFindItem(panel, "title_txt"), title);
    CLayoutControl* left = DialogFindItem(panel, "title_paper_L");
    CLayoutControl* centre = DialogFindItem(panel, "title_paper_C");
    CLayoutControl* right = DialogFindItem(panel, "title_paper_R");
    if (left != nullptr && centre != nullptr && right != nullptr) {
        float l[4], r[4], c[4];
        left->GetRect(l);
        right->GetRect(r);
        // The length is in bytes, and two bytes count as one cell 16 wide. A title of 12 bytes
        // gives 6 * 16 - 6 = 90, so the right end piece starts 90 past the left piece, and the
        // centre piece is stretched to fill the gap. An odd byte is dropped by the integer
        // division.
        const float length = title != nullptr ? static_cast<float>(std::strlen(title)) : 0.0f;
        const float width = r[2] - r[0];
        r[0] = l[2] + static_cast<float>(static_cast<int32_t>(length) / 2) * kTitleCell - kTitleInset;
        r[2] = r[0] + width;
        right->SetRect(r);
        centre->GetRect(c);
        c[0] = l[2];
        c[2] = r[0];
        centre->SetRect(c);
    }
}

void CVillageTutorialMenu::FillRows()
{
    CLayoutDialog* numbers = DialogFindSubDialog(Panel(), "select_number_set");
    MenuSetNumber(DialogFindItem(numbers, "num_01"), m_cursor.GetPage() + 1);
    MenuSetNumber(DialogFindItem(numbers, "num_02"), m_cursor.GetPageCount());
    const bool pages = m_cursor.GetPageCount() > 1;
    for (const char* name : {"arrow_L", "arrow_R", "L_key", "R_key"})
        LayoutShow(DialogFindItem(numbers, name), pages);

    const int32_t top = m_cursor.GetPageTop();
    for (int32_t plate = 1; plate <= kPlates; ++plate) {
        // Plates count from 1 and entries from 0: with a page top of 8, plate 3 shows entry 10.
        // Past the last entry the pointer is null, and the plate gets the common text and no
        // marks.
        const int32_t index = top + plate - 1;
        const Entry* entry = index < m_count ? &m_entries[index] : nullptr;
        LayoutSetText(DialogFindItem(Plate("txt_plate_%d", plate), "Item_name"),
                      entry != nullptr && entry->title != nullptr ? entry->title : GetCommonText5111());
        CLayoutDialog* mark = Plate("tutorial_village_mark_%d", plate);
        LayoutShow(DialogFindItem(mark, "New_mark_1"), entry != nullptr && entry->title != nullptr && entry->seen == 0);
        // The arrow marks folders. The new mark above works for both kinds, because a folder's
        // seen value covers everything below it.
        LayoutShow(DialogFindItem(mark, "arrow_red"), entry != nullptr && entry->key >= 0);
    }
}

// Uses the cursor's position within the page, from 0, so it marks a plate and not an entry;
// position 0 is plate 1.
void CVillageTutorialMenu::Colour()
{
    const int32_t cursor = m_cursor.GetIndexInPage();
    for (int32_t plate = 1; plate <= kPlates; ++plate) {
        CLayoutDialog* text = Plate("txt_plate_%d", plate);
        LayoutShow(DialogFindItem(text, "paper_red"), plate - 1 == cursor);
        LayoutSetTextColor(DialogFindItem(text, "Item_name"), plate - 1 == cursor ? 1 : 0);
    }
}

void CVillageTutorialMenu::StepRun(float)
{
    CLayoutDialog* layout = g_menuManager != nullptr ? g_menuManager->FindLayout(kLayoutName) : nullptr;
    // Returns before any input is read, so the cursor stays where it was and the same page is
    // visible again once the flag drops.
    if (UiFlagGet(kTutorialFlag) != 0) {
        LayoutSetVisible(layout, false);
        return;
    }
    LayoutSetVisible(layout, true);
    // Cleared on every frame the list is active. The value 1 set below survives while the tutorial
    // is open, because the return above skips this line.
    UiValueSet(kFromListValue, 0);

    CCursorMoveResult moved;
    m_cursor.Update(moved);
    // A move within the page changes only the highlight; a page flip brings other entries to the
    // plates and needs FillRows as well.
    if (moved.moved) {
        Colour();
    } else if (moved.pageFlip != 0) {
        FlashArrow(moved.pageFlip == 1 ? "arrow_L" : "arrow_R");
        FillRows();
        Colour();
    }

    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    const int32_t index = m_cursor.GetIndex();
    if (menupad::Has(pressed, menupad::kDecide) && index >= 0 && index < m_count) {
        const Entry entry = m_entries[index];
        // A negative key means a tutorial. If its id is negative too there is nothing to open, so
        // only a sound plays.
        if (entry.key < 0) {
            if (entry.tutorial < 0) {
                PlayMenuSe7();
                return;
            }
            // The id and the origin are written before the flag, so both are in place once flag 6
            // is up.
            UiValueSet(kTutorialIdValue, entry.tutorial);
            UiValueSet(kFromListValue, 1);
            UiFlagSet(kTutorialFlag, 1);
            // Opening a tutorial again must not take another place.
            CGameData* data = GetGameData();
            if (data != nullptr && !data->GetTutorialReadList().Contains(entry.tutorial))
                data->GetTutorialReadList().Add(entry.tutorial);
            // Runs after the tutorial was added to the read list, so its new mark is gone when the
            // list reappears. The same key gives the same order, so the old index still points at
            // this entry.
            Build(m_currentKey);
            m_cursor.SetIndex(index);
            FillRows();
            Colour();
        } else {
            Build(entry.key);
            FillRows();
            Colour();
            PlayMenuSeDecide();
        }
        return;
    }

    const uint32_t held = pressed | menupad::GetRepeat(menupad::kWindowLayer);
    // Cancel is ignored while the triangle button is also pressed or repeating.
    if (!menupad::Has(pressed, menupad::kCancel) || menupad::Has(held, kTriangle))
        return;
    if (m_currentKey == m_rootKey) {
        NextStep();
        return;
    }
    // Going up means finding the row that defines the current folder and building the page of its
    // parent. If no row has that key, the loop ends and the page stays.
    const int32_t rows = RowCount();
    for (int32_t i = 0; i < rows; ++i) {
        const KickRow row = RowAt(i);
        if (row.key != m_currentKey)
            continue;
        // Saved first, because Build changes m_currentKey.
        const int32_t left = m_currentKey;
        Build(row.parent);
        // The folder's position is known only after Build has sorted the page, so it is searched
        // by key to put the cursor back on the folder just left.
        for (int32_t e = 0; e < m_count; ++e) {
            if (m_entries[e].key == left) {
                m_cursor.SetIndex(e);
                break;
            }
        }
        FillRows();
        Colour();
        PlayMenuSeCancel();
        return;
    }
}

void CVillageTutorialMenu::StepClose(float)
{
    UiFlagSet(kFlag, 0);
    NextStep();
}
