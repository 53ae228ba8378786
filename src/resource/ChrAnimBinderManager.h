#pragma once

#include "resource/cache/ResourceManager.h"

// The cache of animation binders, by animation binder name.
// Name-keyed, in the game-resource heap, with the default bucket count.
class CChrAnimBinderManager final : public CResourceManager
{
public:
    CChrAnimBinderManager();

    // The manager behind g_chrAnimBinderManager (null when the heap has no room).
    static void Create();
    // Destroys it (entries still referenced are not destroyed) and clears
    // g_chrAnimBinderManager; nothing when there is none.
    static void Destroy();
};

extern CChrAnimBinderManager* g_chrAnimBinderManager;
