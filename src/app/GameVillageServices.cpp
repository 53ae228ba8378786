/*
 * Answers the village code's questions by forwarding each to the manager, record or queue that
 * knows. Those owners may not exist at the moment of the call, so most answers test for them first
 * and fall back to a fixed value: false, -1 or the base class's answer. Little state is kept here;
 * the exception is the array of notice handles, where PostNotice claims a slot, the caller keeps
 * its index, and ReleaseNotice frees it for the next post.
 */
#include "app/GameVillageServices.h"

#include "foundation/util/PadFocus.h"
#include "app/SceneKind.h"
#include "app/flow/GameFlowRequests.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/items/ItemNoticeFlow.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "event/QuestGauge.h"
#include "minigame/race/RaceProgress.h"
#include "world/Stage.h"
#include "field/ExperienceRewardRequest.h"
#include "field/TalkManager.h"
#include "field/VillageRequests.h"
#include "menu/UiSystem.h"
#include "multiplayer/NetSession.h"
#include "world/SceneHolder.h"
#include "sound/SePlayer.h"
#include "world/MapObject.h"
#include "world/ObjectManager.h"
#include "world/SceneHolder.h"

namespace {

// The village screens' selected cat.
constexpr int32_t kSelectedCatValue = 72;

}  // namespace

uint32_t CGameVillageServices::GetPadHeld(int32_t layer) const { return GetPadFocus().GetHeld(layer); }

uint32_t CGameVillageServices::GetPadPressed(int32_t layer) const { return GetPadFocus().GetPressed(layer); }

int32_t CGameVillageServices::GetPadAnalogX(int32_t layer) const { return GetPadFocus().GetAnalogX(layer); }

int32_t CGameVillageServices::GetPadAnalogY(int32_t layer) const { return GetPadFocus().GetAnalogY(layer); }

bool CGameVillageServices::IsFieldLayerEnabled() const { return GetPadFocus().IsFieldLayerEnabled(); }

// The leading :: picks the free function; without it the name would resolve to this member, which
// would then call itself for ever. The same holds for the other members that forward to a function
// of their own name.
bool CGameVillageServices::IsNetworkPlayDay() const { return ::IsNetworkPlayDay(); }

int32_t CGameVillageServices::GetTalkPartnerId() const
{
    // -1 stands for no talk manager, so callers need no separate test before asking.
    return g_talkManager != nullptr ? g_talkManager->GetPartnerId() : -1;
}

// True means only that a talk manager was there to take the request; its own reaction to the talk
// id is not reported back.
bool CGameVillageServices::StartTalk(int32_t talkId)
{
    if (g_talkManager == nullptr)
        return false;
    g_talkManager->StartTalk(talkId, 0, -1);
    return true;
}

void CGameVillageServices::PlaySe(int32_t id, int32_t volume) { ::PlaySe(id, volume); }

void CGameVillageServices::SetMapObjectDisplayFlags(int32_t objectId, uint32_t flags)
{
    // A missing manager and an unknown id both end as a null object, and the call then does
    // nothing.
    if (CMapObject* object = g_objectManager != nullptr ? g_objectManager->FindById(objectId) : nullptr)
        object->SetDisplayFlags(flags);
}

int32_t CGameVillageServices::GetSceneKind() const
{
    return g_sceneKind != nullptr ? g_sceneKind->GetKind() : CSceneKind::kNone;
}

float CGameVillageServices::GetSceneSeRange() const
{
    // Without a scene kind record the base class's range is used; the qualified name is needed,
    // since a plain call would come back to this override.
    return g_sceneKind != nullptr ? g_sceneKind->GetRange() : CVillageServices::GetSceneSeRange();
}

float CGameVillageServices::GetSceneSeRangeDefault() const
{
    return g_sceneKind != nullptr ? g_sceneKind->GetDefaultRange() : CVillageServices::GetSceneSeRangeDefault();
}

bool CGameVillageServices::HasSceneContext() const
{
    const CSceneHolder* holder = GetSceneHolder();
    return holder != nullptr && holder->IsBusy();
}

bool CGameVillageServices::HasTalkManager() const { return g_talkManager != nullptr; }

bool CGameVillageServices::IsTalkBusy() const { return g_talkManager != nullptr && g_talkManager->IsBusy(); }

// Has three answers: -1 without a holder, 1 when busy, 0 when free. Callers must not read it as a
// bool, because -1 would count as true.
int32_t CGameVillageServices::GetSceneHolderBusy() const
{
    const CSceneHolder* holder = GetSceneHolder();
    if (holder == nullptr)
        return -1;
    // The condition groups as (next scene or busy) ? 1 : 0. A next scene of 3 with no context
    // gives 1; a next scene of -1 with no context gives 0.
    return holder->GetNextScene() >= 0 || holder->IsBusy() ? 1 : 0;
}

// Uses the same three answers as GetSceneHolderBusy: -1 without a flow, 0 when idle, 1 otherwise.
int32_t CGameVillageServices::GetItemNoticeBusy() const
{
    const CItemNoticeFlow* flow = GetItemNoticeFlow();
    if (flow == nullptr)
        return -1;
    return flow->IsIdle() ? 0 : 1;
}

