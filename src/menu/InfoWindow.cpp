#include "menu/InfoWindow.h"

#include <cstdio>

namespace {

constexpr uint32_t kUp = 0x1, kDown = 0x2, kDecide = 0x10, kCancel = 0x20;

}  // namespace

void CInfoWindow::Open(int32_t question, int32_t firstChoice, int32_t secondChoice, int32_t cursor)
{
    m_question = question;
    m_choices[0] = firstChoice;
    m_choices[1] = secondChoice;
    m_cursor = cursor != 0 ? 1 : 0;
    m_open = 1;
    // The headless host's only view of the question.
    std::printf("info window: %d (%d, %d)\n", question, firstChoice, secondChoice);
    std::fflush(stdout);
}

int32_t CInfoWindow::Update(uint32_t pressed)
{
    if (m_open == 0)
        return kOpen;
    if ((pressed & kUp) != 0)
        m_cursor = 0;
    if ((pressed & kDown) != 0)
        m_cursor = 1;
    if ((pressed & kCancel) != 0)
        return kSecondChoice;
    if ((pressed & kDecide) != 0)
        return m_cursor == 0 ? kFirstChoice : kSecondChoice;
    return kOpen;
}
