#pragma once

#include "graphics/TextureImageHolder.h"
#include "resource/cache/ResourceManager.h"

// A decoded texture shared by name through the texture cache: the image
// holder owns the engine image that menus and models bind. The acquisitions
// that fill it belong to the texture cache.
class CTextureResource : public CResource
{
public:
    CTextureImageHolder& GetHolder() { return m_holder; }
    // The image, or null when none was decoded.
    CTextureImage* GetImage() const { return m_holder.GetImage(); }

private:
    CTextureImageHolder m_holder;
};
