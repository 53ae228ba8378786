/*
 * Answers the cats' mood, emotion and AI calls by cat id, looking the character up afresh on each
 * call and keeping no pointer in between. Mood and emotion go through FindRef to the actor's ref,
 * while the AI calls pass the id straight to the AI manager. Without the character the getters
 * answer -1 or false and the setters do nothing.
 */
#include "app/GameCatCharacterLink.h"

#include "ai/AiManager.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/manager/CharacterManager.h"

namespace {

// Goes from id to handle to actor to ref, and a miss at any stage gives null. A negative id is
// refused before the lookup; id 0 passes and is looked up like the others.
CActorRef* FindRef(int32_t id)
{
    CCharacterManager* manager = CCharacterManager::Get();
    if (manager == nullptr || id < 0)
        return nullptr;
    const int32_t handle = manager->FindHandleByCharacterId(id);
    CActor* actor = handle >= 0 ? manager->Resolve(static_cast<EntityHandle>(handle)) : nullptr;
    return actor != nullptr ? actor->GetRef() : nullptr;
}

}  // namespace

bool CGameCatCharacterLink::HasCharacter(int32_t catId) const { return FindRef(catId) != nullptr; }

int32_t CGameCatCharacterLink::GetMoodId(int32_t catId) const
{
    const CActorRef* ref = FindRef(catId);
    return ref != nullptr ? ref->GetMoodId() : -1;
}

int32_t CGameCatCharacterLink::GetEmotionId(int32_t catId) const
{
    const CActorRef* ref = FindRef(catId);
    return ref != nullptr ? ref->GetEmotionId() : -1;
}

void CGameCatCharacterLink::SetMood(int32_t catId, int32_t mood)
{
    if (CActorRef* ref = FindRef(catId))
        ref->SetMood(mood);
}

void CGameCatCharacterLink::SetEmotion(int32_t catId, int32_t emotion)
{
    if (CActorRef* ref = FindRef(catId))
        ref->SetEmotion(emotion);
}

void CGameCatCharacterLink::ResetEmotion(int32_t catId)
{
    if (CActorRef* ref = FindRef(catId))
        ref->ResetEmotion();
}

// Nothing sets a shared facing on the character manager (the culture rule
// only asks for it by name), so the cat keeps its own.
void CGameCatCharacterLink::TurnToSharedFacing(int32_t) {}

void CGameCatCharacterLink::SuspendAi(int32_t catId)
{
    if (CAiManager* ai = CAiManager::Get())
        ai->SuspendCharacterAi(catId);
}

void CGameCatCharacterLink::ResumeAi(int32_t catId)
{
    if (CAiManager* ai = CAiManager::Get())
        ai->ResumeCharacterAi(catId);
}

void CGameCatCharacterLink::RestartBehaviour(int32_t catId)
{
    if (CAiManager* ai = CAiManager::Get())
        ai->RestartBehaviour(catId);
}

CGameCatCharacterLink& GetGameCatCharacterLink()
{
    static CGameCatCharacterLink link;
    return link;
}
