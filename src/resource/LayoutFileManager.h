#pragma once

#include "resource/cache/ResourceManager.h"

class CLayoutFileResource;

// The cache of layout files, by the file name of their path.
// Name-keyed, in the game-resource heap, with the default bucket count.
class CLayoutFileManager final : public CResourceManager
{
public:
    CLayoutFileManager();
    // The manager behind g_layoutFileManager (null when the heap has no room).
    static void Create();
    // Destroys it (entries still referenced are not destroyed) and clears
    // g_layoutFileManager; nothing when there is none.
    static void Destroy();

    // The entry of key, read from path on first use; its data is null and
    // its size 0 when the file cannot be read. Null only for a null key or
    // no room.
    CLayoutFileResource* Acquire(const char* path, const char* key);
};

extern CLayoutFileManager* g_layoutFileManager;
