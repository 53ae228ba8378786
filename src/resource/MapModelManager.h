#pragma once

#include "resource/cache/ResourceManager.h"

class CMapModelResource;

// The cache of map models, by map model name.
// Name-keyed, in the game-resource heap, with the default bucket count.
class CMapModelManager final : public CResourceManager
{
public:
    CMapModelManager();

    // The manager behind g_mapModelManager (null when the heap has no room).
    static void Create();
    // Destroys it (entries still referenced are not destroyed) and clears
    // g_mapModelManager; nothing when there is none.
    static void Destroy();

    // Reads the map binder; null when it cannot be read or holds no ".flver" entry.
    CMapModelResource* Acquire(const char* path, const char* name, bool transient);
};

extern CMapModelManager* g_mapModelManager;
