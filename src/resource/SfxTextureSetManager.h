#pragma once

#include "resource/cache/KeyedResourceManager.h"

#include <cstdint>

class CFileDataResource;
class CTexture;
struct CTextureImage;

// An effect texture set: the texture decoded from the image "s%04d.gim" of
// an effect texture binder, keyed by the set number.
class CSfxTextureSet final : public CKeyedResource
{
public:
    // Destroys the texture and releases the file entry.
    ~CSfxTextureSet() override;

    // Null when the image could not be decoded.
    CTexture* GetTexture() const { return m_texture; }
    // The slot models attach to (its image null without a decoded texture).
    CTextureImage** GetImageSlot() { return &m_image; }
    CFileDataResource* GetFile() const { return m_file; }
    const uint8_t* GetData() const { return m_data; }
    int32_t GetSize() const { return m_size; }

    // Releases a finished file entry (its images are decoded): true when it did.
    bool ReleaseFileIfFinished();

private:
    friend class CSfxTextureSetManager;

    void Build(CFileDataResource* binder, int32_t number, bool deviceMemory);

    CFileDataResource* m_file = nullptr;
    CTexture* m_texture = nullptr;
    CTextureImage* m_image = nullptr;
    const uint8_t* m_data = nullptr;
    int32_t m_size = 0;
};

// The cache of effect texture sets, by effect texture set number.
// Number-keyed, in the game-resource heap, with the default bucket count.
// Not made at start-up: the effects make it with their effect system (then
// AllocateBuckets) and destroy it when that ends (FreeBuckets first).
class CSfxTextureSetManager final : public CKeyedResourceManager
{
public:
    static constexpr int32_t kMaxSetsPerBinder = 256;

    CSfxTextureSetManager();

    // The manager behind g_sfxTextureSetManager (null when the heap has no
    // room), with the keyed model texture services pointing at it.
    static void Create();
    // Destroys it and clears g_sfxTextureSetManager (and the services);
    // nothing when there is none.
    static void Destroy();

    // The set of that number with one more reference, built from the
    // binder's "s%04d.gim" unless it has a texture; a set whose image cannot
    // be decoded comes back without one. Null for a negative number or
    // without room.
    CSfxTextureSet* Acquire(CFileDataResource* binder, int32_t number, bool deviceMemory);
    // The sets of the entries whose names contain ".gim" and read "s%04d"
    // (others are skipped), at most 256. A new array from the game-resource
    // heap; null and count 0 without a binder or sets.
    CSfxTextureSet** AcquireAllFrom(CFileDataResource* binder, bool deviceMemory, int32_t* count);
};

extern CSfxTextureSetManager* g_sfxTextureSetManager;
