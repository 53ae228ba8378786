/*
 * Runs the pamphlet as a flow of pages: page 0 is the album of cards, and pages 1 to 9 are the
 * booklet of the chosen card. CreatePage builds each page and opens the frame that the booklet
 * pages share, while OnChoice takes over the album's choice and closes that frame when the next
 * target is outside the booklet. Page 6 exists just for cards with the skill page, so m_skillPage
 * selects the link tables, the page count and the page numbers together. CPamphletBookletPage
 * supplies the common opening and input order, and its subclasses fill in the steps.
 */
#include "screens/village/PamphletMenu.h"

#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "gamedata/records/VillageCard.h"
#include "gamedata/records/VillageCardAlbum.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuListText.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "screens/village/PamphletAlbumPage.h"
#include "screens/village/PamphletCatRankPages.h"
#include "screens/village/PamphletExhibitionPage.h"
#include "screens/village/PamphletFortunePage.h"
#include "screens/village/PamphletRaceRecordPage.h"
#include "screens/village/PamphletStatisticsPages.h"
#include "village/CardSummary.h"

#include <cstdio>

namespace {

constexpr int32_t kPriority = 127;
constexpr const char* kFrame = "Layout_Pamphlet_set";
constexpr int32_t kKeySlot = 3;
constexpr int32_t kPlayPrimary = 0x8005;

struct BookletRow
{
    const char* layout;
    int32_t keyText;
};

// Indexed by page id, so the order must agree with the ids in Create and in the link tables.
constexpr BookletRow kBooklet[10] = {
    {"Layout_Pamphlet", -1},       {"Layout_Pamphlet_P1", 200},   {"Layout_Pamphlet_P2", 230},
    {"Layout_Pamphlet_P2_2", 210}, {"Layout_Pamphlet_P2_3", 220}, {"Layout_Pamphlet_P3", 240},
    {"Layout_Pamphlet_P3_2", 250}, {"Layout_Pamphlet_P4", 260},   {"Layout_Pamphlet_P5", 270},
    {"Layout_Pamphlet_P6", 280},
};

// The first number in each row is the target page. In the booklet tables the last two rows hold
// the neighbours on either side, and pages 1 and 9 point at each other, closing the ring.
const MenuPageRow kAlbum[] = {{-1, 0}, {1, 1}};
const MenuPageRow kP1[] = {{-2, 0}, {-3, 0}, {9, 0}, {2, 0}};
const MenuPageRow kP2[] = {{-2, 0}, {-3, 0}, {1, 0}, {3, 0}};
const MenuPageRow kP3[] = {{-2, 0}, {-3, 0}, {2, 0}, {4, 0}};
const MenuPageRow kP4[] = {{-2, 0}, {-3, 0}, {3, 0}, {5, 0}};
// Without the skill page, 5 leads to 7 and 7 leads back to 5. The Skills variants put 6 between
// them, so both ends of a link have to be changed together.
const MenuPageRow kP5[] = {{-2, 0}, {-3, 0}, {4, 0}, {7, 0}};
const MenuPageRow kP5Skills[] = {{-2, 0}, {-3, 0}, {4, 0}, {6, 0}};
const MenuPageRow kP6[] = {{-2, 0}, {-3, 0}, {-3, 0}, {-3, 0}};
const MenuPageRow kP6Skills[] = {{-2, 0}, {-3, 0}, {5, 0}, {7, 0}};
const MenuPageRow kP7[] = {{-2, 0}, {-3, 0}, {5, 0}, {8, 0}};
const MenuPageRow kP7Skills[] = {{-2, 0}, {-3, 0}, {6, 0}, {8, 0}};
const MenuPageRow kP8[] = {{-2, 0}, {-3, 0}, {7, 0}, {9, 0}};
const MenuPageRow kP9[] = {{-2, 0}, {-3, 0}, {8, 0}, {1, 0}};

CLayoutDialog* PageDialog() { return LayoutFindSubDialog(kFrame, "Page_Dialog"); }

}  // namespace

const MenuPageRow* const CPamphletMenu::kTable[kPageCount] = {kAlbum, kP1, kP2, kP3, kP4, kP5, kP6, kP7, kP8, kP9};
const MenuPageRow* const CPamphletMenu::kTableWithSkills[kPageCount] = {kAlbum,    kP1,       kP2,       kP3, kP4,
                                                                        kP5Skills, kP6Skills, kP7Skills, kP8, kP9};
// The number of rows in each table above: two for the album and four for each booklet page. A
// table that changes length needs its entry here changed too.
const int32_t CPamphletMenu::kLimits[kPageCount] = {2, 4, 4, 4, 4, 4, 4, 4, 4, 4};

const CPamphletMenu::StepFn CPamphletMenu::kSteps[1] = {&CPamphletMenu::StepFlow};
const CPamphletMenu::DrawFn CPamphletMenu::kDraws[1] = {&CPamphletMenu::DrawFlow};

