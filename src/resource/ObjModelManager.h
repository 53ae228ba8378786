#pragma once

#include "resource/cache/ResourceManager.h"

class CObjModelResource;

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

    // Reads the object binder (no small-file cache) and builds.
    CObjModelResource* Acquire(const char* path, const char* name, bool transient);
    // Starts the read; complete with CObjModelResource::UpdateLoad.
    CObjModelResource* AcquireAsync(const char* path, const char* name, bool transient);
};

extern CObjModelManager* g_objModelManager;
