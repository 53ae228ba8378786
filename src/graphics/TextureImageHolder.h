#pragma once

#include "graphics/ImageDecoder.h"

#include <cstdint>

class CHeap;
struct CTextureImage;

// How the resource cache's texture resources own their images.
class CTextureImageHolder
{
public:
    CTextureImageHolder() = default;
    virtual ~CTextureImageHolder() { Release(); }
    CTextureImageHolder(const CTextureImageHolder&) = delete;
    CTextureImageHolder& operator=(const CTextureImageHolder&) = delete;

    // 0 when it already holds an image or decoding fails; on success the GIM
    // block counts of the data are filled in.
    int32_t Load(const uint8_t* data, int32_t size, int32_t picture, bool vram, CHeap* heap);
    // target holds a clone of the source slot's image whose palette is
    // replaced by the palette-index-th palette of picture 0 of the GIM data.
    // 0 when the target holds an image, the slot is empty, the clone fails
    // or that palette is not found (the clone then stays in the target).
    static int32_t LoadPaletteVariant(CTextureImageHolder& target, CTextureImage* const* sourceSlot,
                                      const uint8_t* data, int32_t size, int32_t paletteIndex, bool vram, CHeap* heap);
    void Release();

    CTextureImage* GetImage() const { return m_image; }
    const GimBlockStats& GetStats() const { return m_stats; }
    uintptr_t owner = 0;

private:
    CTextureImage* m_image = nullptr;
    GimBlockStats m_stats;
};
