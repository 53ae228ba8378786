/*
 * Carries out one put or take on the current village's card shelf as a request spread over many
 * updates. The steps run 0, 1, 2, 5, 6, 3, 4, 7 and end at 8, so the numbers do not follow the
 * order of play. The shelf changes in step 2, between fade-out and fade-in, and the player stays
 * held from step 0 to step 7.
 */
#include "field/CardRequest.h"

#include "field/TalkManager.h"
#include "field/TalkWorld.h"
#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/records/VillageCard.h"
#include "gamedata/records/VillageCardSet5.h"
#include "graphics/FadeSet.h"
#include "sound/SePlayer.h"

namespace {

CVillageCardSet5* Shelf()
{
    CGameData* data = GetGameData();
    CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    return village != nullptr ? &village->GetCardSet() : nullptr;
}

}  // namespace

void CDisplayCardRequest::Update(float)
{
    switch (GetStep()) {
    case 0:
        GetTalkWorld().SetPlayerHeld(true);
        FadeOut(0, kFadeSeconds);
        Start(1);
        break;
    case 1:
        if (!IsFading(0))
            Start(2);
        break;
    case 2:
        // Without a shelf or card nothing changes, but the steps go on, so the fade is undone and
        // the player released.
        if (CVillageCardSet5* shelf = Shelf(); shelf != nullptr && m_card != nullptr) {
            if (m_put != 0) {
                shelf->Put(m_card, m_slot);
                shelf->Select(m_slot);
            } else {
                shelf->Select(m_slot);
                // The card may be one of the shelf's own places.
                const CVillageCard copy = *m_card;
                shelf->Remove(copy);
            }
        }
        Start(5);
        break;
    case 5:
        FadeIn(0, kFadeSeconds);
        Start(6);
        break;
    case 6:
        if (!IsFading(0))
            Start(3);
        break;
    case 3:
        // Until the talk manager is ready the request stays in this step and tries again on the
        // next update.
        if (g_talkManager != nullptr && g_talkManager->IsReady()) {
            g_talkManager->StartTalk(m_put != 0 ? kPutTalk : kTakeTalk, 0, -1);
            PlaySe(11, 127);
            Start(4);
        }
        break;
    case 4:
        // A missing manager counts as a finished talk, so the player is not left held.
        if (g_talkManager == nullptr || !g_talkManager->IsBusy())
            Start(7);
        break;
    case 7:
        GetTalkWorld().SetPlayerHeld(false);
        Cancel();
        SetStep(8);
        break;
    default:
        break;
    }
}

CDisplayCardRequest* CreateCardRequest(const CVillageCard* card, int32_t slot, uint8_t put)
{
    // The request keeps the card's pointer, not a copy, so the card must stay alive until step 2
    // has run.
    CDisplayCardRequest* request = NewInHeap<CDisplayCardRequest>(kHeapGameResource, card, slot, put);
    return CRequest::Submit(request) == 1 ? request : nullptr;
}

void InstallCardRequests()
{
    CVillageCardSet5::SetCardRequestPoster([](const CVillageCard* card, int32_t a, int32_t b) {
        return CreateCardRequest(card, a, static_cast<uint8_t>(b)) != nullptr;
    });
}
