#pragma once

#include "resource/cache/ResourceManager.h"

class CChrAnimBinder;
class CFileDataResource;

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

    // Reads the binder at path (no small-file cache) and builds; null when
    // it cannot be read or holds no animation.
    CChrAnimBinder* Acquire(const char* path, const char* name, bool transient);
    // Builds from a binder already held (one more reference on it while the
    // entry keeps it).
    CChrAnimBinder* AcquireFrom(CFileDataResource* file, const char* name, bool transient);
};

extern CChrAnimBinderManager* g_chrAnimBinderManager;
