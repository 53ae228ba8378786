#pragma once

#include "screens/village/PamphletMenu.h"

#include <cstdint>

// Booklet page 9: the card's fortune, two texts that decide flips between,
// on a parchment frame that grows and shrinks with the text's lines.
class CPamphletFortunePage : public CPamphletBookletPage
{
public:
    static constexpr int32_t kMaxLinePiece = 9;

    CPamphletFortunePage(CPamphletMenu* menu, int32_t cardIndex, int32_t pageNumber)
        : CPamphletBookletPage(menu, 9, cardIndex, pageNumber)
    {
    }

    // 1 + the line feeds of text (1 for null).
    static int32_t CountLines(const char* text);

    int32_t GetPart() const { return m_part; }
    float GetAppliedShift() const { return m_shift; }

protected:
    void Fill(const CVillageCard* card) override;
    void Press(uint32_t pressed) override;

private:
    void Refill();
    void FitFrame(int32_t lines);

    int32_t m_part = 0;
    float m_shift = 0.0f;
    float m_rect[4] = {};
};
