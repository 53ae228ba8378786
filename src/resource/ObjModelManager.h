#pragma once

#include "resource/cache/ResourceManager.h"

// The cache of object models, by object model name.
// Name-keyed, in the game-resource heap, with the default bucket count.
class CObjModelManager final : public CResourceManager
{
public:
    CObjModelManager();

    // The manager behind g_objModelManager (null when the heap has no room).
    static void Create();
    // Destroys it (entries still referenced are not destroyed) and clears
    // g_objModelManager; nothing when there is none.
    static void Destroy();
};

extern CObjModelManager* g_objModelManager;
