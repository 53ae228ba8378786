/*
 * Moves special items from the player's storage into a list of the current village, one item per
 * pass through a small step machine. The common steps hold the player, take an item and start its
 * talk; the kind's own steps wait for that talk and lead back to take another. When no item can be
 * taken, the last step lets the player go and cancels the request. Each kind supplies its village
 * list, and the ornament kind adds a fade around a change on the map.
 */
#include "screens/village/HandoverRequests.h"

#include "field/TalkManager.h"
#include "field/TalkWorld.h"
#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/items/ItemStorage.h"
#include "gamedata/items/SpecialItemIdSet.h"
#include "graphics/FadeSet.h"
#include "sound/SePlayer.h"
#include "village/VillageServices.h"

namespace {

constexpr int32_t kVolume = 127;

// The player's held-by-script bit, through the field world.
void LockPlayer() { GetTalkWorld().SetPlayerHeld(true); }
void UnlockPlayer() { GetTalkWorld().SetPlayerHeld(false); }

// Without a talk manager no talk starts, and IsTalkBusy then answers false, so the steps run on
// instead of waiting for a talk that will not come.
void StartTalk(int32_t talkId)
{
    if (g_talkManager != nullptr)
        g_talkManager->StartTalk(talkId, 0, -1);
}

bool IsTalkBusy() { return g_talkManager != nullptr && g_talkManager->IsBusy(); }

template <typename T>
T* CreateAndSubmit()
{
    T* request = NewInHeap<T>(kHeapGameResource);
    return CRequest::Submit(request) == 1 ? request : nullptr;
}

}  // namespace

// Each call scans the pool from its first slot and returns at the first item the list accepts.
// Refused numbers are kept in m_refused, since otherwise the next scan would offer the same item
// again.
int32_t CHandoverRequest::TakeNextItem()
{
    CGameData* data = GetGameData();
    CSpecialItemIdSetBase* list = GetList();
    if (data == nullptr || list == nullptr)
        return -1;
    for (const CItemStack& slot : *data->GetItemStorage().GetPool(kItemPoolSpecial)) {
        const int32_t number = slot.GetItem().GetNumber();
        if (slot.GetCount() == 0 || number <= 0 || !list->BelongsToGroup(number))
            continue;
        bool refused = false;
        for (int32_t i = 0; i < m_refusedCount; ++i)
            refused = refused || m_refused[i] == number;
        if (refused)
            continue;
        // Sixteen different numbers can be remembered. A seventeenth refusal returns -1, which the
        // caller treats as nothing left to take.
        if (!list->Add(number)) {
            if (m_refusedCount < kRefusedCapacity)
                m_refused[m_refusedCount++] = int16_t(number);
            else
                return -1;  // too many refusals to remember: stop rather than loop
            continue;
        }
        // The pool is touched after the list has accepted the number, so a refused item is not
        // lost. The return must follow at once, because the loop is still walking the pool that
        // was just changed.
        RemoveAllFromPool4(number);
        return number;
    }
    return -1;
}

// A kind handles its own step numbers and passes the rest here; other steps do nothing.
void CHandoverRequest::RunCommonStep(int32_t afterItem, int32_t noItem)
{
    switch (GetStep()) {
    case 0:
        LockPlayer();
        Start(int8_t(1));
        break;
    case 1: {
        const int32_t id = TakeNextItem();
        m_lastItem = int16_t(id);
        if (id >= 1) {
            StartTalk(kHandedTalk);
            PlaySe(kHandedSound, kVolume);
            Start(int8_t(afterItem));
        } else {
            // The "nothing" talk is for a request that handed over no item. After at least one
            // item, running out ends the sequence quietly.
            if (m_handed == 0) {
                StartTalk(kNothingTalk);
                PlaySe(kNothingSound, kVolume);
            }
            Start(int8_t(noItem));
        }
        break;
    }
    default:
        break;
    }
}

void CHandoverRequest::CountWhenTalkEnds(int32_t next)
{
    // Called at each update while the step lasts, so the item is counted once, on the update that
    // finds the talk over.
    if (IsTalkBusy())
        return;
    ++m_handed;
    Start(int8_t(next));
}

void CHandoverRequest::RunHandover()
{
    // With two items the steps run 0, 1, 2, 1, 2, 1, 3.
    switch (GetStep()) {
    case 2:
        CountWhenTalkEnds(1);
        return;
    case 3:
        UnlockPlayer();
        Cancel();
        return;
    default:
        RunCommonStep(2, 3);
        return;
    }
}

void CCostumeHandoverRequest::Update(float) { RunHandover(); }

CSpecialItemIdSetBase* CCostumeHandoverRequest::GetList() const
{
    CVillageData* village = GameDataVillage();
    return village != nullptr ? &village->GetSpecialSetA() : nullptr;
}

void CGalleryHandoverRequest::Update(float) { RunHandover(); }

CSpecialItemIdSetBase* CGalleryHandoverRequest::GetList() const
{
    // A null list makes TakeNextItem return -1, so the request ends through its normal last step
    // and the player is released.
    CVillageData* village = GameDataVillage();
    return village != nullptr ? &village->GetSpecialSetC() : nullptr;
}

void COrnamentSetupRequest::Update(float)
{
    // One ornament runs steps 1 to 7 and goes back to 1; step 8 is reached when step 1 finds no
    // further item. Step 5 can still use GetLastItem because nothing is taken between steps 1 and
    // 5.
    switch (GetStep()) {
    case 2:
        CountWhenTalkEnds(3);
        return;
    case 3:
        FadeOut(kFadeLayer, kFadeSeconds);
        Start(int8_t(4));
        return;
    case 4:
        // The map object must not change until the screen is fully covered.
        if (IsFading(kFadeLayer))
            return;
        Start(int8_t(5));
        return;
    case 5:
        // The ornament just placed shows under the cover of the fade.
        GetVillageServices().SetMapObjectDisplayFlags(GetLastItem(), 7);
        Start(int8_t(6));
        return;
    case 6:
        FadeIn(kFadeLayer, kFadeSeconds);
        Start(int8_t(7));
        return;
    case 7:
        // Waiting here keeps the next item's talk from starting while the screen is still fading
        // in.
        if (IsFading(kFadeLayer))
            return;
        Start(int8_t(1));
        return;
    case 8:
        // The objects set up are the noted items of the medal of key 30.
        if (CGameData* data = GetGameData())
            CheckMedalNotedItems(data->GetMedalRecord());
        UnlockPlayer();
        Cancel();
        return;
    default:
        RunCommonStep(2, 8);
        return;
    }
}

CSpecialItemIdSetBase* COrnamentSetupRequest::GetList() const
{
    CVillageData* village = GameDataVillage();
    return village != nullptr ? &village->GetSpecialSetB() : nullptr;
}

CCostumeHandoverRequest* CreateCostumeHandoverRequest() { return CreateAndSubmit<CCostumeHandoverRequest>(); }
CGalleryHandoverRequest* CreateGalleryHandoverRequest() { return CreateAndSubmit<CGalleryHandoverRequest>(); }
COrnamentSetupRequest* CreateOrnamentSetupRequest() { return CreateAndSubmit<COrnamentSetupRequest>(); }
