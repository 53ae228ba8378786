#pragma once

#include "resource/cache/ResourceManager.h"

// The cache of weapon models, by weapon model name.
// Name-keyed, in the game-resource heap, with the default bucket count.
class CWeaponModelManager final : public CResourceManager
{
public:
    CWeaponModelManager();

    // The manager behind g_weaponModelManager (null when the heap has no room).
    static void Create();
    // Destroys it (entries still referenced are not destroyed) and clears
    // g_weaponModelManager; nothing when there is none.
    static void Destroy();
};

extern CWeaponModelManager* g_weaponModelManager;
