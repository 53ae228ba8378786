/*
 * Runs a small page flow in which the player picks a cat and answers a question, then records the
 * cat and posts the use of the item. The constructor chooses the first page, CreatePage builds
 * pages on demand, and TakeFromHost copies the list's choice into members that outlive the page.
 * StepRun drives the flow until it is done and acts on the last page and row; StepClose then
 * clears the UI flag.
 */
#include "screens/village/MedalSelectMenu.h"

#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "gamedata/items/ItemStorage.h"
#include "gamedata/records/MedalRecord.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "save/PlayerProfile.h"
#include "screens/front/MemberListPages.h"
#include "menu/MessagePages.h"
#include "village/FacilityShop.h"

namespace {

constexpr int32_t kCandidateVariant = 2;
constexpr int32_t kListHelp = 1006;
constexpr int32_t kQuestion = 6054, kNoMedalText = 6055;

const MenuPageRow kList[] = {{-1, 0}, {1, 1}};
const MenuPageRow kQuestionRows[] = {{-2, 0}, {-2, 0}, {-1, 0}};
const MenuPageRow kMessage[] = {{-1, 0}, {-1, 0}};
// Indexed by page id, so the order must match the Page enum. kLimits holds the row count of each
// table and has to change with it.
const MenuPageRow* const kTable[] = {kList, kQuestionRows, kMessage};
const int32_t kLimits[] = {2, 3, 2};
// The question's first answer.
constexpr int32_t kYesRow = 2;

}  // namespace

const CMedalSelectMenu::StepFn CMedalSelectMenu::kSteps[2] = {&CMedalSelectMenu::StepRun, &CMedalSelectMenu::StepClose};
const CMedalSelectMenu::DrawFn CMedalSelectMenu::kDraws[1] = {&CMedalSelectMenu::DrawFlow};

CMedalSelectMenu::CMedalSelectMenu() : CStepSequence(kPriority, kSteps, kDraws)
{
    SetTables(kTable, kLimits, 3);
    PlayMenuSe1();
    CGameData* data = GetGameData();
    // Missing game data counts as no medals and so leads to the message page.
    const uint32_t medals =
        data != nullptr ? ItemStorageCount(data->GetItemStorage(), CItemId(kMedalItem), kItemPoolSpecial) : 0;
    SetStartPage(medals == 0 ? kMessagePage : kListPage);
}

// Clears the flag here too, so it does not stay set when the screen is removed before StepClose
// has run.
void CMedalSelectMenu::OnRemove() { UiFlagSet(kFlag, 0); }

CMenuPageBase* CMedalSelectMenu::CreatePage(int32_t pageId)
{
    switch (pageId) {
    case kListPage: {
        // The host starts from the stored sort kind and cat, so a list that is created again
        // resumes with the earlier choice. The final 2 is the row count of kList.
        auto* host = NewInHeap<CMemberListHostPage>(kHeapGameResource, this, m_sortKind, m_pickedCat, kCandidateVariant,
                                                    kList, 2);
        if (host != nullptr) {
            host->SetHelpText(kListHelp);
            host->SetKeyText(kListHelp);
        }
        return host;
    }
    case kQuestionPage: {
        auto* page = NewInHeap<CQuestionPage>(kHeapGameResource, this);
        if (page != nullptr)
            page->questionId = kQuestion;
        return page;
    }
    case kMessagePage: {
        auto* page = NewInHeap<CMessagePage>(kHeapGameResource, this);
        if (page != nullptr)
            page->textId = kNoMedalText;
        return page;
    }
    default:
        return nullptr;
    }
}

void CMedalSelectMenu::TakeFromHost(const CMenuPageBase* page)
{
    // The page id check is what makes the cast below valid; closing the question or the message
    // leaves the pick unchanged.
    if (page == nullptr || page->GetPageId() != kListPage)
        return;
    const auto* host = static_cast<const CMemberListHostPage*>(page);
    m_pickedCat = host->GetCatId();
    m_sortKind = host->GetSortKind();
    // The sort kind goes to the player's profile at once, even if the question is later declined.
    if (CPlayerProfile* player = GameDataPlayer(); player != nullptr)
        player->SetMemberSortKind(m_sortKind);
}

// The list stays open beneath the question, so its choice is taken as it is
// made as well as when the list closes.
void CMedalSelectMenu::OnChoice(CMenuPageBase* page) { TakeFromHost(page); }
void CMedalSelectMenu::OnPageClosed(CMenuPageBase* page) { TakeFromHost(page); }

void CMedalSelectMenu::StepRun(float dt)
{
    // Qualified because the step sequence is a base class as well; these calls mean the page flow.
    CMenuPageFlow::Update(dt);
    if (!CMenuPageFlow::IsDone())
        return;
    // A row number has meaning only together with its page, so both are checked. Any other ending,
    // such as a declined question, changes no record and posts nothing, but still moves on to
    // StepClose.
    if (GetLastPageId() == kQuestionPage && GetLastRow() == kYesRow) {
        if (CGameData* data = GetGameData())
            data->GetMedalRecord().SetHeadWord(m_pickedCat);
        PostUseItem4600(m_pickedCat);
    }
    NextStep();
}

void CMedalSelectMenu::StepClose(float)
{
    UiFlagSet(kFlag, 0);
    NextStep();
}
