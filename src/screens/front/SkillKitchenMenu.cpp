/*
 * Runs a three-page flow in its first step and clears the screen's flag in the second. Pages don't
 * know each other: this object takes the cat, dish and sort kind from a page as it closes and
 * hands them to the next one it creates. The dish is cooked after the flow is done, provided it
 * ended on the question page's row 2.
 */
#include "screens/front/SkillKitchenMenu.h"

#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/records/ShopOfferRecords.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "resource/CookingRecipeRow.h"
#include "screens/front/MemberListPages.h"
#include "screens/front/SkillKitchenPage.h"
#include "save/PlayerProfile.h"
#include "menu/MessagePages.h"

namespace {

constexpr int32_t kPriority = 127;
constexpr int32_t kCatVariant = 1;
constexpr int32_t kDishPage = 1, kQuestionPage = 2;

// Page id, index in kTable and index in kLimits are the same number, and a limit is its table's
// row count: 2, 2 and 3.
const MenuPageRow kCats[] = {{-1, 0}, {1, 0}};
const MenuPageRow kDishes[] = {{0, 0}, {2, 1}};
const MenuPageRow kQuestion[] = {{-2, 0}, {-2, 0}, {-1, 0}};
const MenuPageRow* const kTable[] = {kCats, kDishes, kQuestion};
const int32_t kLimits[] = {2, 2, 3};

}  // namespace

const CSkillKitchenMenu::StepFn CSkillKitchenMenu::kSteps[2] = {&CSkillKitchenMenu::StepFlow,
                                                                &CSkillKitchenMenu::StepClose};
const CSkillKitchenMenu::DrawFn CSkillKitchenMenu::kDraws[1] = {&CSkillKitchenMenu::DrawFlow};

CSkillKitchenMenu::CSkillKitchenMenu() : CStepSequence(kPriority, kSteps, kDraws)
{
    SetTables(kTable, kLimits, 3);
    PlayMenuSeDecide();
}

// The last sort kind is kept in the profile, though the list opens on kind 0
// every time.
void CSkillKitchenMenu::OnRemove()
{
    // Clearing the flag here too covers a removal before StepClose has run.
    UiFlagSet(kFlag, 0);
    if (CPlayerProfile* player = GameDataPlayer(); player != nullptr)
        player->SetMemberSortKind(m_sortKind);
}

CMenuPageBase* CSkillKitchenMenu::CreatePage(int32_t pageId)
{
    switch (pageId) {
    case 0:
        return NewInHeap<CMemberListHostPage>(kHeapGameResource, this, m_sortKind, m_chosenCat, kCatVariant, kCats, 2);
    case kDishPage:
        return NewInHeap<CSkillKitchenPage>(kHeapGameResource, this, m_chosenCat);
    case kQuestionPage:
        return NewInHeap<CQuestionPage>(kHeapGameResource, this);
    default:
        return nullptr;
    }
}

// The casts rely on CreatePage pairing id 0 with the member list host and id 1 with the dish page.
// The question page leaves nothing to keep.
void CSkillKitchenMenu::OnPageClosed(CMenuPageBase* page)
{
    if (page == nullptr)
        return;
    if (page->GetPageId() == 0) {
        const auto* host = static_cast<const CMemberListHostPage*>(page);
        m_chosenCat = host->GetCatId();
        m_sortKind = host->GetSortKind();
    } else if (page->GetPageId() == kDishPage) {
        m_chosenDish = static_cast<const CSkillKitchenPage*>(page)->GetChosenDish();
    }
}

void CSkillKitchenMenu::StepFlow(float dt)
{
    CMenuPageFlow::Update(dt);
    if (!CMenuPageFlow::IsDone())
        return;
    // A flow that ends on another page or row closes without cooking.
    if (GetLastPageId() == kQuestionPage && GetLastRow() == 2)
        Cook();
    NextStep();
}

void CSkillKitchenMenu::StepClose(float)
{
    UiFlagSet(kFlag, 0);
    NextStep();
}

void CSkillKitchenMenu::DrawFlow() { DrawPages(); }

// An invalid recipe row stops before anything is written. A missing village skips just the note of
// the last cat; the dish is still cooked.
void CSkillKitchenMenu::Cook()
{
    const CCookingRecipeRow dish(m_chosenDish);
    if (!dish.IsValid())
        return;
    UiValueSet(kCatValue, m_chosenCat);
    CGameData* data = GetGameData();
    if (CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr)
        village->GetKitchenRecord().SetLastCat(m_chosenCat);
    CKitchenRecord::CookRecipe(dish, 1);
}
