#pragma once

#include "resource/cache/ResourceManager.h"

// The cache of FLVER models, by model name.
// Name-keyed, in the game-resource heap, with the default bucket count.
class CFlverModelManager final : public CResourceManager
{
public:
    CFlverModelManager();

    // The manager behind g_flverModelManager (null when the heap has no room).
    static void Create();
    // Destroys it (entries still referenced are not destroyed) and clears
    // g_flverModelManager; nothing when there is none.
    static void Destroy();
};

extern CFlverModelManager* g_flverModelManager;
