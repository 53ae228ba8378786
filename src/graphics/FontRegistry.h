#pragma once

#include "fs/PackReader.h"

#include <cstdint>

class CFontEntryList;
class CTextRenderer;
struct TextState;

// The fonts by slot (0 main, 1 none, 2 title) with the master font pack kept
// open behind them. Made on the system heap at graphics start-up and
// published in g_fontRegistry.
class CFontRegistry
{
public:
    CFontRegistry();
    ~CFontRegistry();
    CFontRegistry(const CFontRegistry&) = delete;
    CFontRegistry& operator=(const CFontRegistry&) = delete;

    // Takes the master pack image over (a system-heap block, freed there by
    // Clear; null or malformed: fonts without a CCM) and makes one renderer
    // per entry; empty entries leave empty slots. The slot count is the
    // list's count. False when the slot array could not be had.
    bool Load(void* masterPack, uint32_t masterSize, const CFontEntryList& entries, int32_t word);
    // Deletes every renderer and the array, closes the pack.
    void Clear();
    // Once a frame before drawing; nothing to do.
    void FrameStep() {}

    int32_t GetCount() const { return m_count; }
    // Null for an empty slot or one outside the registry: no font.
    CTextRenderer* GetFont(int32_t slot) const;
    bool HasFonts() const;

private:
    CTextRenderer** m_fonts = nullptr;
    int32_t m_count = 0;
    int32_t m_word = 1;
    CPackReader m_pack;
};

extern CFontRegistry* g_fontRegistry;

// Font 0's per-character callback: the circled digits (0x8740..0x874F) draw
// neutral (0xFF808080, the glyph in its own colours); a neutral colour left
// on any other character becomes the font's default colour again.
void MainFontGlyphColour(CTextRenderer& renderer, const uint8_t* position, TextState& state);
