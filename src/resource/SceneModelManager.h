#pragma once

#include "resource/cache/ResourceManager.h"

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
};

extern CSceneModelManager* g_sceneModelManager;
