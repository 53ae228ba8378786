#pragma once

#include "resource/cache/ResourceManager.h"

#include <cstdint>

class CFileDataResource;
class CTextureResource;

// The cache of decoded textures, by file name without extension.
// Name-keyed, in the game-resource heap, with the default bucket count.
class CTextureManager final : public CResourceManager
{
public:
    static constexpr int32_t kMaxBinderTextures = 256;

    CTextureManager();
    // The manager behind g_textureManager (null when the heap has no room),
    // with the model texture services pointing at it.
    static void Create();
    // Destroys it (entries still referenced are not destroyed) and clears
    // g_textureManager; nothing when there is none.
    static void Destroy();

    // Keyed by the path's file name without extension. Null when the file
    // cannot be read; an entry that does not decode is still returned.
    CTextureResource* Acquire(const char* path, bool deviceMemory);
    // Starts the read; complete with CTextureResource::UpdateLoad. Null when
    // no read could be started.
    CTextureResource* AcquireAsync(const char* path, bool deviceMemory, bool useSmallFileCache);
    // Decodes caller-held data (which must outlive the entry); the entry is
    // returned whether or not it decodes, null only without data.
    CTextureResource* AcquireFromData(const char* name, const uint8_t* data, int32_t size, bool deviceMemory);
    // "%s.gim" of name in the binder, or its first ".gim" entry without one.
    CTextureResource* AcquireFirstGimFrom(CFileDataResource* binder, const char* name, bool deviceMemory);
    // Image index of a multi-image texture, keyed "%s_%02d".
    CTextureResource* AcquireSub(CTextureResource* parent, int32_t index);
    // Every ".gim" entry of the binder with its further images, at most 256,
    // in a new array of the game-resource heap (free with FreeToOwnerHeap);
    // null and 0 without a binder or textures.
    CTextureResource** AcquireAllFrom(CFileDataResource* binder, bool deviceMemory, int32_t* count);
};

extern CTextureManager* g_textureManager;
