#pragma once

#include "screens/village/PamphletMenu.h"

#include <cstdint>

class CLayoutControl;

// Booklet page 7: the card's exhibition room, ten item pictures in two rows
// of five; decide on an owned one opens its name and large picture.
class CPamphletExhibitionPage : public CPamphletBookletPage
{
public:
    static constexpr int32_t kExhibits = 10;
    static constexpr int32_t kSmallSlot = 31000, kLargeSlot = 31100;

    CPamphletExhibitionPage(CPamphletMenu* menu, int32_t cardIndex, int32_t pageNumber);
    ~CPamphletExhibitionPage() override;

    // The cursor after a step within its row of five (wrapping at the row's
    // ends) or to the other row.
    static int32_t StepInRow(int32_t cursor, int32_t step);
    static int32_t OtherRow(int32_t cursor) { return cursor >= 5 ? cursor - 5 : cursor + 5; }

    int32_t GetCursor() const { return m_cursor; }
    bool IsBrowsing() const { return m_browsing != 0; }
    bool IsBound(int32_t i) const { return i >= 0 && i < kExhibits && m_bound[i] != 0; }

protected:
    void Fill(const CVillageCard* card) override;
    void AfterOpen() override;
    void Poll() override;
    bool MoveCursor() override;
    void Press(uint32_t pressed) override;

private:
    void Highlight();
    void Push(int32_t exhibit);
    bool Loaded(int32_t request) const;
    void OpenDetail();
    void CloseDetail();

    int32_t m_cursor = 0;
    int32_t m_last = kExhibits - 1;
    CLayoutControl* m_frames[kExhibits] = {};
    uint8_t m_browsing = 1;
    int32_t m_requests[kExhibits] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    uint8_t m_bound[kExhibits] = {};
    int32_t m_current = -1;
    int32_t m_head = 0;
    int32_t m_tail = 0;
    int32_t m_count = 0;
    int32_t m_queue[16] = {};
};
