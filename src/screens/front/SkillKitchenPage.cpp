/*
 * Lists up to five dishes for one cat, sorted by aptitude, and redraws its panels from the cursor
 * position. The list is built once in the constructor, before any drawing, because it sets the
 * count and the cursor that the draw methods read. Update moves the cursor first and handles
 * buttons on frames without a move. A chosen dish is stored in the page, where the owning flow can
 * fetch it, and in a UI value before the flow is told.
 */
#include "screens/front/SkillKitchenPage.h"

#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/items/ItemStorage.h"
#include "gamedata/records/ShopOfferRecords.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuListText.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "resource/CharacterRow.h"
#include "resource/CookingRecipeRow.h"
#include "screens/front/MemberList.h"
#include "village/rules/StatFormulas.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr uint32_t kDecide = 0x10, kCancel = 0x20, kSquare = 0x80;
constexpr int32_t kTitleId = 2850, kKeyId = 3450, kNoteId = 7410;
constexpr int32_t kQuestionRowValue = 32;
constexpr int32_t kIngredients = 5;
constexpr int32_t kMaxStars = 10;

// The layout is looked up by name on each use, so no dialog pointer is kept that could outlive it.
CLayoutDialog* Layout() { return g_menuManager != nullptr ? g_menuManager->FindLayout(kSkillKitchenLayout) : nullptr; }
CLayoutDialog* Left() { return DialogFindSubDialog(Layout(), "skill_kitchen_01"); }
CLayoutDialog* List() { return DialogFindSubDialog(Left(), "skill_kitchen_02"); }
CLayoutDialog* CatPanel() { return DialogFindSubDialog(Left(), "skill_kitchen_04"); }

void Show(CLayoutDialog* dialog, const char* item, bool on) { LayoutShow(DialogFindItem(dialog, item), on); }

CVillageData* Village()
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetCurrentVillage() : nullptr;
}

}  // namespace

CSkillKitchenPage::CSkillKitchenPage(CMenuPageFlow* flow, int32_t catId) : CMenuPage(flow)
{
    if (CVillageData* village = Village()) {
        // A cat that is unknown or not a resident leaves m_cat null, and BuildList then takes in
        // no dish.
        const CCatRecord* cat = village->GetRoster().FindByIdConst(catId);
        m_cat = cat != nullptr && cat->IsResident() ? cat : nullptr;
    }
    // Built ahead of the layout checks, so the dish list does not depend on the layout being
    // there.
    BuildList();
    if (GetGameData() == nullptr || g_menuManager == nullptr)
        return;
    g_menuManager->SelectSet("Village");
    g_menuManager->OpenLayout(kSkillKitchenLayout, kSkillKitchenLayout, 0);
    CLayoutDialog* layout = Layout();
    // With one of these parts missing, the constructor stops before drawing anything.
    if (Left() == nullptr || List() == nullptr || CatPanel() == nullptr ||
        DialogFindSubDialog(layout, "Kemis_shop_page_2") == nullptr)
        return;
    m_shown = true;
    CLayoutControl* kemi = DialogFindItem(layout, "Kemi");
    LayoutShow(kemi, false);
    LayoutSetMessage(DialogFindItem(List(), "Titletxt"), 0, kTitleId);
    LayoutSetMessage(DialogFindItem(DialogFindSubDialog(layout, "Kemis_shop_page_2"), "txt_1"), 0, kNoteId);
    KeyHelpSetHelpText(layout, kKeyId);
    KeyHelpSetKeyText(layout, kKeyId);
    DrawCatPanel();
    // The picture takes over the texture slot of the "Kemi" control's own shape. This must come
    // before DrawLowerPanel, which makes the first picture request.
    if (kemi != nullptr && kemi->GetShape() != nullptr)
        m_picture.SetSlot(kemi->GetShape()->GetTextureIndex());
    DrawRows();
    DrawLowerPanel();
}

CSkillKitchenPage::~CSkillKitchenPage()
{
    // The picture is released while the layout it is shown on is still open.
    m_picture.Release();
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kSkillKitchenLayout, 1, true);
}