CPamphletMenu::CPamphletMenu() : CStepSequence(kPriority, kSteps, kDraws)
{
    // Index -1 stands for the player's own card, as in CardFor. The flag must be set before
    // SelectTables reads it.
    m_skillPage = TestVillageMenuBit1(-1) != 0 ? 1 : 0;
    SelectTables();
}

CPamphletMenu::~CPamphletMenu()
{
    CloseFrame();
    UiFlagSet(kFlag, 0);
}

void CPamphletMenu::SelectTables() { SetTables(m_skillPage != 0 ? kTableWithSkills : kTable, kLimits, kPageCount); }

void CPamphletMenu::OnAdd()
{
    // The own card is refreshed from the game data before a page can show it. The start is then
    // page 1 of the booklet or page 0, the album, depending on a UI value.
    if (CGameData* data = GetGameData())
        FillFromGameData(data->GetVillageCardAlbum().GetOwnCard(), true);
    SetStartPage(UiValueGet(kOwnPageValue) != 0 ? 1 : 0);
}

void CPamphletMenu::OnRemove() { UiFlagSet(kFlag, 0); }

void CPamphletMenu::StepFlow(float dt)
{
    CMenuPageFlow::Update(dt);
    if (CMenuPageFlow::IsDone()) {
        CloseFrame();
        NextStep();
    }
}

// A negative index means the own card and others go to the album. The result can be null, also
// when there is no game data.
const CVillageCard* CPamphletMenu::CardFor(int32_t cardIndex)
{
    CGameData* data = GetGameData();
    if (data == nullptr)
        return nullptr;
    CVillageCardAlbum& album = data->GetVillageCardAlbum();
    return cardIndex < 0 ? &album.GetOwnCard() : album.CardAtForMenu(cardIndex);
}

CMenuPageBase* CPamphletMenu::CreatePage(int32_t pageId)
{
    // Set before the page opens, because Open prints this count through SetPageNumber.
    m_pageCount = 8 + m_skillPage;
    if (pageId == 0)
        return NewInHeap<CPamphletAlbumPage>(kHeapGameResource, this);
    if (pageId < 1 || pageId > 9)
        return nullptr;
    // The shared frame is opened once and before page->Open(), which writes the key text and page
    // numbers into it. Turning from one booklet page to another keeps it open.
    if (m_frameOpen == 0 && g_menuManager != nullptr) {
        g_menuManager->SelectSet("Village");
        g_menuManager->OpenLayout(kFrame, kFrame, 0);
        m_frameOpen = 1;
    }
    // Zero-based position in the booklet. Pages 1 to 6 give 0 to 5; from 7 on it depends on the
    // skill page: page 9 gives 7 without it and 8 with it, printed as 8 of 8 or 9 of 9.
    const int32_t number = pageId <= 5 ? pageId - 1 : pageId == 6 ? 5 : pageId - 2 + m_skillPage;
    CPamphletBookletPage* page = CPamphletBookletPage::Create(this, pageId, m_cardIndex, number);
    // Opened after construction, since Open calls the virtual Fill and AfterOpen, which a base
    // constructor could not dispatch to the subclass.
    if (page != nullptr)
        page->Open();
    return page;
}

void CPamphletMenu::OnChoice(CMenuPageBase* page)
{
    // The page id is what makes the cast below valid. Another card may or may not have the skill
    // page, so the tables are chosen again.
    if (page != nullptr && page->GetPageId() == 0) {
        m_cardIndex = static_cast<const CPamphletAlbumPage*>(page)->GetChosenCard();
        m_skillPage = TestVillageMenuBit1(m_cardIndex) != 0 ? 1 : 0;
        SelectTables();
    }
    const int32_t target = GetPendingTarget();
    if (target >= 1 && target <= 9)
        return;
    CloseFrame();
}

// Can be called repeatedly: the flag makes a second call, such as the destructor's after StepFlow,
// do nothing.
void CPamphletMenu::CloseFrame()
{
    if (m_frameOpen != 0 && g_menuManager != nullptr)
        g_menuManager->CloseLayout(kFrame, 1, true);
    m_frameOpen = 0;
}

void CPamphletMenu::SetPageNumber(int32_t number)
{
    CLayoutDialog* dialog = PageDialog();
    if (dialog == nullptr)
        return;
    // The number is already counted from 1 here; %2d pads a single digit to two characters.
    dialog->SetTextF("num_1", "%2d", number);
    dialog->SetTextF("num_2", "%d", m_pageCount);
}

void CPamphletMenu::SetKeyText(int32_t id)
{
    LayoutSetText(DialogFindItem(PageDialog(), "key_txt"), MenuMessage(kKeySlot, id));
}

void CPamphletMenu::FlashArrowL()
{
    if (m_frameOpen != 0)
        if (CLayoutDialog* arrow = DialogFindSubDialog(PageDialog(), "arrow_L"))
            arrow->DispatchCommand(kPlayPrimary, 0, 0);
}

