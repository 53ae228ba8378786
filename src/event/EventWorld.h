#pragma once

#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "graphics/MathTypes.h"

#include <cstdint>

// The characters the event commands reach: the local player (by the
// manager's local player handle) and the manager's lists. Null for anything
// missing.
inline CActor* EventLocalPlayer()
{
    const CCharacterManager* manager = CCharacterManager::Get();
    return manager != nullptr ? manager->Resolve(manager->GetLocalPlayerHandle()) : nullptr;
}

inline CActorRef* EventPlayerRef()
{
    const CActor* player = EventLocalPlayer();
    return player != nullptr ? player->GetRef() : nullptr;
}

inline CCharacterStatus* EventStatusOf(const CActor* actor)
{
    const CActorRef* ref = actor != nullptr ? actor->GetRef() : nullptr;
    return ref != nullptr ? ref->GetStatus() : nullptr;
}

inline CCharacterStatus* EventPlayerStatus() { return EventStatusOf(EventLocalPlayer()); }

inline Vector4 EventPositionOf(const CCharacterStatus& status)
{
    return {status.position[0], status.position[1], status.position[2], 1.0f};
}

// Roster cats in a quest are the second list's characters with status bit
// 0x40 (the enemy kinds); a cat's roster key is its status key.
inline CActor* EventFindRosterCat(int32_t key)
{
    const CCharacterManager* manager = CCharacterManager::Get();
    return manager != nullptr ? manager->FindEnemyByKey(key) : nullptr;
}
