#pragma once

#include <cstdint>

// Up to 256 button rectangles and the choice of the next one by direction:
// the nearest centre inside a 30-degree cone, back-tracking to where the
// last step came from, and a wrap-around search from beyond the opposite
// screen edge. Directions: 0 up, 1 down, 2 left, 3 right.
class CCursorGrid
{
public:
    static constexpr int32_t kMaxEntries = 256;
    static constexpr int32_t kUp = 0, kDown = 1, kLeft = 2, kRight = 3, kNone = 4;

    struct Entry
    {
        bool enabled = false;
        int16_t x = 0, y = 0;  // centre, layout pixels
        int16_t width = 0, height = 0;
    };

    CCursorGrid() { Reset(); }

    void Reset();
    // The new entry's index, -1 when the grid is full.
    int32_t Add(int32_t centreX, int32_t centreY, int32_t width, int32_t height);
    int32_t GetSelection() const { return m_current; }
    // Ignored outside 0..count - 1.
    void SetSelection(int32_t n);
    void SetInitialSelection(int32_t n) { m_initialSelection = n; }
    // 1 when the current entry changed.
    int32_t Step(int32_t direction);

    int32_t GetCount() const { return m_count; }
    const Entry& GetEntry(int32_t i) const { return m_entries[i]; }

private:
    void Move(int32_t direction);
    // The best entry from (ox, oy), -1 when none passes.
    int32_t Search(int32_t direction, int32_t ox, int32_t oy) const;

    int32_t m_count = 0;
    Entry m_entries[kMaxEntries];
    int32_t m_current = -1;
    int32_t m_previous = -1;
    int32_t m_lastDirection = kNone;
    int32_t m_initialSelection = 0;
    float m_horizontalCone = 0.0f;
    float m_verticalCone = 0.0f;
    bool m_wrap = true;
    int16_t m_wrapRightX = -50;
    int16_t m_wrapDownY = -50;
    int16_t m_wrapLeftX = 690;
    int16_t m_wrapUpY = 530;
};
