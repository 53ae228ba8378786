/*
 * Works through a list of cats, lowering fatigue, adding experience and handing out items for
 * reaching level 9 or crossing 3,000. Update is a step machine: kNextCat runs through the cats in
 * one call until one of them brings a talk or a reward, then leaves the loop, and m_next remembers
 * where to go on once the talks are over. Give stores an item and raises its notice, and GiveOnce
 * filters out items already owned before calling it.
 */
#include "field/ExperienceRewardRequest.h"

#include "chr/items/ItemNoticeFlow.h"
#include "field/TalkManager.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/items/ItemStack.h"
#include "gamedata/items/ItemStorage.h"
#include "menu/MenuSound.h"
#include "resource/CharacterRow.h"
#include "save/PlayerProfile.h"

#include <algorithm>

namespace {

constexpr int32_t kLevelUpTalk = 90001150;
constexpr int32_t kLevelUpSound = 15;
constexpr int32_t kTopLevel = 9;
constexpr int32_t kMark = 3000;
constexpr uint32_t kHeldPools = kItemPoolWarehouse | kItemPoolBox | kItemPoolSpecial;

// Steps: 0 the next cat; 1 after the level-up talk; 2 and every step that
// ends a chain: back to 0 once the talk is over; 3..14 the three rewards of
// each category in turn; 15 the end.
enum Step : int8_t {
    kNextCat = 0,
    kAfterLevelUp = 1,
    kBackWhenIdle = 2,
    kLevel9A = 3,
    kLevel9B = 6,
    kMarkA = 9,
    kMarkB = 12,
    kEnd = 15,
};

// The reward chains, by the step that hands out the first item.
struct Chain
{
    int8_t first;
    const int32_t* items;
};
constexpr Chain kChains[] = {
    {kLevel9A, kLevel9RewardsA},
    {kLevel9B, kLevel9RewardsB},
    {kMarkA, kMarkRewardsA},
    {kMarkB, kMarkRewardsB},
};

// Without a talk manager the answer is idle, so no step waits for a talk that can't run.
bool TalkIdle() { return g_talkManager == nullptr || !g_talkManager->IsBusy(); }

CCatRecord* FindCat(int32_t id)
{
    CGameData* data = GetGameData();
    CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    return village != nullptr && id >= 0 ? village->GetRoster().FindById(id) : nullptr;
}

}  // namespace

ERewardCategory RewardCategoryOf(const CCatRecord& cat)
{
    if (cat.IsImportedKindA())
        return ERewardCategory::kA;
    if (cat.IsImportedKindB())
        return ERewardCategory::kB;
    return ERewardCategory::kOwn;
}

CExperienceRewardRequest::CExperienceRewardRequest(const int16_t* ids, int32_t count, int32_t gain, int32_t fatigue)
    : m_gain(gain), m_fatigue(fatigue)
{
    // Raised here and lowered in the destructor, so CountAlive covers the request until it is
    // destroyed, not just until its last step.
    ++s_alive;
    std::fill(std::begin(m_ids), std::end(m_ids), int16_t(-1));
    // A null list or a negative count copies nothing. A count of 30 copies 24 ids; a count of 5
    // leaves the other 19 places at -1.
    const int32_t copied = ids == nullptr || count < 0 ? 0 : std::min(count, kCapacity);
    std::copy(ids, ids + copied, m_ids);
}

int32_t CExperienceRewardRequest::RewardItem(const CCatRecord& cat, int32_t index)
{
    const CCharacterRow row(static_cast<uint32_t>(cat.GetId()));
    if (!row.IsValid() || index < 0 || index > 1)
        return -1;
    // An unlinked cat takes the pair value for the index. For a linked cat the model alone
    // decides, so indexes 0 and 1 give the same item.
    if (row.GetImportedLink() == 0)
        return row.GetPairValue(index);
    switch (row.GetImportedModelId()) {
    case 110:
        return 5200;
    case 120:
        return 5201;
    case 130:
        return 5202;
    default:
        return -1;
    }
}

void CExperienceRewardRequest::Give(int32_t item)
{
    CGameData* data = GetGameData();
    // An item without its row would put a stack into the save that its
    // checks refuse.
    if (data == nullptr || item < 0 || !ItemParamRow(item))
        return;
    // When the storage refuses the item, neither the profile nor the notice hears of it.
    if (!ItemStorageAdd(data->GetItemStorage(), CItemId(item), 1, kItemPoolBox, true))
        return;
    if (CItemNoticeFlow* flow = GetItemNoticeFlow()) {
        if (CPlayerProfile* profile = GameDataPlayer())
            profile->SetLastObtained(item, 1);
        flow->Start();
    }
}

