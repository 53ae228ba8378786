/*
 * Builds one text renderer per font entry over a shared master pack and hands them out by slot.
 * Load first drops what an earlier Load made, takes the pack over, then fills the slot array. The
 * registry constructed last is the one published in g_fontRegistry.
 */
#include "graphics/FontRegistry.h"

#include "foundation/memory/HeapAlloc.h"
#include "graphics/FontEntry.h"
#include "graphics/TextRenderer.h"

#include <cstring>

CFontRegistry* g_fontRegistry = nullptr;

namespace {
constexpr uint32_t kNeutral = 0xFF808080u;
}  // namespace

CFontRegistry::CFontRegistry() { g_fontRegistry = this; }

CFontRegistry::~CFontRegistry()
{
    Clear();
    // A registry constructed later may have taken the global over; its pointer must survive this
    // destructor.
    if (g_fontRegistry == this)
        g_fontRegistry = nullptr;
}

bool CFontRegistry::Load(void* masterPack, uint32_t masterSize, const CFontEntryList& entries, int32_t word)
{
    m_word = word;
    Clear();
    if (masterPack != nullptr && !m_pack.OpenOwned(masterPack, masterSize, kHeapSystem))
        FreeToOwnerHeap(masterPack);
    const int32_t count = entries.GetCount();
    if (count <= 0)
        return true;
    m_fonts = static_cast<CTextRenderer**>(AllocFromHeap(sizeof(CTextRenderer*) * size_t(count), kHeapSystem));
    if (m_fonts == nullptr)
        return false;
    // Slots of null entries stay null, which GetFont and HasFonts treat as no font.
    std::memset(m_fonts, 0, sizeof(CTextRenderer*) * size_t(count));
    m_count = count;
    for (int32_t i = 0; i < count; ++i)
        if (const CFontEntry* entry = entries.Get(i))
            m_fonts[i] = entry->CreateFont(m_pack);
    return true;
}

void CFontRegistry::Clear()
{
    // Renderers go before the pack whose data CreateFont passed to them.
    for (int32_t i = 0; i < m_count; ++i)
        DeleteInHeap(m_fonts[i]);
    FreeToOwnerHeap(m_fonts);
    m_fonts = nullptr;
    m_count = 0;
    m_pack.Release();
}

CTextRenderer* CFontRegistry::GetFont(int32_t slot) const
{
    return slot >= 0 && slot < m_count ? m_fonts[slot] : nullptr;
}

bool CFontRegistry::HasFonts() const
{
    for (int32_t i = 0; i < m_count; ++i)
        if (m_fonts[i] != nullptr)
            return true;
    return false;
}

void MainFontGlyphColour(CTextRenderer& renderer, const uint8_t* position, TextState& state)
{
    const uint8_t* p = position;
    const uint32_t code = ReadTextChar(p);
    // After 0x8745 sets neutral, a following 0x41 restores the default colour; a colour other than
    // neutral is left alone.
    if (code >= 0x8740 && code <= 0x874F)
        state.colour = kNeutral;
    else if (state.colour == kNeutral)
        state.colour = renderer.defaultColour;
}
