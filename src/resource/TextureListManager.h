#pragma once

#include "resource/cache/ResourceManager.h"

// The cache of texture lists, by file name without extension.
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
};

extern CTextureListManager* g_textureListManager;
