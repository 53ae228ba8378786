#pragma once

#include <cstdint>

class CFontEntryList;
class CTextRenderer;

// How a font recolours a glyph: takes the character code, the glyph's colour
// and the font's current colour, returns the colour to draw with.
using GlyphColourCallback = uint32_t (*)(uint16_t code, uint32_t colour, uint32_t fontColour);

// The fonts by slot (0 main, 1 none, 2 title). Made on the system heap at
// graphics start-up.
class CFontRegistry
{
public:
    static constexpr int32_t kSlotCount = 4;

    // Makes every entry's font from the master pack image. flag 1: fonts are
    // made from the master pack. Returns the number of fonts made.
    int32_t Load(const void* masterPack, uint32_t masterSize, const CFontEntryList& entries, int32_t flag);
    bool HasFonts() const;
    CTextRenderer* GetFont(int32_t slot) const;
    void SetGlyphColourCallback(int32_t slot, GlyphColourCallback callback);
    GlyphColourCallback GetGlyphColourCallback(int32_t slot) const;
    // The registry's frame step.
    void FrameStep() {}

private:
    CTextRenderer* m_fonts[kSlotCount] = {};
    GlyphColourCallback m_callbacks[kSlotCount] = {};
};

// The main font's glyph colours: the circled digits (0x8740..0x874F) draw in
// their own colours (neutral 0xFF808080); any other glyph left neutral takes
// the font's colour, other colours stay.
uint32_t MainFontGlyphColour(uint16_t code, uint32_t colour, uint32_t fontColour);