// The storage add that came first made the item the profile's last
// obtained one: the flow takes it from there.
void CGameVillageServices::StartItemNotice(int32_t, int32_t)
{
    if (CItemNoticeFlow* flow = GetItemNoticeFlow())
        flow->Start();
}

bool CGameVillageServices::HasRequestQueue() const { return GetRequestQueue() != nullptr; }

bool CGameVillageServices::SubmitPartyRequest(const int32_t (&cats)[24], int32_t flag, int32_t value)
{
    return ::SubmitPartyRequest(cats, flag, value);
}

int32_t CGameVillageServices::CountBlockingRequests() const { return CBlockingRequest::CountAlive(); }

void CGameVillageServices::SubmitClosingRequest() { ::SubmitClosingRequest(); }

bool CGameVillageServices::SubmitCastRequest(const int16_t* ids, int32_t count, int16_t firstValue, int16_t secondValue)
{
    return SubmitExperienceRewardRequest(ids, count, firstValue, secondValue);
}

int32_t CGameVillageServices::CountCastRequests() const { return CExperienceRewardRequest::CountAlive(); }

bool CGameVillageServices::IsMultiplayerSessionActive() const { return IsMultiplayerActive(); }

int32_t CGameVillageServices::GetSelectedCatId() const { return UiValueGet(kSelectedCatValue); }

void CGameVillageServices::SubmitCookingNotice(int32_t recipe, int32_t argument, int32_t catId, bool levelUp)
{
    ::SubmitCookingNotice(recipe, argument, catId, levelUp);
}

void CGameVillageServices::SubmitAptitudeReading(int32_t catId) { ::SubmitAptitudeReading(catId); }

// Takes the first handle that is not valid and returns its index as the notice's name. With
// handles 0 and 1 in use, the new notice becomes 2; once 0 is released, the next post gets 0
// again, so a caller must forget an index after releasing it.
int32_t CGameVillageServices::PostNotice(int32_t messageId, int32_t slot, int32_t kind, int32_t priority, int32_t icon,
                                         int32_t sound)
{
    for (int32_t i = 0; i < CNoticeQueue::kEntryCount; ++i) {
        if (m_notices[i].IsValid())
            continue;
        NoticeQueuePost(g_noticeQueue, m_notices[i], messageId, slot, kind, priority, icon, sound);
        // The post reports failure only through the handle, so it is tested again. A refused post
        // leaves the slot invalid and open to the next call.
        return m_notices[i].IsValid() ? i : kInvalidNotice;
    }
    return kInvalidNotice;
}

bool CGameVillageServices::IsNoticeValid(int32_t notice) const
{
    // The range tests come first, so that an index outside the array never reaches m_notices.
    return notice >= 0 && notice < CNoticeQueue::kEntryCount && m_notices[notice].IsValid();
}

int32_t CGameVillageServices::GetNoticeAnswer(int32_t notice) const
{
    // -1 covers both an invalid notice and one still waiting for its answer; IsNoticeValid tells
    // the two apart.
    if (!IsNoticeValid(notice) || m_notices[notice].IsAnswered() != 1)
        return -1;
    return m_notices[notice].GetResult();
}

void CGameVillageServices::ReleaseNotice(int32_t notice)
{
    if (notice >= 0 && notice < CNoticeQueue::kEntryCount)
        m_notices[notice].Release();
}

bool CGameVillageServices::StageAllowsPause() const
{
    const CStage* stage = CStage::Get();
    // Outside a quest there is nothing to hold the pause back, so a missing stage or gauge allows
    // it.
    if (stage == nullptr || g_questGauge == nullptr)
        return true;
    const int32_t state = stage->GetState();
    return g_questGauge->GetValue() >= 1 && state != CStage::kStateMade && state != CStage::kStateFinished &&
           !stage->GetCameraControl().IsChangingSection();
}

bool CGameVillageServices::HasPigRace() const { return g_raceProgress != nullptr; }

bool CGameVillageServices::PigRaceCanPause() const { return g_raceProgress != nullptr && g_raceProgress->CanPause(); }

void CGameVillageServices::SetLocalPlayerStatusFlags(uint16_t bits)
{
    const CCharacterManager* manager = CCharacterManager::Get();
    // Each lookup runs only if the one before it gave something, so a missing manager, player,
    // reference or status leaves everything unchanged.
    CActor* player = manager != nullptr ? manager->Resolve(manager->GetLocalPlayerHandle()) : nullptr;
    CActorRef* ref = player != nullptr ? player->GetRef() : nullptr;
    // The bits are added and none is cleared: flags 0x0001 with bits 0x0004 become 0x0005. The
    // cast is there because | works on int.
    if (CCharacterStatus* status = ref != nullptr ? ref->GetStatus() : nullptr)
        status->flags = static_cast<uint16_t>(status->flags | bits);
}
