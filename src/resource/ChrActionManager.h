#pragma once

#include "resource/cache/ResourceManager.h"

// The cache of relocated character action files, by action file name.
// Name-keyed, in the game-resource heap, with the default bucket count.
class CChrActionManager final : public CResourceManager
{
public:
    CChrActionManager();

    // The manager behind g_chrActionManager (null when the heap has no room).
    static void Create();
    // Destroys it (entries still referenced are not destroyed) and clears
    // g_chrActionManager; nothing when there is none.
    static void Destroy();
};

extern CChrActionManager* g_chrActionManager;
