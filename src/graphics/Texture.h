#pragma once

#include <cstdint>

class CHeap;
struct CTextureImage;

// The texture handle that models, fonts, menus and effects hold and bind.
// It either owns one reference of its image (after Load) or borrows one
// (after Set with owned 0, or Attach); only an owning handle gives its
// reference back.
class CTexture
{
public:
    CTexture() = default;
    virtual ~CTexture() { Release(); }
    CTexture(const CTexture&) = delete;
    CTexture& operator=(const CTexture&) = delete;

    // Forwards to the attached update source; 0 without one (never set here).
    virtual int32_t Update(int32_t, int32_t) { return 0; }

    // An owning handle gives its reference back and empties; a borrowing one
    // keeps its pointer until the next Set, Load or Attach. The source slot
    // is forgotten in both cases.
    void Release();
    // Decodes an image file into a new image the handle owns. 1, or 0 with the
    // handle empty.
    int32_t Load(const uint8_t* data, int32_t size, int32_t picture, bool vram, CHeap* heap);
    void Set(CTextureImage* image, bool owned);
    // Borrows the image a slot holds and remembers the slot; null ignored.
    void Attach(CTextureImage** slot);
    // Writes the image's state into the list being recorded (the white texel
    // when empty). 1, or 0 when the list had no room.
    int32_t Bind() const;

    // The image's width or height; 0 without an image block.
    uint32_t GetWidth() const;
    uint32_t GetHeight() const;
    CTextureImage* GetImage() const { return m_image; }
    bool IsOwned() const { return m_owned != 0; }
    CTextureImage** GetSourceSlot() const { return m_sourceSlot; }

private:
    CTextureImage* m_image = nullptr;
    uint8_t m_owned = 0;
    void* m_updateSource = nullptr;
    CTextureImage** m_sourceSlot = nullptr;
};

uint32_t GetTextureWidth(const CTexture* texture);
uint32_t GetTextureHeight(const CTexture* texture);
