/*
 * Decides which page follows which in the village menu and ends the menu when the page flow is
 * done. The tables give each page its rows with their targets, CreatePage builds the page for an
 * id, and OnPageClosed keeps what a page leaves behind for a later one. StepRun feeds the flow
 * and, after the leaving question, counts out a short delay before it asks for the title;
 * StepClose then drops the UI flag.
 */
#include "screens/village/VillageMenu.h"

#include "app/flow/SceneRequests.h"
#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/UiSystem.h"
#include "save/PlayerProfile.h"
#include "screens/front/MemberListPages.h"
#include "screens/front/ScreenLauncherPage.h"
#include "screens/village/CultureShockListPage.h"
#include "menu/MessagePages.h"
#include "screens/village/VillageMenuListPage.h"
#include "screens/village/WarpMenu.h"

namespace {

constexpr int32_t kPriority = 127;
constexpr int32_t kPamphletSpotValue = 112;
constexpr int32_t kLeaveToTitle = 2;
constexpr int32_t kLeavePage = 11;
constexpr int32_t kFirstAnswerColumn = 2;
constexpr int32_t kCatVariant = 0;
constexpr const char* kLayoutName = "Village_menu";

constexpr int32_t kMainPlates[8] = {5915, 5916, 5901, 5902, 5900, 5904, 5911, 5907};
constexpr int32_t kItemPlates[2] = {5919, 5920};
constexpr int32_t kPamphletPlates[2] = {5917, 5918};
constexpr int32_t kSystemPlates[2] = {5905, 5906};

const MenuPageRow kMain[] = {{-1, 0}, {1, 1}, {2, 1}, {3, 0}, {4, 1}, {5, 1}, {6, 0}, {7, 1}, {8, 0}};
const MenuPageRow kWarp[] = {{-2, 0}, {-1, 0}};
const MenuPageRow kScreen[] = {{-2, 0}, {-3, 0}};
const MenuPageRow kItems[] = {{0, 0}, {12, 1}, {13, 1}};
const MenuPageRow kPamphlets[] = {{0, 0}, {14, 1}, {15, 1}};
const MenuPageRow kSystem[] = {{0, 0}, {9, 1}, {10, 1}};
const MenuPageRow kOptions[] = {{-2, 0}, {-2, 0}};
const MenuPageRow kReturn[] = {{-2, 0}, {-1, 0}, {11, 0}};
const MenuPageRow kLeave[] = {{-2, 0}, {-1, 0}, {-1, 0}};

// Pages 0, 3, 6 and 8 are the ones built on the "Village_menu" layout; CreatePage and OnPageClosed
// use this to decide when to hide it and when to show it again.
bool IsListPage(int32_t id) { return id == 0 || id == 3 || id == 6 || id == 8; }

void ShowMenuLayout(bool on)
{
    if (g_menuManager != nullptr)
        LayoutSetVisible(g_menuManager->FindLayout(kLayoutName), on);
}

}  // namespace

// Indexed by page id, with kLimits holding the row count of the table at the same index, so the
// two must change together: page 0 uses kMain with its 9 rows, page 11 uses kLeave with its 3.
const MenuPageRow* const CVillageMenu::kTable[kPageCount] = {
    kMain,   kWarp,    kScreen, kItems, kScreen, kScreen, kPamphlets, kScreen,
    kSystem, kOptions, kReturn, kLeave, kScreen, kScreen, kScreen,    kScreen,
};
const int32_t CVillageMenu::kLimits[kPageCount] = {9, 2, 2, 3, 2, 2, 3, 2, 3, 2, 3, 3, 2, 2, 2, 2};

const CVillageMenu::StepFn CVillageMenu::kSteps[2] = {&CVillageMenu::StepRun, &CVillageMenu::StepClose};
const CVillageMenu::DrawFn CVillageMenu::kDraws[1] = {&CVillageMenu::DrawFlow};

CVillageMenu::CVillageMenu() : CStepSequence(kPriority, kSteps, kDraws)
{
    SetTables(kTable, kLimits, kPageCount);
    UiValueSet(kPamphletSpotValue, -1);
    WarpPreloaderStart();
}

