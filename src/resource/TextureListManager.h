#pragma once

#include "resource/cache/ResourceManager.h"

class CTextureListResource;

// The cache of texture lists (texture binders), by the caller's key.
// Name-keyed, in the game-resource heap, with the default bucket count.
class CTextureListManager final : public CResourceManager
{
public:
    CTextureListManager();
    // The manager behind g_textureListManager (null when the heap has no room).
    static void Create();
    // Destroys it (entries still referenced are not destroyed) and clears
    // g_textureListManager; nothing when there is none.
    static void Destroy();

    // Every texture of the binder at path; null when it cannot be read or
    // holds no ".gim" entry.
    CTextureListResource* Acquire(const char* path, const char* key, bool deviceMemory);
};

extern CTextureListManager* g_textureListManager;
