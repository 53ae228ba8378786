/*
 * Chooses the next button for a direction press by geometry instead of a fixed neighbour table.
 * Step handles the case of no current entry and records the move; Move tries going back, then a
 * search from the current centre, then a wrapped search; Search does the measuring. The previous
 * entry and last direction carry over between steps and make the way back possible.
 */
#include "menu/CursorGrid.h"

#include <cmath>
#include <numbers>

namespace {

// Indexed by direction. No element equals kNone, so a cleared last direction can never match and
// no back-tracking happens.
constexpr int32_t kOpposite[4] = {1, 0, 3, 2};

}  // namespace

void CCursorGrid::Reset()
{
    m_count = 0;
    for (Entry& entry : m_entries)
        entry.enabled = false;
    m_current = m_initialSelection;
    m_previous = m_initialSelection;
    m_lastDirection = kNone;
    m_horizontalCone = static_cast<float>(std::numbers::pi / 6);
    m_verticalCone = static_cast<float>(std::numbers::pi / 6);
}

int32_t CCursorGrid::Add(int32_t centreX, int32_t centreY, int32_t width, int32_t height)
{
    if (m_count >= kMaxEntries)
        return -1;
    Entry& entry = m_entries[m_count];
    entry.enabled = true;
    entry.x = static_cast<int16_t>(centreX);
    entry.y = static_cast<int16_t>(centreY);
    entry.width = static_cast<int16_t>(width);
    entry.height = static_cast<int16_t>(height);
    return m_count++;
}

void CCursorGrid::SetSelection(int32_t n)
{
    if (n < 0 || n >= m_count)
        return;
    m_current = n;
    m_previous = m_initialSelection;
    m_lastDirection = kNone;
}

int32_t CCursorGrid::Step(int32_t direction)
{
    if (direction < kUp || direction > kRight)
        return 0;
    const int32_t before = m_current;
    // With nothing selected, the first press only brings back the previous entry; the direction is
    // not searched.
    if (m_current == -1)
        m_current = m_previous;
    else
        Move(direction);
    // Recorded even when nothing moved. Previous then equals current, which Move rejects as a way
    // back.
    m_previous = before;
    m_lastDirection = direction;
    return m_current != before ? 1 : 0;
}

void CCursorGrid::Move(int32_t direction)
{
    // Going back beats distance: after right from entry 3 to 7, left returns to 3 even if another
    // entry lies nearer.
    if (kOpposite[direction] == m_lastDirection && m_previous != -1 && m_previous != m_current) {
        m_current = m_previous;
        return;
    }
    // A current entry outside the grid (an initial selection with no
    // buttons) has no centre to search from.
    if (m_current < 0 || m_current >= m_count)
        return;
    const Entry& from = m_entries[m_current];
    int32_t best = Search(direction, from.x, from.y);
    if (best < 0 && m_wrap) {
        // The other coordinate is kept, so up from x 200 searches upwards from (200, 530) with the
        // same cone and finds entries near that column.
        switch (direction) {
        case kUp:
            best = Search(direction, from.x, m_wrapUpY);
            break;
        case kDown:
            best = Search(direction, from.x, m_wrapDownY);
            break;
        case kLeft:
            best = Search(direction, m_wrapLeftX, from.y);
            break;
        default:
            best = Search(direction, m_wrapRightX, from.y);
            break;
        }
    }
    if (best >= 0)
        m_current = best;
}

int32_t CCursorGrid::Search(int32_t direction, int32_t ox, int32_t oy) const
{
    const bool vertical = direction == kUp || direction == kDown;
    const float cone = vertical ? m_verticalCone : m_horizontalCone;
    int32_t best = -1;
    float bestScore = 99999.0f;
    for (int32_t i = 0; i < m_count; ++i) {
        const Entry& entry = m_entries[i];
        if (!entry.enabled || i == m_current)
            continue;
        const bool onSide = direction == kUp     ? entry.y < oy
                            : direction == kDown ? entry.y > oy
                            : direction == kLeft ? entry.x < ox
                                                 : entry.x > ox;
        if (!onSide)
            continue;
        // The cone test takes the angle off the direction's axis. Going up with dx 20 and dy 40, d
        // is 44.7 and asin(0.447) is 0.46, inside pi/6 (0.52); with dx 30, asin(0.6) is 0.64 and
        // the entry is skipped.
        const double dx = std::abs(entry.x - ox);
        const double dy = std::abs(entry.y - oy);
        const float d = static_cast<float>(std::sqrt(dx * dx + dy * dy));
        if (!(d > 0.0f))
            continue;
        // A ratio rounded past 1 would make asin NaN.
        const float ratio = std::fmin(static_cast<float>((vertical ? dx : dy) / d), 1.0f);
        if (std::asin(ratio) > cone)
            continue;
        // Strictly less, so of two equally near entries the one added first wins.
        if (d < bestScore) {
            bestScore = d;
            best = i;
        }
    }
    return best;
}
