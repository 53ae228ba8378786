/*
 * Polls the local player's components first, then the pad focus and the pending scene requests,
 * and turns down the player at the first obstacle found.
 */
#include "app/PlayerActCheck.h"

#include "foundation/util/PadFocus.h"
#include "app/flow/SceneRequests.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorComponents.h"
#include "chr/manager/CharacterManager.h"

namespace {
constexpr uint16_t kHeldByRequest = 0x100;
}

bool GamePlayerCanAct()
{
    const CCharacterManager* characters = CCharacterManager::Get();
    const CActor* player = characters != nullptr ? characters->Resolve(characters->GetLocalPlayerHandle()) : nullptr;
    const CActorComponents* components = player != nullptr ? player->GetComponents() : nullptr;
    // A missing manager, player or component set all arrive here as null, so having no local
    // player counts as being unable to act.
    if (components == nullptr || !components->HasActionScriptPlayer())
        return false;
    const CPadFocus& pad = GetPadFocus();
    if (pad.IsWindowLayerSet() || pad.IsMessageLayerSet() || pad.IsSceneLayerSet())
        return false;
    return (components->GetStatusFlags() & kHeldByRequest) == 0 && !g_sceneRequests.IsAnyPending();
}
