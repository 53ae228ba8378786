/*
 * Implements the texture handle as a thin layer over image records: Load, Set and Attach each drop
 * the previous hold before taking a new image, and Bind and the size getters pass through to
 * whatever is held. The owned flag decides whether Release gives a reference back.
 */
#include "graphics/Texture.h"

#include "foundation/util/LittleEndian.h"
#include "graphics/TextureImage.h"

void CTexture::Release()
{
    if (m_owned && m_image != nullptr) {
        ReleaseTextureImage(m_image);
        m_image = nullptr;
        m_owned = 0;
    }
    m_sourceSlot = nullptr;
}

int32_t CTexture::Load(const uint8_t* data, int32_t size, int32_t picture, bool vram, CHeap* heap)
{
    Release();
    // Release leaves a borrowed pointer in place, so it is cleared here and a failed decode leaves
    // the handle empty.
    m_image = nullptr;
    m_owned = 0;
    CTextureImage* image = LoadTextureImage(data, size, picture, vram, heap);
    if (image == nullptr)
        return 0;
    m_image = image;
    m_owned = 1;
    return 1;
}

void CTexture::Set(CTextureImage* image, bool owned)
{
    Release();
    m_image = image;
    m_owned = owned ? 1 : 0;
}

void CTexture::Attach(CTextureImage** slot)
{
    if (slot == nullptr)
        return;
    Set(*slot, false);
    // Stored after Set, whose Release call would wipe the slot again.
    m_sourceSlot = slot;
}

int32_t CTexture::Bind() const { return BindTextureImage(m_image); }

uint32_t CTexture::GetWidth() const
{
    const uint8_t* block = m_image != nullptr ? m_image->imageBlock : nullptr;
    return block != nullptr ? LoadLe16(block + ImageBlock::kWidth) : 0;
}

uint32_t CTexture::GetHeight() const
{
    const uint8_t* block = m_image != nullptr ? m_image->imageBlock : nullptr;
    return block != nullptr ? LoadLe16(block + ImageBlock::kHeight) : 0;
}

uint32_t GetTextureWidth(const CTexture* texture) { return texture != nullptr ? texture->GetWidth() : 0; }
uint32_t GetTextureHeight(const CTexture* texture) { return texture != nullptr ? texture->GetHeight() : 0; }
