#pragma once

#include "resource/cache/ResourceManager.h"

class CHeap;
class CSceneModelResource;

// The cache of scene models, by scene name.
// Name-keyed, in the game-resource heap, with the default bucket count.
class CSceneModelManager final : public CResourceManager
{
public:
    CSceneModelManager();

    // The manager behind g_sceneModelManager (null when the heap has no room).
    static void Create();
    // Destroys it (entries still referenced are not destroyed) and clears
    // g_sceneModelManager; nothing when there is none.
    static void Destroy();

    // Starts reading the scene binder at path into heap (no small-file
    // cache); the entry is made in heap too. Complete with
    // CSceneModelResource::UpdateLoad. A scene of that name already cached is
    // shared. Null for a null name, and for a new scene without path or
    // heap or whose read cannot start.
    CSceneModelResource* AcquireAsync(const char* path, const char* name, CHeap* heap);
};

extern CSceneModelManager* g_sceneModelManager;