// Filters the recipes by kitchen grade, recipe state and the cat's job points, then sorts what is
// left. Having no village, or more than kMaxRecipeRows recipes, leaves the list empty.
void CSkillKitchenPage::BuildList()
{
    m_count = 0;
    CVillageData* village = Village();
    const int32_t rows = CKitchenRecord::RecipeCount();
    if (village == nullptr || rows > kMaxRecipeRows)
        return;
    const int32_t level = village->GetKitchenRecord().GetGrade();
    const CCharacterRow characterRow = m_cat != nullptr ? CCharacterRow(uint32_t(m_cat->GetId())) : CCharacterRow();
    // Stops at five dishes, the size of m_dishes. The limit works in recipe order and before the
    // sort, so the sort arranges just the dishes already taken.
    for (int32_t i = 0; i < rows && m_count < kRows; ++i) {
        const CCookingRecipeRow recipe = CKitchenRecord::RecipeAt(i);
        const int32_t check = CKitchenRecord::RecipeState(recipe);
        const int32_t job = recipe.GetCategory();
        // A recipe whose byte 31 is 3 stays out at kitchen grade 2 and comes in at grade 3. State
        // -100 hides a recipe, while other nonzero states list it as not cookable.
        if (level < recipe.GetByte31() || check == -100 || job < 0)
            continue;
        // Zero job points are enough to list a dish; a negative number leaves it out.
        if (m_cat == nullptr || m_cat->GetJobPoints(job) < 0)
            continue;
        Dish& dish = m_dishes[m_count++];
        dish.id = recipe.GetId();
        dish.name = recipe.GetName();
        dish.cookable = check == 0 ? 1 : 0;
        dish.aptitude = characterRow.IsValid() ? characterRow.GetStat(job) : 0;
        dish.job = job;
    }
    // Highest aptitude first. The sort is stable, so aptitudes 3, 5, 3 become 5, 3, 3 with the two
    // equal dishes still in recipe order.
    std::stable_sort(m_dishes, m_dishes + m_count,
                     [](const Dish& a, const Dish& b) { return a.aptitude > b.aptitude; });
    m_cursor.Init(m_count, kRows, m_count, false, false);
}

// Null when the cursor is not on an item or its index lies outside the list; callers then draw
// blank texts.
const CSkillKitchenPage::Dish* CSkillKitchenPage::CursorDish() const
{
    const int32_t index = m_cursor.GetIndex();
    return m_cursor.IsOnItem() && index >= 0 && index < m_count ? &m_dishes[index] : nullptr;
}

void CSkillKitchenPage::DrawRows()
{
    for (int32_t i = 0; i < kRows; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "Itme_%02d", static_cast<int>(i));
        CLayoutDialog* row = DialogFindSubDialog(List(), name);
        // Screen row i shows the dish at page top + i; rows past the end get the common blank text
        // and no icon.
        const int32_t index = m_cursor.GetPageTop() + i;
        const Dish* dish = i < m_cursor.GetItemsOnPage() && index < m_count ? &m_dishes[index] : nullptr;
        CLayoutControl* text = DialogFindItem(row, "Item_name");
        MenuSetTextOrEmpty(text, dish != nullptr ? dish->name : GetCommonText5111());
        const bool onCursor = i == m_cursor.GetIndexInPage();
        Show(row, "paper_red", onCursor);
        // The cursor colour 1 wins over colour 2, so a dish that can't be cooked looks like the
        // others while the cursor is on it.
        LayoutSetTextColor(text, onCursor ? 1 : (dish != nullptr && dish->cookable == 0) ? 2 : 0);
        for (int32_t k = 1; k <= 11; ++k) {
            char icon[16];
            std::snprintf(icon, sizeof(icon), "job_icon%02d", static_cast<int>(k));
            // kJobIconJob gives the job of icon k at index k - 1, hence icons count from 1 and the
            // array from 0.
            Show(row, icon, dish != nullptr && kJobIconJob[k - 1] == dish->job);
        }
    }
}

void CSkillKitchenPage::DrawCatPanel()
{
    CLayoutDialog* panel = CatPanel();
    if (panel == nullptr)
        return;
    if (m_cat != nullptr)
        MenuSetTextOrEmpty(DialogFindItem(panel, "name_txt"), CCharacterRow(uint32_t(m_cat->GetId())).GetName());
    const Dish* dish = CursorDish();
    // Without a dish under the cursor, points and ratio stay 0, which sets the stars and the gauge
    // from zero points.
    int32_t points = 0;
    float ratio = 0.0f;
    if (dish != nullptr) {
        MenuSetTextOrEmpty(DialogFindItem(panel, "job_txt_1"), MenuGeneralText(JobTitleMessage(dish->job)));
        points = m_cat != nullptr ? m_cat->GetJobPoints(dish->job) : 0;
        // The percentage becomes a fraction: 40 percent gives 0.4.
        ratio = float(ExpPercentToNextLevel(points)) / 100.0f;
    } else {
        MenuSetTextOrEmpty(DialogFindItem(panel, "job_txt_1"), GetCommonText5111());
    }
    const int32_t level = CCatRecord::JobLevelOfPoints(points);
    for (int32_t k = 1; k <= kMaxStars; ++k) {
        char name[16];
        std::snprintf(name, sizeof(name), "star_Icon_%d", static_cast<int>(k));
        // Level 3 shows stars 1 to 3 and hides 4 to 10.
        Show(panel, name, k <= level);
    }
    Show(panel, "G_mark_1", CCatRecord::IsJobLevelAbove1(points));
    CLayoutControl* base = DialogFindItem(panel, "gage_base_in_1");
    CLayoutControl* gauge = DialogFindItem(panel, "skil_gage1");
    if (base != nullptr && gauge != nullptr) {
        float rect[4];
        // The gauge is sized from the rectangle of its base, not from its own, which the previous
        // draw may have changed.
        base->GetRect(rect);
        LayoutSetGauge(gauge, rect, ratio);
    }
}

