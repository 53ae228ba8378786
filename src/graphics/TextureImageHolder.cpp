/*
 * Fills a holder with one texture image, either decoded from file data or cloned from an existing
 * image and given another palette. Both loaders refuse a holder that is already filled, so Release
 * has to come before a reload. The holder owns one reference to its image, which Release gives
 * back.
 */
#include "graphics/TextureImageHolder.h"

#include "foundation/memory/HeapManager.h"
#include "graphics/TextureImage.h"

int32_t CTextureImageHolder::Load(const uint8_t* data, int32_t size, int32_t picture, bool vram, CHeap* heap)
{
    if (m_image != nullptr)
        return 0;
    m_image = LoadTextureImage(data, size, picture, vram, heap);
    if (m_image == nullptr)
        return 0;
    // Reached only after a successful decode, so a failed load leaves the earlier counts as they
    // were.
    m_stats = GimBlockStats{};
    GetGimStats(&m_stats, data, size_t(size), kGimRootOffset);
    return 1;
}

int32_t CTextureImageHolder::LoadPaletteVariant(CTextureImageHolder& target, CTextureImage* const* sourceSlot,
                                                const uint8_t* data, int32_t size, int32_t paletteIndex, bool vram,
                                                CHeap* heap)
{
    if (target.m_image != nullptr || sourceSlot == nullptr || *sourceSlot == nullptr)
        return 0;
    // Mode 1 gives a separate record; with mode 0 the palette swap below would change the source's
    // own record.
    target.m_image = CloneTextureImage(*sourceSlot, 1);
    if (target.m_image == nullptr || data == nullptr || size <= 0 || !IsGimHeader(data, size_t(size)))
        return 0;
    SetPreferDeviceMemory(vram ? 1 : 0);
    SetOverrideHeap(heap);
    int32_t found = 0;
    const uint32_t picture = FindGimPicture(data, size_t(size), 0);
    const uint32_t block = picture != 0 ? FindChildBlock(data, size_t(size), picture, kGimPalette, paletteIndex) : 0;
    if (block != 0) {
        // The copy comes before the release, so if it fails the clone keeps the shared palette.
        if (uint8_t* palette = CopyGimPaletteBlock(data, size_t(size), block)) {
            // The shared palette stays with the source.
            ReleaseImageBlock(target.m_image->paletteBlock);
            target.m_image->paletteBlock = palette;
            // The bind record must name the new palette (and its load size).
            UpdateTextureImageInfo(target.m_image);
            found = 1;
        }
    }
    SetPreferDeviceMemory(0);
    return found;
}

void CTextureImageHolder::Release()
{
    ReleaseTextureImage(m_image);
    m_image = nullptr;
}
