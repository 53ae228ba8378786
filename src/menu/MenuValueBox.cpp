/*
 * Turns pad commands into a number the player steps within a range and then decides. OnCommand
 * checks decide first, then makes at most one step, and reports through OnValueDecided and
 * OnValueChanged. Other commands go straight to the base dialog.
 */
#include "menu/MenuValueBox.h"

#include "menu/LayoutUtil.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"

#include <algorithm>
#include <cstdio>

void CMenuValueBox::SetRange(int32_t value, int32_t minimum, int32_t maximum, bool wrap)
{
    m_value = value;
    m_minimum = minimum;
    m_maximum = maximum;
    m_wrap = wrap ? 1 : 0;
    m_decided = 0;
    ShowValue();
}

void CMenuValueBox::OnOpen()
{
    m_arrowLeft = DialogFindSubDialog(this, "arrow_L");
    m_arrowRight = DialogFindSubDialog(this, "arrow_R");
    ShowValue();
}

void CMenuValueBox::ShowValue() { SetTextF("number", "%d", m_value); }

bool CMenuValueBox::OnCommand(int32_t command, int32_t value, int32_t extra)
{
    if (command != kPadInput)
        return CLayoutMenuDialog::OnCommand(command, value, extra);
    const uint32_t bits = static_cast<uint32_t>(value);
    // Decide needs its bit in both the command and the window layer's pressed mask. It wins over a
    // direction and does not reach the base dialog.
    if ((bits & menupad::kDecide) != 0 && (menupad::GetPressed(menupad::kWindowLayer) & menupad::kDecide) != 0) {
        m_decided = 1;
        PlayMenuSeDecide();
        OnValueDecided(m_value);
        return true;
    }
    int32_t step = 0;
    // The first matching bit wins and steps are not added up: 0x08 together with 0x01 gives 1, not
    // 11.
    if ((bits & 0x08) != 0)
        step = 1;
    else if ((bits & 0x04) != 0)
        step = -1;
    else if ((bits & 0x01) != 0)
        step = 10;
    else if ((bits & 0x02) != 0)
        step = -10;
    if (m_maximum == 1)
        step = 0;
    if (step == 0)
        return CLayoutMenuDialog::OnCommand(command, value, extra);

    PlayMenuSeCursor();
    const int32_t old = m_value;
    // In 64 bits: a value next to either end of int32 may step past it.
    const int64_t next = static_cast<int64_t>(m_value) + step;
    // Wrapping happens only from the end itself. With 1 to 99, a step of 10 from 95 stops at 99,
    // and the next one goes to 1. In the clamp, std::max keeps the bounds in order when the
    // maximum is below the minimum, as std::clamp requires.
    if (m_wrap != 0 && m_value == m_maximum && next > m_maximum)
        m_value = m_minimum;
    else if (m_wrap != 0 && m_value == m_minimum && next < m_minimum)
        m_value = m_maximum;
    else
        m_value = static_cast<int32_t>(std::clamp<int64_t>(next, m_minimum, std::max(m_minimum, m_maximum)));
    ShowValue();
    // This runs for every step, even when the value stayed at an end, so both arguments can be
    // equal.
    OnValueChanged(m_value, old);
    if (CLayoutDialog* arrow = step > 0 ? m_arrowRight : m_arrowLeft)
        arrow->DispatchCommand(kPlayPrimary, -1, 1);
    return CLayoutMenuDialog::OnCommand(command, value, extra);
}