// Collects the ingredient lines and requests the dish's picture first, then fills whichever of the
// two panels the detail mode selects. The request is made in both modes, so the picture can load
// before the player switches to it.
void CSkillKitchenPage::DrawLowerPanel()
{
    CLayoutDialog* layout = Layout();
    CGameData* data = GetGameData();
    const Dish* dish = CursorDish();
    const char* names[kIngredients] = {};
    int32_t owned[kIngredients] = {};
    int32_t needed[kIngredients] = {};
    int32_t count = 0;
    const char* title = GetCommonText5111();
    const char* explanation = GetCommonText5111();
    if (dish != nullptr) {
        const CCookingRecipeRow recipe(dish->id);
        title = dish->name;
        explanation = recipe.GetDescription();
        for (int32_t i = 0; i < kIngredients; ++i) {
            const int32_t item = recipe.GetIngredientId(i);
            if (item == -1)
                continue;
            const char* name = ItemGetNameText(item);
            // A missing item row ends the lines there.
            if (name == nullptr)
                break;
            names[count] = name;
            // The unsigned stock is capped at INT32_MAX before the cast, so a huge count can't
            // turn negative and look like a shortage.
            owned[count] =
                data != nullptr
                    ? int32_t(std::min<uint32_t>(ItemStorageCount(data->GetItemStorage(), CItemId(item), kItemPoolBox),
                                                 uint32_t(INT32_MAX)))
                    : 0;
            needed[count] = recipe.GetIngredientCountByte(i);
            ++count;
        }
        // The old picture goes and its control is hidden before the new request; Update shows the
        // control again once the new picture is bound.
        m_picture.Release();
        LayoutShow(DialogFindItem(layout, "Kemi"), false);
        char path[96];
        std::snprintf(path, sizeof(path), "game:/menu/TexBnd/kitchin/k%04d.gim", static_cast<int>(recipe.GetValue24()));
        m_picture.Request(path, -1, 0);
    }
    if (layout == nullptr)
        return;
    if (m_detailMode != 0) {
        Show(layout, "Kemis_shop_page_2", false);
        Show(layout, "Kemis_Detail_page3_c", true);
        return;
    }
    Show(layout, "Kemis_shop_page_2", true);
    Show(layout, "Kemis_Detail_page3_c", false);
    CLayoutDialog* page = DialogFindSubDialog(layout, "Kemis_shop_page_2");
    MenuSetTextOrEmpty(DialogFindItem(page, "txt_Item"), title);
    MenuSetTextOrEmpty(DialogFindItem(page, "Item_Explanation"), explanation);
    for (int32_t i = 0; i < kIngredients; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "sozai_%02d", static_cast<int>(i));
        CLayoutControl* material = DialogFindItem(page, name);
        std::snprintf(name, sizeof(name), "Possession_num_%02d", static_cast<int>(i));
        CLayoutControl* have = DialogFindItem(page, name);
        std::snprintf(name, sizeof(name), "Necessity_num_%02d", static_cast<int>(i));
        CLayoutControl* need = DialogFindItem(page, name);
        int32_t colour = 1;
        if (i < count) {
            MenuSetTextOrEmpty(material, names[i]);
            MenuSetNumber(have, std::min(owned[i], 999));
            MenuSetNumber(need, needed[i]);
            // Owning 2 of 3 needed gives colour 2 for the name and both numbers. The test uses the
            // full stock, though the number shown stops at 999.
            colour = owned[i] < needed[i] ? 2 : 1;
        } else {
            MenuSetTextOrEmpty(material, GetCommonText5111());
            MenuSetTextOrEmpty(have, GetCommonText5110());
            MenuSetTextOrEmpty(need, GetCommonText5110());
        }
        LayoutSetTextColor(material, colour);
        LayoutSetTextColor(have, colour);
        LayoutSetTextColor(need, colour);
    }
}

void CSkillKitchenPage::Update(float dt)
{
    (void)dt;
    // Polled before the IsCurrent check, so a picture goes on loading while another page of the
    // flow is in front.
    m_picture.Poll();
    LayoutShow(DialogFindItem(Layout(), "Kemi"), m_detailMode != 0 && CursorDish() != nullptr && m_picture.IsBound());
    if (!IsCurrent())
        return;
    CCursorMoveResult move;
    m_cursor.Update(move);
    // A frame with a cursor move or page flip ends here, so a button pressed in the same frame is
    // not acted on.
    if (move.moved || move.pageFlip != 0) {
        m_refresh = 1;
        DrawRows();
        DrawLowerPanel();
        if (move.moved)
            DrawCatPanel();
        return;
    }
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    if ((pressed & kDecide) != 0) {
        const Dish* dish = CursorDish();
        if (dish != nullptr && dish->cookable != 0) {
            // The id is stored in both places before Select, since the flow may go on to the next
            // page from there.
            UiValueSet(kQuestionRowValue, dish->id);
            m_chosenDish = dish->id;
            Select(0);
        } else {
            PlayMenuSe7();
        }
    } else if ((pressed & kCancel) != 0) {
        Back();
    } else if ((pressed & kSquare) != 0) {
        // Flips between 0 and 1; the lower panel is redrawn to swap the ingredients and the
        // picture.
        m_detailMode = uint8_t(1 - m_detailMode);
        PlayMenuSeCursor();
        DrawLowerPanel();
    }
}
