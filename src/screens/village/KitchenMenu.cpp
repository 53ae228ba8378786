/*
 * Lists the recipes that can be shown, fills the panel with the ingredients of the one under the
 * cursor, and cooks it after a question. Entries keep the recipe's row id, from which the details,
 * the picture and the cooking look the recipe up again. Availability is fixed when BuildList runs,
 * so OnDecide goes by that, while the ingredient counts are read anew whenever the details are
 * filled.
 */
#include "screens/village/KitchenMenu.h"

#include "gamedata/records/ShopOfferRecords.h"
#include "gamedata/GameData.h"
#include "gamedata/items/ItemStorage.h"
#include "menu/InfoWindow.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "resource/CookingRecipeRow.h"

#include <cstdio>

namespace {

constexpr int32_t kQuestion = 6020;
constexpr int32_t kFirstHiddenCategory = 5;

CCookingRecipeRow RecipeOf(int32_t rowId) { return CCookingRecipeRow(rowId); }

// Counts the box pool alone; a negative item id or missing game data counts as 0.
int32_t Owned(int32_t item)
{
    CGameData* data = GetGameData();
    return data != nullptr && item >= 0
               ? static_cast<int32_t>(ItemStorageCount(data->GetItemStorage(), CItemId(item), kItemPoolBox))
               : 0;
}

}  // namespace

void CKitchenMenu::BuildList()
{
    m_count = 0;
    const int32_t rows = CKitchenRecord::RecipeCount();
    // A table of 31 rows is still listed; one of 32 leaves the list empty.
    if (rows > kMaxRecipeRows)
        return;
    for (int32_t i = 0; i < rows && m_count < kCapacity; ++i) {
        const CCookingRecipeRow recipe = CKitchenRecord::RecipeAt(i);
        const int32_t state = CKitchenRecord::RecipeState(recipe);
        // State -100, a category of 5 or more, or a missing name hides the recipe. Other nonzero
        // states keep it in the list, but unavailable.
        if (state == -100 || recipe.GetByte15() >= kFirstHiddenCategory || recipe.GetName() == nullptr)
            continue;
        Entry& entry = m_entries[m_count++];
        entry.rowId = recipe.GetId();
        entry.name = recipe.GetName();
        entry.available = state == 0 ? 1 : 0;
    }
}

void CKitchenMenu::FillEntryDetails(int32_t index, ProductionDetails& details)
{
    // A negative index means no recipe is chosen; both texts then get the same common text and no
    // material lines are added.
    if (index < 0) {
        details.title = GetCommonText5111();
        details.explanation = GetCommonText5111();
        return;
    }
    const CCookingRecipeRow recipe = RecipeOf(m_entries[index].rowId);
    details.title = m_entries[index].name;
    details.explanation = recipe.GetDescription();
    for (int32_t i = 0; i < recipe.GetIngredientCount() && details.materialCount < kProductionMaterials; ++i) {
        const int32_t item = recipe.GetIngredientId(i);
        const int32_t count = recipe.GetIngredientCountByte(i);
        if (item < 0 || count == 0)
            continue;
        const int32_t line = details.materialCount++;
        details.materialName[line] = ItemGetNameText(item);
        details.owned[line] = Owned(item);
        details.needed[line] = count;
    }
}

bool CKitchenMenu::GetPicturePath(int32_t index, char* path, int32_t size, int32_t* option1, int32_t* option2)
{
    const CCookingRecipeRow recipe = RecipeOf(m_entries[index].rowId);
    if (!recipe.IsValid())
        return false;
    // The picture number comes from the recipe row, not from its id: a value of 7 gives
    // "k0007.gim".
    std::snprintf(path, size_t(size), "game:/menu/TexBnd/kitchin/k%04d.gim", static_cast<int>(recipe.GetValue24()));
    *option1 = -1;
    *option2 = 0;
    return true;
}

bool CKitchenMenu::OnDecide(int32_t index)
{
    // An unavailable recipe is turned down before the UI value, the question or the step changes.
    if (m_entries[index].available == 0)
        return false;
    // The row id is stored before the question opens, so it is already in place when the question
    // appears.
    UiValueSet(32, m_entries[index].rowId);
    OpenQuestion(kQuestion);
    PlayMenuSeDecide();
    m_step = kStepConfirm;
    return true;
}

void CKitchenMenu::OnConfirm(int32_t index)
{
    const CCookingRecipeRow recipe = RecipeOf(m_entries[index].rowId);
    if (recipe.IsValid()) {
        PlayMenuSe(3);
        // Cooking checks the recipe again and does nothing when it no longer holds.
        CKitchenRecord::CookRecipe(recipe, 0);
    }
    // The window closes even when the row is no longer valid and nothing was cooked.
    InfoWindowClose(m_window);
    PlayMenuSeDecide();
}
