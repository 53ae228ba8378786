#pragma once

#include "resource/cache/ResourceManager.h"

class CFileDataResource;
class CFlverModelResource;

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

    // Reads the binder at path (through the small-file cache) and builds.
    // Null when the file cannot be read; a binder without a model still
    // gives an entry (without a model). Transient entries keep no file.
    CFlverModelResource* Acquire(const char* path, const char* name, bool deviceMemory, bool transient);
    // Starts the read; complete with CFlverModelResource::UpdateLoad.
    CFlverModelResource* AcquireAsync(const char* path, const char* name, bool deviceMemory, bool transient);
    // Builds from a binder file already held (adding a reference to it
    // unless transient).
    CFlverModelResource* AcquireFrom(CFileDataResource* file, const char* name, bool deviceMemory, bool transient);
};

extern CFlverModelManager* g_flverModelManager;
