#pragma once

#include "resource/cache/ResourceManager.h"

class CObjModelResource;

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

    // Reads the weapon binder (through the small-file cache) and builds.
    CObjModelResource* Acquire(const char* path, const char* name, bool transient);
    // Starts the read (no small-file cache); complete with UpdateLoad.
    CObjModelResource* AcquireAsync(const char* path, const char* name, bool transient);
};

extern CWeaponModelManager* g_weaponModelManager;
