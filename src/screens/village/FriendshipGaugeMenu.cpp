/*
 * Counts a number up between two UI values and redraws the gauge from it on each counting frame,
 * so the level name, bar and stars all follow the running value. Opening reads the values and
 * finds the controls, waiting lasts until a further UI value is 1, and counting and holding run on
 * frame time before the layout closes. A range that does not rise, or a missing gauge control,
 * goes straight to closing.
 */
#include "screens/village/FriendshipGaugeMenu.h"

#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/UiSystem.h"
#include "village/rules/StatFormulas.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int32_t kTitleSlot = 0, kLevelNames = 900, kTopLevelName = 909;

}  // namespace

const CFriendshipGaugeMenu::StepFn CFriendshipGaugeMenu::kSteps[5] = {
    &CFriendshipGaugeMenu::StepOpen, &CFriendshipGaugeMenu::StepWait, &CFriendshipGaugeMenu::StepCount,
    &CFriendshipGaugeMenu::StepHold, &CFriendshipGaugeMenu::StepClose};
const CFriendshipGaugeMenu::DrawFn CFriendshipGaugeMenu::kDraws[1] = {nullptr};

CFriendshipGaugeMenu::CFriendshipGaugeMenu() : CStepSequence(kPriority, kSteps, kDraws) {}

void CFriendshipGaugeMenu::OnRemove() { Close(); }

// With a start of 1200, a current value of 1200.4 becomes 1201.4 and shows 1201; exactly 1200
// still shows 1200.
int32_t CFriendshipGaugeMenu::ShownValue(float current, int32_t from)
{
    // The first counting frame never repeats the start value.
    const float shown =
        current > static_cast<float>(from) && current < static_cast<float>(from) + 1.0f ? current + 1.0f : current;
    return static_cast<int32_t>(shown);
}

// The bar starts over with each thousand: 2999 gives 999 / 999 = 1, 3000 gives 0.
float CFriendshipGaugeMenu::BarRatio(int32_t shown)
{
    return std::clamp(static_cast<float>(shown % 1000) / 999.0f, 0.0f, 1.0f);
}

// One star per full thousand, with the tenth already at 9999: 9998 gives 9, 9999 gives 9 + 1 = 10,
// and 10000 is capped at 10.
int32_t CFriendshipGaugeMenu::StarCount(int32_t shown)
{
    return std::min(shown / 1000 + (shown >= 9999 ? 1 : 0), kStars);
}

// The bound comes first: m_level equals kLevels once the last threshold is met and must not index
// the table.
bool CFriendshipGaugeMenu::ReachedLevel() const
{
    return m_level < kLevels && static_cast<int32_t>(m_current) >= m_thresholds[m_level];
}

void CFriendshipGaugeMenu::StepOpen(float)
{
    for (int32_t i = 0; i < kLevels; ++i)
        m_thresholds[i] = GetExpLevelThreshold(i);
    m_from = UiValueGet(kFromValue);
    m_to = UiValueGet(kToValue);
    if (m_from >= m_to) {
        m_step = kStepClose;
        return;
    }
    m_speed = static_cast<float>(m_to - m_from) / kCountSeconds;
    m_current = static_cast<float>(m_from);
    // Skips the thresholds the start value already meets, since StepCount adds at most one level
    // per frame.
    for (int32_t i = 0; i < kLevels && ReachedLevel(); ++i)
        ++m_level;
    if (g_menuManager != nullptr) {
        g_menuManager->SelectSet("Village");
        g_menuManager->OpenLayout(kLayoutName, kLayoutName, 0);
    }
    m_friend = LayoutFindSubDialog(kLayoutName, "Friend");
    m_gauge = DialogFindItem(m_friend, "Friend_gage");
    if (m_gauge == nullptr) {
        m_step = kStepClose;
        return;
    }
    m_gauge->GetRect(m_bar);
    // A 1 left in this value would end the wait at once.
    UiValueSet(kStartValue, 0);
    Show();
    m_step = kStepWait;
}

void CFriendshipGaugeMenu::StepWait(float)
{
    if (UiValueGet(kStartValue) == 1)
        m_step = kStepCount;
}

void CFriendshipGaugeMenu::StepCount(float dt)
{
    m_current += m_speed * dt;
    const bool done = m_current >= static_cast<float>(m_to);
    // Clamped before Show, so the last number drawn is exactly the target.
    if (done)
        m_current = static_cast<float>(m_to);
    if (ReachedLevel())
        ++m_level;
    Show();
    if (done)
        m_step = kStepHold;
}

void CFriendshipGaugeMenu::StepHold(float dt)
{
    m_timer += dt;
    if (m_timer > kHoldSeconds)
        m_step = kStepClose;
}

void CFriendshipGaugeMenu::StepClose(float)
{
    Close();
    m_step = kStepClose + 1;
}

void CFriendshipGaugeMenu::Show()
{
    // Level 9 gives 900 + 9 = 909 as well, so levels 9 and 10 share a name.
    LayoutSetMessage(DialogFindItem(m_friend, "num"), kTitleSlot,
                     m_level < kLevels ? kLevelNames + m_level : kTopLevelName);
    const int32_t shown = ShownValue(m_current, m_from);
    char text[16];
    std::snprintf(text, sizeof text, "%d", shown);
    LayoutSetText(DialogFindItem(m_friend, "num2"), text);
    LayoutSetGauge(m_gauge, m_bar, BarRatio(shown));
    const int32_t stars = StarCount(shown);
    for (int32_t i = 0; i < kStars; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "star_Icon_%d", i + 1);
        LayoutShow(DialogFindItem(m_friend, name), i < stars);
    }
}

void CFriendshipGaugeMenu::Close()
{
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayoutName, 1, true);
    m_friend = nullptr;
    m_gauge = nullptr;
    UiFlagSet(kFlag, 0);
}