CVillageMenu::~CVillageMenu() { WarpPreloaderDestroy(); }

void CVillageMenu::OnRemove()
{
    UiFlagSet(kFlag, 0);
    if (CPlayerProfile* player = GameDataPlayer(); player != nullptr)
        player->SetMemberSortKind(m_catResults[1]);
}

CMenuPageBase* CVillageMenu::CreatePage(int32_t pageId)
{
    if (!IsListPage(pageId))
        ShowMenuLayout(false);
    switch (pageId) {
    case 0: {
        auto* page = NewInHeap<CVillageMenuListPage>(kHeapGameResource, this);
        if (page != nullptr) {
            page->Setup(0, kMainPlates, 8);
            if (m_lastMainEntry > 0 && m_lastMainEntry < CVillageMenuListPage::kPlateCount)
                page->Focus(m_lastMainEntry);
        }
        return page;
    }
    case 3:
    case 6:
    case 8: {
        auto* page = NewInHeap<CVillageMenuListPage>(kHeapGameResource, this);
        if (page != nullptr) {
            const int32_t title = pageId == 3 ? 1230 : pageId == 6 ? 1220 : 1240;
            const int32_t* plates = pageId == 3 ? kItemPlates : pageId == 6 ? kPamphletPlates : kSystemPlates;
            page->Setup(title, plates, 2);
        }
        return page;
    }
    case 5:
        return NewInHeap<CMemberListHostPage>(kHeapGameResource, this, m_catResults[1], m_catResults[0], kCatVariant,
                                              kScreen, 2);
    case 7:
        return NewInHeap<CCultureShockListPage>(kHeapGameResource, this);
    case 10:
    case kLeavePage: {
        auto* page = NewInHeap<CQuestionPage>(kHeapGameResource, this);
        if (page != nullptr) {
            // Row 2 of page 10 targets page 11, so the two questions can follow each other, and
            // they share the same pair of answers.
            page->questionId = pageId == 10 ? 90000 : 90003;
            page->firstAnswerId = 90001;
            page->secondAnswerId = 90002;
        }
        return page;
    }
    default:
        if (pageId < 0 || pageId > 15)
            return nullptr;
        return NewInHeap<CScreenLauncherPage>(kHeapGameResource, this, pageId);
    }
}

void CVillageMenu::OnPageClosed(CMenuPageBase* page)
{
    if (page == nullptr)
        return;
    // Row n of kMain targets page n, which belongs to plate n - 1: closing page 3 stores 2, and a
    // main list built next focuses plate 2. Closing pages 9 to 15 stores 8 to 14, which the range
    // test in CreatePage turns away.
    m_lastMainEntry = page->GetPageId() - 1;
    if (page->GetPageId() == 5) {
        const auto* host = static_cast<const CMemberListHostPage*>(page);
        m_catResults[0] = host->GetCatId();
        m_catResults[1] = host->GetSortKind();
    }
    if (IsListPage(GetPendingTarget()))
        ShowMenuLayout(true);
}

void CVillageMenu::StepRun(float dt)
{
    WarpPreloaderStep();
    // Zero means that no leave is under way; any other value stops the page flow and runs the
    // delay instead.
    if (m_leaveTimer == 0.0f) {
        CMenuPageFlow::Update(dt);
        if (!CMenuPageFlow::IsDone())
            return;
        if (GetLastPageId() == kLeavePage && GetLastRow() == kFirstAnswerColumn) {
            // A zero dt would leave the timer at its idle value and run the finished flow again,
            // so a tiny value is used then. With a steady dt of 0.125 the timer goes 0.125, 0.25,
            // 0.375 and passes kLeaveDelay on the second update after this one.
            m_leaveTimer = dt > 0.0f ? dt : 1e-6f;
            return;
        }
        NextStep();
        return;
    }
    m_leaveTimer += dt;
    if (m_leaveTimer >= kLeaveDelay) {
        g_mapAreaSaveRequest = kLeaveToTitle;
        NextStep();
    }
}

void CVillageMenu::StepClose(float)
{
    // CVillageMenuTask polls this flag and removes and deletes the menu once it reads 0.
    UiFlagSet(kFlag, 0);
    NextStep();
}
