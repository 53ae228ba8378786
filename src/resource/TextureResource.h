#pragma once

#include "graphics/TextureImageHolder.h"
#include "resource/cache/ResourceManager.h"

#include <cstdint>

class CFileDataResource;
struct CTextureImage;

// One decoded texture shared by name: from a file, a binder entry, caller
// data or one image of a multi-image parent.
class CTextureResource final : public CResource
{
public:
    CTextureResource() = default;
    // Destroys the texture, releases the file entry and the parent.
    ~CTextureResource() override;

    // 1 once the texture is built (with or without an image); 0 while the
    // asynchronous read runs or without a read.
    int32_t UpdateLoad();
    // 1 when it released a finished file entry, else 0.
    int32_t ReleaseFileIfFinished();

    // Null until a texture was made (one that did not decode has no image).
    const CTextureImageHolder* GetTexture() const { return m_hasTexture ? &m_holder : nullptr; }
    // The image holder itself, for callers that decode into it directly.
    CTextureImageHolder& GetHolder() { return m_holder; }
    // The image, or null when none was decoded.
    CTextureImage* GetImage() const { return m_holder.GetImage(); }
    // The slot the decoded image lives in (models attach to it); null slot
    // contents without an image.
    CTextureImage** GetImageSlot() { return &m_image; }
    // Pictures in the image file (1 for anything but a multi-picture GIM).
    int32_t GetImageCount() const;
    CFileDataResource* GetFile() const { return m_file; }
    CTextureResource* GetParent() const { return m_parent; }
    const uint8_t* GetData() const { return m_data; }
    int32_t GetSize() const { return m_size; }

private:
    friend class CTextureManager;
    // Decodes picture of data into a new texture; false (no texture kept)
    // when it cannot be had or does not decode.
    bool Decode(const uint8_t* data, int32_t size, int32_t picture, bool deviceMemory, bool keepOnFailure);
    bool BuildFromFile(CFileDataResource* file, bool deviceMemory);
    void DestroyTexture();

    CFileDataResource* m_file = nullptr;
    CTextureImageHolder m_holder;
    uint8_t m_hasTexture = 0;
    CTextureImage* m_image = nullptr;
    const uint8_t* m_data = nullptr;
    int32_t m_size = 0;
    CTextureResource* m_parent = nullptr;
    int32_t m_deviceMemory = 0;
};

// The textures of one texture binder, shared by the caller's key.
class CTextureListResource final : public CResource
{
public:
    CTextureListResource() = default;
    // Releases every texture and frees the array; then the file entry.
    ~CTextureListResource() override;
    int32_t GetCount() const { return m_count; }
    CTextureResource* Get(int32_t index) const { return index >= 0 && index < m_count ? m_textures[index] : nullptr; }

private:
    friend class CTextureListManager;
    CFileDataResource* m_file = nullptr;
    CTextureResource** m_textures = nullptr;
    int32_t m_count = 0;
};

// A layout file's raw contents, shared by the caller's key.
class CLayoutFileResource final : public CResource
{
public:
    CLayoutFileResource() = default;
    ~CLayoutFileResource() override;
    // Null and 0 when the file could not be read.
    const uint8_t* GetData() const { return m_data; }
    int32_t GetSize() const { return m_size; }

private:
    friend class CLayoutFileManager;
    CFileDataResource* m_file = nullptr;
    const uint8_t* m_data = nullptr;
    int32_t m_size = 0;
};
