/*
 * Keeps an array of textures in one block from the set's heap and fills it from a pack, entry i
 * going to slot i. Allocate has to run before LoadFromPack, because entries without a slot are
 * skipped.
 */
#include "graphics/TextureSet.h"

#include "foundation/memory/HeapAlloc.h"
#include "fs/PackReader.h"
#include "graphics/Texture.h"

#include <new>

bool CTextureSet::Allocate(int32_t count)
{
    Free();
    // A negative count becomes 0, and an empty set succeeds even without a heap.
    m_count = count > 0 ? count : 0;
    if (m_count == 0 || m_heap == nullptr)
        return m_count == 0;
    void* block = m_heap->AllocAligned(uint32_t(sizeof(CTexture)) * uint32_t(m_count), 8);
    if (block == nullptr)
        return false;
    m_textures = static_cast<CTexture*>(block);
    for (int32_t i = 0; i < m_count; ++i)
        ::new (&m_textures[i]) CTexture;
    return true;
}

void CTextureSet::Free()
{
    if (m_textures != nullptr) {
        // The textures were built by placement new, so each is destroyed by hand before the block
        // is freed.
        for (int32_t i = 0; i < m_count; ++i)
            m_textures[i].~CTexture();
        FreeToOwnerHeap(m_textures);
    }
    m_textures = nullptr;
    m_count = 0;
}

CTexture* CTextureSet::Get(int32_t index) const
{
    return m_textures != nullptr && index >= 0 && index < m_count ? &m_textures[index] : nullptr;
}

int32_t CTextureSet::LoadFromPack(const CPackReader& pack)
{
    for (int32_t i = 0; i < pack.GetEntryCount(); ++i) {
        PackEntry entry;
        if (!pack.GetEntry(i, &entry))
            return 0;
        // The entry's size is known: an empty one is no picture, never a
        // picture of unknown size.
        CTexture* texture = Get(i);
        // The upper bound keeps the cast to int32_t from turning negative.
        if (texture != nullptr && entry.dataSize > 0 && entry.dataSize <= 0x7FFFFFFFu)
            texture->Load(pack.EntryData(&entry), int32_t(entry.dataSize), 0, false, nullptr);
    }
    return 1;
}
