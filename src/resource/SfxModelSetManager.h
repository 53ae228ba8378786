#pragma once

#include "resource/cache/KeyedResourceManager.h"

// The cache of effect model sets, by effect model set number.
// Number-keyed, in the game-resource heap, with the default bucket count.
// Not made at start-up: the effects make it with their effect system (then
// AllocateBuckets) and destroy it when that ends (FreeBuckets first).
class CSfxModelSetManager final : public CKeyedResourceManager
{
public:
    CSfxModelSetManager();

    // The manager behind g_sfxModelSetManager (null when the heap has no room).
    static void Create();
    // Destroys it and clears g_sfxModelSetManager; nothing when there is none.
    static void Destroy();
};

extern CSfxModelSetManager* g_sfxModelSetManager;
