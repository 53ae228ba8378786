/*
 * Sets an emotion on a character, holds the player and focuses the camera at the player's position
 * until the culture shock queue has run out. React records which of the hold and the camera it set
 * up itself, and Update undoes only those before going back to idle.
 */
#include "chr/items/CultureShockReaction.h"

#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "menu/CultureShockQueue.h"
#include "world/CameraManager.h"
#include "world/GameCamera.h"

namespace {

CCultureShockReaction* g_cultureShockReaction = nullptr;

CCharacterStatus* LocalPlayerStatus()
{
    const CCharacterManager* manager = CCharacterManager::Get();
    CActor* player = manager != nullptr ? manager->Resolve(manager->GetLocalPlayerHandle()) : nullptr;
    return player != nullptr && player->GetRef() != nullptr ? player->GetRef()->GetStatus() : nullptr;
}

}  // namespace

bool CCultureShockReaction::Create()
{
    if (g_cultureShockReaction == nullptr)
        g_cultureShockReaction = NewInHeap<CCultureShockReaction>(kHeapGameResource);
    return g_cultureShockReaction != nullptr;
}

void CCultureShockReaction::Destroy()
{
    DeleteInHeap(g_cultureShockReaction);
    g_cultureShockReaction = nullptr;
}

void CCultureShockReaction::React(uint32_t characterHandle)
{
    const CCharacterManager* manager = CCharacterManager::Get();
    CActor* actor = manager != nullptr ? manager->Resolve(EntityHandle(characterHandle)) : nullptr;
    CCharacterStatus* player = LocalPlayerStatus();
    CGameCamera* active = g_cameraManager != nullptr ? g_cameraManager->GetActiveCamera() : nullptr;
    // Everything is looked up before anything is changed, so a refused reaction leaves no hold or
    // camera behind.
    if (actor == nullptr || actor->GetRef() == nullptr || player == nullptr || active == nullptr)
        return;
    actor->GetRef()->SetEmotion(kEmotion);
    // Recorded only when the flag was clear, so a hold set elsewhere is not released by Update.
    if (!player->HasAnyFlag(kStatusHeldByScript)) {
        player->flags = uint16_t(player->flags | kStatusHeldByScript);
        m_playerHeld = 1;
    }
    const int32_t kind = active->GetKind();
    // A talk or focus camera already active is kept. Nothing is pushed then, and Update must not
    // pop.
    if (kind != kCameraKindTalk && kind != kCameraKindFocus) {
        const Vector4 at{player->position[0], player->position[1], player->position[2], 1.0f};
        if (g_cameraManager->ActivateFocusCamera(at) != nullptr)
            m_cameraPushed = 1;
    }
    m_state = kReacting;
}

void CCultureShockReaction::Update(float)
{
    const CCultureShockQueue* queue = GetCultureShockQueue();
    // The queue must be both empty and enabled before the player is released.
    if (m_state != kReacting || queue == nullptr || queue->GetCount() != 0 || !queue->IsEnabled())
        return;
    if (m_playerHeld != 0)
        if (CCharacterStatus* player = LocalPlayerStatus())
            player->flags = uint16_t(player->flags & ~kStatusHeldByScript);
    if (m_cameraPushed != 0 && g_cameraManager != nullptr)
        g_cameraManager->PopCamera();
    // Cleared so that the next reaction does not undo a hold or camera it never set.
    m_cameraPushed = m_playerHeld = 0;
    m_state = kIdle;
}

CCultureShockReaction* GetCultureShockReaction() { return g_cultureShockReaction; }
