#pragma once

#include <cstdint>

class CHeap;
class CPackReader;
class CTexture;

// One texture handle per entry of a texture pack (model files, font pages).
class CTextureSet
{
public:
    explicit CTextureSet(CHeap* heap = nullptr) : m_heap(heap) {}
    virtual ~CTextureSet() { Free(); }
    CTextureSet(const CTextureSet&) = delete;
    CTextureSet& operator=(const CTextureSet&) = delete;

    // Frees, then makes count empty handles from the set's heap. False when
    // the array could not be had (the count is still stored, the array null).
    bool Allocate(int32_t count);
    // Releases every handle and gives the array back.
    void Free();
    // Loads handle i from entry i of the pack for every entry below the
    // count; a load that fails leaves its handle empty. 0 when an entry has
    // no record, else 1.
    int32_t LoadFromPack(const CPackReader& pack);

    int32_t GetCount() const { return m_count; }
    // Null outside the array (or without one).
    CTexture* Get(int32_t index) const;

private:
    CHeap* m_heap;
    CTexture* m_textures = nullptr;
    int32_t m_count = 0;
};
