/*
 * Drives one information window from the talk manager: Wait looks for the request flag and opens
 * the window with the current text, then Show keeps it refreshed until the flag drops. The two
 * steps share m_closeCountdown, through which Show leaves the closing to a later Wait. The window
 * is also closed on removal and on destruction.
 */
#include "screens/village/VillageInfoWindow.h"

#include "field/TalkManager.h"
#include "menu/MenuManager.h"
#include "menu/UiSystem.h"

namespace {

constexpr int32_t kRequestFlag = 14;
constexpr int32_t kNewTextFlag = 15;

}  // namespace

CVillageInfoWindow::~CVillageInfoWindow() { InfoWindowClose(m_window); }

void CVillageInfoWindow::OnAdd() { UiFlagSet(kRequestFlag, 0); }

void CVillageInfoWindow::OnRemove() { InfoWindowClose(m_window); }

void CVillageInfoWindow::Update(float)
{
    switch (m_step) {
    case kStart:
        m_step = kWait;
        break;
    case kWait:
        Wait();
        break;
    case kShow:
        Show();
        break;
    default:
        break;
    }
}

void CVillageInfoWindow::Wait()
{
    if (g_talkManager == nullptr || g_menuManager == nullptr)
        return;
    if (UiFlagGet(kRequestFlag) != 0) {
        InfoWindowOpenText(m_window, g_talkManager->GetCurrentText());
        m_closeCountdown = 0;
        InfoWindowShowText(m_window, false);
        m_step = kShow;
        return;
    }
    if (m_closeCountdown >= 1) {
        if (m_closeCountdown-- == 1)
            InfoWindowClose(m_window);
    }
}

void CVillageInfoWindow::Show()
{
    if (g_talkManager == nullptr)
        return;
    if (UiFlagGet(kRequestFlag) == 0) {
        // Wait does the closing on a following update, when the countdown goes from 1 to 0. If the
        // request flag is up again by then, the window is reopened with the current text and is
        // not closed in between.
        m_closeCountdown = 1;
        m_step = kWait;
        return;
    }
    if (UiFlagGet(kNewTextFlag) != 0) {
        InfoWindowOpenText(m_window, g_talkManager->GetCurrentText());
        m_closeCountdown = 0;
        UiFlagSet(kNewTextFlag, 0);
    } else if (const char* shown = g_talkManager->GetShownText(); shown != nullptr && shown[0] != 0) {
        InfoWindowSetText(m_window, shown);
    }
    InfoWindowUpdate(m_window);
    if (g_talkManager->IsChoiceOpen() && g_talkManager->IsWaitingForInput() && !g_talkManager->IsChoiceInputDelayed()) {
        const int32_t count = g_talkManager->GetOpenChoiceCount();
        m_window.choiceCount = static_cast<uint32_t>(count);
        const int32_t cursor = g_talkManager->GetChoiceCursor();
        // A cursor at or past the count is not passed on; the window is then placed with the one
        // it had.
        if (cursor < count)
            InfoWindowSetCursor(m_window, cursor);
        InfoWindowPlaceCursor(m_window);
    }
}
