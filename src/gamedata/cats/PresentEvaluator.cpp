/*
 * Decides how a cat reacts to an item given as a present and turns the item's points into
 * experience. EvaluatePresent only works out the reaction and the points, limited by the room left
 * under a cap that depends on story progress. GivePresent evaluates first, then takes the item
 * from storage, sets it as the cat's held item and adds the points. Either failed step ends the
 * call before the cat is touched.
 */
#include "gamedata/cats/PresentEvaluator.h"

#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/items/ItemId.h"
#include "gamedata/items/ItemStack.h"
#include "gamedata/items/ItemStorage.h"
#include "resource/CharacterRow.h"

#include <algorithm>

CPresentEvaluator* g_presentEvaluator = nullptr;

namespace {

constexpr uint32_t kCanGiveOffset = 48;
constexpr uint32_t kSpecialValueOffset = 58;
constexpr uint32_t kCategoryOffset = 122;
constexpr uint32_t kPresentPointsOffset = 124;
constexpr uint32_t kLikedOffset = 78;
constexpr uint32_t kDislikedOffset = 81;
constexpr uint32_t kPresentPools = 2;
constexpr int32_t kExperienceCap = 999;
constexpr int32_t kExtendedExperienceCap = 9999;

CCatRecord* FindVillageCat(int32_t catId)
{
    CVillageData* village = GameDataVillage();
    // Null means no village or no used record with the id, so callers need a single test.
    return village != nullptr ? village->GetRoster().FindById(catId) : nullptr;
}

bool HasCategory(const CParamRowView& row, uint32_t offset, int32_t category)
{
    // Slots are compared as signed bytes; the caller rules out negative categories, which could
    // otherwise match a negative slot.
    for (uint32_t i = 0; i < 3; ++i)
        if (row.S8(offset + i) == category)
            return true;
    return false;
}

int32_t SaturatePoints(int64_t points)
{
    // The 64-bit input lets a doubled value such as 4,000,000,000 arrive whole before it is
    // clamped; negative points become 0.
    return static_cast<int32_t>(std::clamp<int64_t>(points, 0, CPresentEvaluator::kMaxPoints));
}

}  // namespace

void CPresentEvaluator::Create()
{
    if (g_presentEvaluator == nullptr)
        g_presentEvaluator = NewInHeap<CPresentEvaluator>(kHeapGameResource);
}

void CPresentEvaluator::Destroy()
{
    DeleteInHeap(g_presentEvaluator);
    g_presentEvaluator = nullptr;
}

bool CPresentEvaluator::EvaluatePresent(int16_t catId, int16_t itemId, uint8_t& reaction, int16_t& points) const
{
    // Set before the first return, so a false result leaves defined outputs.
    reaction = kNotEvaluated;
    points = 0;
    if (GetGameData() == nullptr || catId == -1)
        return false;
    const CCatRecord* cat = FindVillageCat(catId);
    const CCharacterRow character(static_cast<uint32_t>(static_cast<uint16_t>(catId)));
    if (cat == nullptr || !character.IsValid())
        return false;
    const CParamRowView item = ItemParamRow(itemId);
    if (!item.IsValid() || item.U8(kCanGiveOffset) == 0)
        return false;

    int32_t earned = 0;
    // This reaction skips the category lists and leaves earned at 0.
    if (catId == kSpecialCatId && item.S16(kSpecialValueOffset) >= 0) {
        reaction = kSpecial;
    } else {
        const int32_t category = item.S8(kCategoryOffset);
        const int64_t itemPoints = item.S32(kPresentPointsOffset);
        const CParamRowView& cats = character.GetRow();
        // Liked is tested first, so a category in both lists counts as liked. An item worth 30
        // earns 60 when liked, 30 when neutral and 0 when disliked.
        if (category >= 0 && HasCategory(cats, kLikedOffset, category)) {
            reaction = kLiked;
            earned = SaturatePoints(2 * itemPoints);
        } else if (category >= 0 && HasCategory(cats, kDislikedOffset, category)) {
            reaction = kDisliked;
        } else {
            reaction = kNeutral;
            earned = SaturatePoints(itemPoints);
        }
    }

    // A cat whose experience passed the cap (an older save, a lost flag)
    // has no room rather than a negative one.
    const CVillageData* current = GetGameData()->GetCurrentVillage();
    const bool extended = current != nullptr && current->GetProgress().IsStoryCleared();
    const int32_t cap = extended ? kExtendedExperienceCap : kExperienceCap;
    // With cap 999 and experience 990 the room is 9, so 60 earned points shrink to 9. A full cat
    // still accepts the present, for 0 points.
    const int32_t room = static_cast<int32_t>(std::clamp<int64_t>(int64_t{cap} - cat->GetExperience(), 0, kMaxPoints));
    points = static_cast<int16_t>(std::min(earned, room));
    return true;
}

bool CPresentEvaluator::GivePresent(int16_t catId, int16_t itemId) const
{
    uint8_t reaction = kNotEvaluated;
    int16_t points = 0;
    if (!EvaluatePresent(catId, itemId, reaction, points))
        return false;
    // Reached only after a successful evaluation, which also guarantees that the game data exists
    // here.
    if (!ItemStorageRemove(GetGameData()->GetItemStorage(), CItemId(itemId), 1, kPresentPools))
        return false;
    if (CCatRoster* roster = CurrentCatRoster()) {
        if (CCatRecord* record = roster->FindById(catId))
            record->SetHeldItem(itemId, 1);
    }
    AddPresentExperience(catId, static_cast<uint16_t>(points));
    return true;
}

void CPresentEvaluator::AddPresentExperience(int16_t catId, uint16_t points) const
{
    if (GetGameData() == nullptr)
        return;
    // The room left is not checked here; GivePresent passes points already limited by it. An
    // unknown cat is ignored.
    if (CCatRecord* cat = FindVillageCat(catId))
        cat->AddExperience(points, true);
}
