/*
 * Answers the event system's questions from the current village, the character manager, the news
 * presenter and the notice queue, and passes map entry and camera commands on. The instance keeps
 * no state, so each answer is that of the moment. What a missing piece gives differs by method:
 * -1, 0, false or the absent queue state.
 */
#include "app/GameEventServices.h"

#include "world/MapEntryPoint.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/manager/CharacterManager.h"
#include "field/CameraRegions.h"
#include "field/VillageNewsPresenter.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/facilities/FacilityKinds.h"
#include "menu/CultureShockQueue.h"

int32_t CGameEventServices::GetChoiceCatId(int32_t index) const
{
    const CCatRoster* roster = CurrentCatRoster();
    return roster != nullptr ? roster->GetApplicantId(index) : -1;
}

bool CGameEventServices::IsCharacterMotionFinished(int32_t characterId) const
{
    const CCharacterManager* manager = CCharacterManager::Get();
    // False covers a character that cannot be found as well as one whose motion has not finished;
    // the caller cannot tell the two apart.
    if (manager == nullptr || characterId < 0)
        return false;
    const int32_t handle = manager->FindHandleByCharacterId(characterId);
    const CActor* actor = handle >= 0 ? manager->Resolve(static_cast<EntityHandle>(handle)) : nullptr;
    const CActorRef* ref = actor != nullptr ? actor->GetRef() : nullptr;
    return ref != nullptr && ref->IsMotionFinished();
}

bool CGameEventServices::HasNewsPresenter() const { return g_villageNewsPresenter != nullptr; }

uint32_t CGameEventServices::GetImportedArrivalCount() const
{
    return g_villageNewsPresenter != nullptr ? g_villageNewsPresenter->GetImportedArrivals().Count() : 0;
}

void CGameEventServices::SetMapAreaEntry(int32_t entry) const { SetMapAreaEntryPoint(entry); }

void CGameEventServices::SetCameraPointEntered(int32_t key, bool entered) const
{
    if (g_cameraRegions != nullptr)
        g_cameraRegions->SetEntered(key, entered ? 1 : 0);
}

void CGameEventServices::PlayCameraPoint(int32_t key) const
{
    if (g_cameraRegions != nullptr)
        g_cameraRegions->PlayByKey(key);
}

int32_t CGameEventServices::GetNoticeQueueState() const
{
    const CCultureShockQueue* queue = GetCultureShockQueue();
    if (queue == nullptr)
        return kNoticeQueueAbsent;
    // Idle needs an empty queue that is also enabled: a disabled queue reads as busy even with
    // nothing in it.
    return queue->GetCount() == 0 && queue->IsEnabled() ? kNoticeQueueIdle : kNoticeQueueBusy;
}

CGameEventServices& GetGameEventServices()
{
    static CGameEventServices services;
    return services;
}

namespace {

const CVillageData* CurrentVillageData()
{
    const CGameData* data = GetGameData();
    return data != nullptr ? data->GetCurrentVillage() : nullptr;
}

// The facilities whose workers' production draws items each day.
constexpr int32_t kFirstProducingType = 5, kLastProducingType = 9;

}  // namespace

// A cat that joined today works for nothing, so a count of today's list is
// a worker's who was there before today.
bool CGameEventServices::HasProductsToReport() const
{
    const CVillageData* village = CurrentVillageData();
    // The village test sits in the loop condition, so without a village the answer is false. Both
    // ends are included: types 5, 6, 7, 8 and 9 are asked, and the first with a sum above 0 ends
    // the search.
    for (int32_t type = kFirstProducingType; village != nullptr && type <= kLastProducingType; ++type) {
        const CFacilityKind* facility = village->GetFacility(type);
        if (facility != nullptr && facility->SumTodayCounts() > 0)
            return true;
    }
    return false;
}

int32_t CGameEventServices::GetFeaturedCatId() const
{
    const CVillageData* village = CurrentVillageData();
    // Without a village the answer is 0, whereas GetChoiceCatId gives -1 without a roster.
    return village != nullptr ? village->GetProfileCatId() : 0;
}