void CPamphletMenu::FlashArrowR()
{
    if (m_frameOpen != 0)
        if (CLayoutDialog* arrow = DialogFindSubDialog(PageDialog(), "arrow_R"))
            arrow->DispatchCommand(kPlayPrimary, 0, 0);
}

// Null for an id outside 0 to 9, which makes Open return before it touches any layout.
const char* CPamphletBookletPage::LayoutOf(int32_t id) { return id >= 0 && id <= 9 ? kBooklet[id].layout : nullptr; }

int32_t CPamphletBookletPage::KeyTextOf(int32_t id) { return id >= 0 && id <= 9 ? kBooklet[id].keyText : -1; }

CPamphletBookletPage* CPamphletBookletPage::Create(CPamphletMenu* menu, int32_t id, int32_t cardIndex,
                                                   int32_t pageNumber)
{
    switch (id) {
    case 1:
        return NewInHeap<CPamphletProfilePage>(kHeapGameResource, menu, cardIndex, pageNumber);
    case 2:
        return NewInHeap<CPamphletFacilityPage>(kHeapGameResource, menu, cardIndex, pageNumber);
    case 3:
        return NewInHeap<CPamphletFacilityStockPage>(kHeapGameResource, menu, cardIndex, pageNumber);
    case 4:
        return NewInHeap<CPamphletJobPage>(kHeapGameResource, menu, cardIndex, pageNumber);
    case 5:
        return NewInHeap<CPamphletTopCatsPage>(kHeapGameResource, menu, cardIndex, pageNumber);
    case 6:
        return NewInHeap<CPamphletSkillRankPage>(kHeapGameResource, menu, cardIndex, pageNumber);
    case 7:
        return NewInHeap<CPamphletExhibitionPage>(kHeapGameResource, menu, cardIndex, pageNumber);
    case 8:
        return NewInHeap<CPamphletRaceRecordPage>(kHeapGameResource, menu, cardIndex, pageNumber);
    case 9:
        return NewInHeap<CPamphletFortunePage>(kHeapGameResource, menu, cardIndex, pageNumber);
    default:
        return nullptr;
    }
}

CPamphletBookletPage::CPamphletBookletPage(CPamphletMenu* menu, int32_t id, int32_t cardIndex, int32_t pageNumber)
    : CMenuPage(menu), m_menu(menu), m_id(id), m_cardIndex(cardIndex), m_pageNumber(pageNumber)
{
}

CPamphletBookletPage::~CPamphletBookletPage()
{
    // Closes just a layout that Open really found. Subclass destructors have already run by now,
    // so they must release their pictures themselves.
    if (m_layout != nullptr && g_menuManager != nullptr)
        g_menuManager->CloseLayout(LayoutOf(m_id), 1, true);
}

void CPamphletBookletPage::Open()
{
    if (m_menu != nullptr)
        m_menu->SetKeyText(KeyTextOf(m_id));
    const char* name = LayoutOf(m_id);
    if (g_menuManager == nullptr || name == nullptr)
        return;
    if (m_layout != nullptr)
        g_menuManager->CloseLayout(name, 1, true);
    g_menuManager->SelectSet("Village");
    g_menuManager->OpenLayout(name, name, 0);
    // Fill looks up its controls in this layout, so the layout must be open and found before Fill
    // is called.
    m_layout = g_menuManager->FindLayout(name);
    Fill(Card());
    if (m_menu != nullptr)
        m_menu->SetPageNumber(m_pageNumber + 1);
    AfterOpen();
}

// An unused card counts as no card, so a page has a single null case to handle.
const CVillageCard* CPamphletBookletPage::Card() const
{
    const CVillageCard* card = CPamphletMenu::CardFor(m_cardIndex);
    return card != nullptr && card->IsUsed() ? card : nullptr;
}

// Handles one kind of input per frame: a cursor move first, then R, then L, and buttons last. Poll
// comes before them all, so loading goes on during cursor moves, while a page that is not current
// neither loads nor reads input here.
void CPamphletBookletPage::Update(float)
{
    if (!IsCurrent())
        return;
    Poll();
    if (MoveCursor())
        return;
    const uint32_t repeat = menupad::GetRepeat();
    if ((repeat & menupad::kR) != 0) {
        if (m_menu != nullptr)
            m_menu->FlashArrowR();
        CMenuPageBase::Select(2);
        PlayMenuSePage();
        return;
    }
    if ((repeat & menupad::kL) != 0) {
        if (m_menu != nullptr)
            m_menu->FlashArrowL();
        CMenuPageBase::Select(1);
        PlayMenuSePage();
        return;
    }
    Press(menupad::GetPressed(menupad::kWindowLayer));
}

// The default for pages without buttons of their own; a page that overrides it has to handle
// cancel itself.
void CPamphletBookletPage::Press(uint32_t pressed)
{
    if ((pressed & menupad::kCancel) != 0)
        Back();
}
