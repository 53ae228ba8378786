/*
 * Shows the progress of an install that it follows through shared UI values. StepOpen opens the
 * layout, measures the full bar and passes on to StepRun, which then works frame by frame until UI
 * flag 81 is cleared. StepRun turns the percentage into the bar, the number, the remaining time,
 * the animation and the sounds, and writes the player's wish to cancel back as a UI value.
 */
#include "screens/front/MediaInstallScreen.h"

#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutMenuDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "resource/MessageBank.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int32_t kHelp = 3700;
constexpr int32_t kTitleSlot = 0, kSeconds = 5032, kMinutes = 5031;
constexpr int32_t kClosingSound = 1722, kTickSounds = 22;

// Falls back to an empty string because the result goes to a %s in snprintf, which must not get
// null.
const char* Message(int32_t slot, int32_t id)
{
    const CMessageBank* bank = GetMessageBank();
    const char* text = bank != nullptr ? bank->GetMessage(slot, id) : nullptr;
    return text != nullptr ? text : "";
}

}  // namespace

const CMediaInstallScreen::StepFn CMediaInstallScreen::kSteps[2] = {&CMediaInstallScreen::StepOpen,
                                                                    &CMediaInstallScreen::StepRun};
const CMediaInstallScreen::DrawFn CMediaInstallScreen::kDraws[1] = {nullptr};

CMediaInstallScreen::CMediaInstallScreen() : CStepSequence(127, kSteps, kDraws) {}

void CMediaInstallScreen::OnAdd()
{
    // Values left from an earlier run would show an old percentage or ask for a cancel at once.
    UiValueSet(kPercentValue, 0);
    UiValueSet(kCancelValue, 0);
}

void CMediaInstallScreen::OnRemove()
{
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayoutName, 1, true);
    // Both pointers lead into the layout that has just been closed.
    m_layout = nullptr;
    m_progress = nullptr;
}

void CMediaInstallScreen::SetBar(int32_t percent)
{
    CLayoutControl* bar = DialogFindItem(m_progress, "Bar");
    if (bar == nullptr)
        return;
    float rect[4];
    bar->GetRect(rect);
    // Works from the left edge and the full width, not the current width, so repeated calls do not
    // add up. Left edge 10, width 200 and 25 percent give a right edge of 60.
    rect[2] = rect[0] + static_cast<float>(percent) * 0.01f * m_barWidth;
    bar->SetRect(rect);
}

void CMediaInstallScreen::StepOpen(float)
{
    if (g_menuManager != nullptr) {
        g_menuManager->SelectSet("Title");
        g_menuManager->OpenLayout(kLayoutName, kLayoutName, 0);
        m_layout = g_menuManager->FindLayout(kLayoutName);
    }
    if (m_layout != nullptr) {
        LayoutSetVisible(m_layout, true);
        if (CLayoutControl* item = m_layout->FindItem("Progress_Bar")) {
            m_progress = item->GetChildDialog();
            float rect[4] = {};
            if (CLayoutControl* bar = DialogFindItem(m_progress, "Bar"))
                bar->GetRect(rect);
            // Must be read before SetBar(0) below shrinks the bar. Without a bar the zeroed rect
            // gives width 0.
            m_barWidth = rect[2] - rect[0];
            KeyHelpSetHelpText(m_layout, kHelp);
            KeyHelpSetKeyText(m_layout, kHelp);
        }
    }
    LayoutSetText(DialogFindItem(m_progress, "num"), "0");
    SetBar(0);
    if (m_layout != nullptr)
        if (CLayoutDialog* animation = DialogFindSubDialog(m_layout, "media_inst_ani"))
            animation->DispatchCommand(CLayoutMenuDialog::kPlayPrimary, -1, 0);
    NextStep();
}

void CMediaInstallScreen::StepRun(float dt)
{
    if (UiFlagGet(kFlag) == 0) {
        m_step = -1;
        return;
    }
    if (menupad::Has(menupad::GetPressed(menupad::kWindowLayer), menupad::kCancel) && UiValueGet(kCancelValue) != 1)
        UiValueSet(kCancelValue, 1);
    const int32_t percent = UiValueGet(kPercentValue);
    const int32_t restart = UiValueGet(kRestartValue);
    m_soundTimer += dt;
    CLayoutDialog* animation = DialogFindSubDialog(m_layout, "media_inst_ani");

    // m_finished lets the closing animation and sound play once, and it also ends the ticking
    // below.
    if (m_animationShown != 0 && percent >= kClosingPercent && m_finished == 0) {
        if (animation != nullptr)
            animation->DispatchCommand(CLayoutMenuDialog::kPlayVariant, 0, 0);
        m_finished = 1;
        PlayMenuSe(kClosingSound);
    }
    if (m_animationShown != 0 && m_finished == 0) {
        const int32_t second = static_cast<int32_t>(m_soundTimer);
        // Ticks once per whole second. A long frame that spans several seconds still gives one
        // tick.
        if (second > m_lastSecond) {
            PlayMenuSeIndexed(second % kTickSounds);
            m_lastSecond = second;
        }
    }
    if (restart == 1) {
        m_elapsed = 0;
        UiValueSet(kRestartValue, 0);
    }
    m_elapsed += dt;

    // A negative percentage means no install is running: the animation is rewound and hidden, and
    // the tick clock starts afresh.
    if (percent < 0) {
        if (animation != nullptr)
            animation->DispatchCommand(CLayoutMenuDialog::kPlayPrimary, -1, 0);
        m_soundTimer = 0;
        m_lastSecond = -1;
        LayoutShow(DialogFindItem(m_layout, "media_inst_ani"), false);
        m_animationShown = 0;
    } else {
        char text[64];
        std::snprintf(text, sizeof text, "%d", percent);
        LayoutSetText(DialogFindItem(m_progress, "num"), text);
        SetBar(percent);
        // Percent 0 is left out because the estimate divides by it.
        if (percent != m_lastPercent && percent > 0) {
            // Assumes the rest goes at the average speed so far. 30 s for 25 percent gives 30 / 25
            // * 75 = 90, so remaining is 91 and the text shows 1 with the minutes label.
            const float quotient = m_elapsed / static_cast<float>(percent) * static_cast<float>(100 - percent);
            const int32_t remaining = static_cast<int32_t>(std::floor(static_cast<double>(quotient))) + 1;
            if (remaining < 60)
                std::snprintf(text, sizeof text, "%d%s", remaining, Message(kTitleSlot, kSeconds));
            else
                std::snprintf(text, sizeof text, "%d%s", remaining / 60, Message(kTitleSlot, kMinutes));
            LayoutSetText(DialogFindItem(m_progress, "txt_num"), text);
            m_lastPercent = percent;
        }
        LayoutShow(DialogFindItem(m_layout, "media_inst_ani"), true);
        m_animationShown = 1;
    }

    const bool question = UiValueGet(kQuestionValue) == 1;
    LayoutShow(DialogFindItem(m_layout, "key_Help_window"), !question);
    LayoutShow(DialogFindItem(m_layout, "Progress_Bar"), !question);
    // Must follow the branch above, which shows the animation again each frame.
    if (question)
        LayoutShow(DialogFindItem(m_layout, "media_inst_ani"), false);
}
