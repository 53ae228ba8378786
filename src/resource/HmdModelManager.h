#pragma once

#include "resource/cache/ResourceManager.h"

class CFileDataResource;
class CHmdModelResource;

// The cache of world HMD models, by model name.
// Name-keyed, in the game-resource heap, with the default bucket count.
class CHmdModelManager final : public CResourceManager
{
public:
    CHmdModelManager();

    // The manager behind g_hmdModelManager (null when the heap has no room).
    static void Create();
    // Destroys it (entries still referenced are not destroyed) and clears
    // g_hmdModelManager; nothing when there is none.
    static void Destroy();

    // The binder's first entry whose name holds "%s.hmd" of name (cut to 31
    // characters); the entry is answered with or without a model.
    CHmdModelResource* AcquireFrom(CFileDataResource* file, const char* name, bool transient);
};

extern CHmdModelManager* g_hmdModelManager;
