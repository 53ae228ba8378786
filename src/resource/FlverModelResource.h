#pragma once

#include "graphics/ModelResource.h"
#include "resource/cache/ResourceManager.h"

#include <cstdint>

class CFileDataResource;
class CFlverModel;
class CModelDrawData;
class CTextureResource;

// A FLVER model out of a binder, with the binder's textures.
class CFlverModelResource final : public CResource, public CModelResource
{
public:
    CFlverModelResource() = default;
    // Releases the textures, destroys the model, releases the file entry.
    ~CFlverModelResource() override;

    // 1 once built (also without a model), 0 while the read runs.
    int32_t UpdateLoad();
    // The draw data instances of the model are made for; null without a model.
    CModelDrawData* GetModelData() const override;
    // The model's entry name; the binder name without a model.
    const char* GetModelName() const override;
    void AddModelReference() override { AddRef(); }
    // Released to the FLVER model cache.
    void ReleaseModelReference() override;
    CFlverModel* GetModel() const { return m_model; }
    int32_t GetTextureCount() const { return m_textureCount; }
    CTextureResource* GetTexture(int32_t index) const
    {
        return index >= 0 && index < m_textureCount ? m_textures[index] : nullptr;
    }
    CFileDataResource* GetFile() const { return m_file; }

private:
    friend class CFlverModelManager;
    // The binder's textures, then its model ("%s.flver" of name, or the first
    // ".flver" entry without one). False when a model is there already.
    bool Build(CFileDataResource* file, const char* name, bool deviceMemory, bool transient);

    CFileDataResource* m_file = nullptr;
    CFlverModel* m_model = nullptr;
    CTextureResource** m_textures = nullptr;
    int32_t m_textureCount = 0;
    uint8_t m_deviceMemory = 0;
    uint8_t m_transient = 0;
    uint8_t m_built = 0;
};
