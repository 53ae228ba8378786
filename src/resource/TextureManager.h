#pragma once

#include "resource/cache/ResourceManager.h"

// The cache of decoded textures, by file name without extension.
// Name-keyed, in the game-resource heap, with the default bucket count.
class CTextureManager final : public CResourceManager
{
public:
    CTextureManager();

    // The manager behind g_textureManager (null when the heap has no room).
    static void Create();
    // Destroys it (entries still referenced are not destroyed) and clears
    // g_textureManager; nothing when there is none.
    static void Destroy();
};

extern CTextureManager* g_textureManager;
