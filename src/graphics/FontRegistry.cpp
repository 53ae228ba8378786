#include "graphics/FontRegistry.h"

#include "graphics/FontEntry.h"

int32_t CFontRegistry::Load(const void* masterPack, uint32_t masterSize, const CFontEntryList& entries, int32_t)
{
    int32_t made = 0;
    for (int32_t i = 0; i < entries.GetCount() && i < kSlotCount; ++i) {
        const CFontEntry* entry = entries.Get(i);
        m_fonts[i] = entry != nullptr ? entry->CreateFont(masterPack, masterSize) : nullptr;
        if (m_fonts[i] != nullptr)
            ++made;
    }
    return made;
}

bool CFontRegistry::HasFonts() const
{
    for (CTextRenderer* font : m_fonts)
        if (font != nullptr)
            return true;
    return false;
}

CTextRenderer* CFontRegistry::GetFont(int32_t slot) const
{
    return slot >= 0 && slot < kSlotCount ? m_fonts[slot] : nullptr;
}

void CFontRegistry::SetGlyphColourCallback(int32_t slot, GlyphColourCallback callback)
{
    if (slot >= 0 && slot < kSlotCount)
        m_callbacks[slot] = callback;
}

GlyphColourCallback CFontRegistry::GetGlyphColourCallback(int32_t slot) const
{
    return slot >= 0 && slot < kSlotCount ? m_callbacks[slot] : nullptr;
}

uint32_t MainFontGlyphColour(uint16_t code, uint32_t colour, uint32_t fontColour)
{
    constexpr uint32_t kNeutral = 0xFF808080u;
    if (code >= 0x8740 && code <= 0x874F)
        return kNeutral;
    return colour == kNeutral ? fontColour : colour;
}
