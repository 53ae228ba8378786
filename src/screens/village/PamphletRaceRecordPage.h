#pragma once

#include "screens/village/PamphletMenu.h"

#include <cstdint>

class CLayoutControl;

// Booklet page 8: the card's pig race record, chosen by area, then course
// length, then sets; the last level prints the counters of the finishing
// places. Cards with the fifth course have five areas and five places.
class CPamphletRaceRecordPage : public CPamphletBookletPage
{
public:
    CPamphletRaceRecordPage(CPamphletMenu* menu, int32_t cardIndex, int32_t pageNumber);

    int32_t GetLevel() const { return m_level; }
    int32_t GetCursor() const { return m_cursor; }
    int32_t GetChosenArea() const { return m_area; }
    int32_t GetChosenLength() const { return m_length; }

protected:
    void Fill(const CVillageCard* card) override;
    bool MoveCursor() override;
    void Press(uint32_t pressed) override;

private:
    CLayoutDialog* Level(int32_t level) const;
    CLayoutDialog* Plate(int32_t level, int32_t i) const;
    int32_t PlateCount(int32_t level) const { return level == 0 ? m_last0 + 1 : 3; }
    void Highlight();
    void Numbers();
    void ChangeLevel(int32_t from, int32_t to);
    void ColourLevel(int32_t level, const uint32_t* colour, int32_t textColour);

    int32_t m_cursor = 0;
    int32_t m_last = 3;
    int32_t m_last0 = 3;
    int32_t m_level = 0;
    int32_t m_area = 0;
    int32_t m_length = 0;
    uint8_t m_fiveAreas = 0;
};