void CExperienceRewardRequest::GiveOnce(int32_t item)
{
    CGameData* data = GetGameData();
    CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    if (village == nullptr || item < 0)
        return;
    // While 5200 is still held, another kind-A cat reaching level 9 runs through the same steps
    // without getting a second one.
    if (ItemStorageCount(data->GetItemStorage(), CItemId(item), kHeldPools) > 0 ||
        village->GetSpecialSetA().Contains(item) || village->GetSpecialSetB().Contains(item) ||
        village->GetSpecialSetC().Contains(item))
        return;
    Give(item);
}

void CExperienceRewardRequest::Update(float)
{
    const int8_t step = GetStep();
    if (step == kNextCat) {
        while (m_next < kCapacity) {
            // The place is advanced before any return below, so the next pass starts with the
            // following cat. Ids below 1, among them the empty -1 places, are skipped.
            m_current = m_ids[m_next++];
            CCatRecord* cat = m_current >= 1 ? FindCat(m_current) : nullptr;
            if (cat == nullptr)
                continue;
            // The clamp holds the value in 0 to 99: 30 less a fatigue of 40 becomes 0, not -10.
            cat->SetFatigue(std::clamp(cat->GetFatigue() - m_fatigue, 0, 99));
            m_newLevel = 255;
            // Experience and level are both read before the gain is added, since the tests below
            // compare old with new.
            const int32_t before = cat->GetExperience();
            const int32_t level = cat->GetLevel();
            cat->AddExperience(m_gain, true);
            if (cat->GetLevel() != level) {
                m_newLevel = static_cast<uint8_t>(cat->GetLevel());
                if (g_talkManager != nullptr)
                    g_talkManager->StartTalk(kLevelUpTalk, 0, m_current);
                PlayMenuSe(kLevelUpSound);
                Start(kAfterLevelUp);
                return;
            }
            // Only the gain that crosses the mark counts: from 2,990 to 3,010 passes, from 3,000
            // to 3,020 does not. A level-up has already returned above.
            if (cat->GetExperience() > kMark - 1 && before < kMark) {
                switch (RewardCategoryOf(*cat)) {
                case ERewardCategory::kA:
                    // The chain's first item is handed out here; the chain steps continue with the
                    // second.
                    GiveOnce(5328);
                    Start(kMarkA);
                    return;
                case ERewardCategory::kB:
                    GiveOnce(5453);
                    Start(kMarkB);
                    return;
                case ERewardCategory::kOwn:
                    Give(RewardItem(*cat, 1));
                    Start(kBackWhenIdle);
                    return;
                }
            }
        }
        Start(kEnd);
        return;
    }
    if (step == kEnd) {
        Release();
        Cancel();
        return;
    }
    // Every step from here on waits for the running talk, so notices and talks don't overlap.
    if (!TalkIdle())
        return;
    if (step == kAfterLevelUp) {
        if (m_newLevel != kTopLevel) {
            Start(kNextCat);
            return;
        }
        const CCatRecord* cat = FindCat(m_current);
        // A cat that has gone meanwhile falls to kOwn, where the null test keeps it from being
        // given anything.
        const ERewardCategory category = cat != nullptr ? RewardCategoryOf(*cat) : ERewardCategory::kOwn;
        if (category == ERewardCategory::kA) {
            GiveOnce(5200);
            Start(kLevel9A);
        } else if (category == ERewardCategory::kB) {
            GiveOnce(5400);
            Start(kLevel9B);
        } else {
            if (cat != nullptr)
                Give(RewardItem(*cat, 0));
            Start(kBackWhenIdle);
        }
        return;
    }
    if (step == kBackWhenIdle) {
        Start(kNextCat);
        return;
    }
    // Within a chain: steps first, first + 1 hand out the second and third
    // items, first + 2 goes back to the next cat.
    for (const Chain& chain : kChains) {
        // Each chain covers three steps, 3 to 5, 6 to 8, 9 to 11 and 12 to 14, so at most one
        // matches. Step 7 is place 1 of the chain from 6: it gives items[2], 5402, and step 8
        // returns to the next cat.
        const int32_t at = step - chain.first;
        if (at < 0 || at > 2)
            continue;
        if (at == 2) {
            Start(kNextCat);
        } else {
            GiveOnce(chain.items[at + 1]);
            Start(static_cast<int8_t>(step + 1));
        }
        return;
    }
}

bool SubmitExperienceRewardRequest(const int16_t* ids, int32_t count, int32_t gain, int32_t fatigue)
{
    auto* request = NewInHeap<CExperienceRewardRequest>(kHeapGameResource, ids, count, gain, fatigue);
    return request != nullptr && CRequest::Submit(request) == 1;
}
