// The kitchen record's cooking: the recipes' tests, their ingredients and
// the rewards of their kinds.
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/items/ItemStorage.h"
#include "gamedata/records/ShopOfferRecords.h"
#include "resource/ParamManager.h"
#include "village/VillageServices.h"

#include <algorithm>

namespace {

constexpr int32_t kIngredients = 5;
// Values of the recipe's byte 15 that GiveReward treats specially. Any other value pays job
// points, provided the recipe's category is 0 or more.
constexpr int32_t kRestKind = 0;
constexpr int32_t kConditionKind = 3;
constexpr int32_t kRedrawKind = 4;
constexpr int32_t kConditionMax = 4;
constexpr int32_t kFatigueMax = 99;

CVillageData* Village()
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetCurrentVillage() : nullptr;
}

// The cat and whether its job level rose past 1, for the notice.
int32_t GiveReward(const CCookingRecipeRow& recipe, CVillageData& village, bool* levelUp)
{
    const int32_t kind = recipe.GetByte15();
    const int32_t amount = recipe.GetByte30();
    CCatRoster& roster = village.GetRoster();
    if (kind == kRestKind) {
        // Every resident cat of the ordinary kinds rests, not just the selected one. With an
        // amount of 50, fatigue 80 drops to 30 and fatigue 30 stops at 0.
        for (uint32_t i = 0; i < roster.GetUsedCount(); ++i) {
            CCatRecord* cat = roster.GetByIndex(static_cast<int32_t>(i));
            if (cat != nullptr && cat->IsResident() && cat->IsOrdinaryKind())
                cat->SetFatigue(std::clamp(cat->GetFatigue() - amount, 0, kFatigueMax));
        }
    } else if (kind == kConditionKind) {
        CVillageProfile& profile = village.GetProfile();
        // The recipe's amount plays no part here: the condition rises by one step and stops at 4,
        // so 3 becomes 4 and 4 stays 4.
        profile.SetDailyCondition(std::min(profile.GetDailyCondition() + 1, kConditionMax));
    } else if (kind == kRedrawKind) {
        village.GetProfile().RollDailyCondition();
    } else if (const int32_t job = recipe.GetCategory(); job >= 0) {
        CCatRecord* cat = roster.FindById(GetVillageServices().GetSelectedCatId());
        if (cat == nullptr)
            return -1;
        // The level is tested on both sides of AddJobPoints, so levelUp is set only by the reward
        // that carries the cat past level 1. A cat already above it leaves the flag false.
        const bool before = CCatRecord::IsJobLevelAbove1(cat->GetJobPoints(job));
        cat->AddJobPoints(job, amount);
        *levelUp = !before && CCatRecord::IsJobLevelAbove1(cat->GetJobPoints(job));
        return cat->GetId();
    }
    // -1 also covers the rewards that concern no single cat.
    return -1;
}

}  // namespace

int32_t CKitchenRecord::RecipeCount()
{
    const CParamManager* params = GetParamManager();
    return params != nullptr ? params->GetRowCount(CCookingRecipeRow::kTableKey) : 0;
}

CCookingRecipeRow CKitchenRecord::RecipeAt(int32_t index)
{
    const CParamManager* params = GetParamManager();
    if (params == nullptr || index < 0 || index >= params->GetRowCount(CCookingRecipeRow::kTableKey))
        return CCookingRecipeRow(-1);
    return CCookingRecipeRow(static_cast<int32_t>(params->GetRowId(CCookingRecipeRow::kTableKey, index)),
                             params->GetRowViewByIndex(CCookingRecipeRow::kTableKey, index));
}

// 0 when the recipe can be cooked, -100 when it is not on offer, -99 when an ingredient is short.
// The cat test comes first, so -99 implies that the recipe is otherwise available.
int32_t CKitchenRecord::RecipeState(const CCookingRecipeRow& recipe)
{
    CGameData* data = GetGameData();
    CVillageData* village = Village();
    if (!recipe.IsValid() || data == nullptr || village == nullptr)
        return -100;
    const CCatRecord* cat = village->GetRoster().FindByIdConst(recipe.GetValue28());
    // A cat missing from the roster does not block the recipe; one that is listed but not resident
    // does.
    if (cat != nullptr && !cat->IsResident())
        return -100;
    for (int32_t i = 0; i < kIngredients; ++i) {
        const int32_t item = recipe.GetIngredientId(i);
        const uint32_t count = static_cast<uint32_t>(recipe.GetIngredientCountByte(i));
        // A slot with an item or count below 1 asks for nothing. Two held against a count of three
        // gives -99.
        if (item >= 1 && count >= 1 && ItemStorageCount(data->GetItemStorage(), CItemId(item), kItemPoolBox) < count)
            return -99;
    }
    return 0;
}

// Returns 1 when cooked, and 0 with the storage untouched when refused. State 0 also proves that
// the game data and the village exist, which is why both are used below without a null test.
int32_t CKitchenRecord::CookRecipe(const CCookingRecipeRow& recipe, int32_t argument)
{
    if (RecipeState(recipe) != 0)
        return 0;
    CGameData* data = GetGameData();
    for (int32_t i = 0; i < kIngredients; ++i) {
        const int32_t item = recipe.GetIngredientId(i);
        const uint32_t count = static_cast<uint32_t>(recipe.GetIngredientCountByte(i));
        if (item < 1 || count == 0)
            break;
        ItemStorageRemove(data->GetItemStorage(), CItemId(item), count, kItemPoolBox);
    }
    // GiveReward writes this flag only on the job points path, so it needs its false start for the
    // other rewards.
    bool levelUp = false;
    const int32_t catId = GiveReward(recipe, *Village(), &levelUp);
    GetVillageServices().SubmitCookingNotice(recipe.GetId(), argument, catId, levelUp);
    return 1;
}
