#pragma once

#include "resource/cache/KeyedResourceManager.h"

// The cache of effect texture sets, by effect texture set number.
// Number-keyed, in the game-resource heap, with the default bucket count.
// Not made at start-up: the effects make it with their effect system (then
// AllocateBuckets) and destroy it when that ends (FreeBuckets first).
class CSfxTextureSetManager final : public CKeyedResourceManager
{
public:
    CSfxTextureSetManager();

    // The manager behind g_sfxTextureSetManager (null when the heap has no room).
    static void Create();
    // Destroys it and clears g_sfxTextureSetManager; nothing when there is none.
    static void Destroy();
};

extern CSfxTextureSetManager* g_sfxTextureSetManager;
