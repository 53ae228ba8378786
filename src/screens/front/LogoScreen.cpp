/*
 * Shows two logos in turn, each faded in, held and faded out. The steps run in table order and
 * wait on fade 0 or on m_timer. The first logo always runs its full time; during the second one
 * the start button jumps to StepEnd, which sets the UI flags on the way out.
 */
#include "screens/front/LogoScreen.h"

#include "graphics/FadeSet.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/UiSystem.h"

namespace {

constexpr const char* kFirstLogo = "Dravel_logo";
constexpr const char* kSecondLogo = "Vesk_logo";
// Must stay the index of StepEnd in kSteps, since a skip writes it straight to m_step.
constexpr int32_t kStepEnd = 7;

void Open(const char* name)
{
    if (g_menuManager == nullptr)
        return;
    g_menuManager->SelectSet("Title");
    g_menuManager->OpenLayout(name, name, 0);
}

void Close(const char* name)
{
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(name, 1, true);
}

}  // namespace

const CLogoScreen::StepFn CLogoScreen::kSteps[8] = {
    &CLogoScreen::StepOpenFirst,  &CLogoScreen::StepShowFirst,  &CLogoScreen::StepHoldFirst,
    &CLogoScreen::StepOpenSecond, &CLogoScreen::StepShowSecond, &CLogoScreen::StepHoldSecond,
    &CLogoScreen::StepHideSecond, &CLogoScreen::StepEnd,
};
const CLogoScreen::DrawFn CLogoScreen::kDraws[1] = {&CLogoScreen::DrawNothing};

CLogoScreen::CLogoScreen() : CStepSequence(127, kSteps, kDraws) {}

// StartPressed reads this pad layer.
void CLogoScreen::OnAdd() { menupad::EnableLayer(menupad::kWindowLayer); }

void CLogoScreen::OnRemove()
{
    // Both are closed because the screen can be removed during either logo.
    Close(kFirstLogo);
    Close(kSecondLogo);
    UiFlagSet(6, 0);
}

bool CLogoScreen::StartPressed() { return (menupad::GetPressed(menupad::kWindowLayer) & kStart) != 0; }

void CLogoScreen::StepOpenFirst(float)
{
    Open(kFirstLogo);
    FadeIn(0, kFadeSeconds);
    NextStep();
}

// Waits until the fade has finished and the screen is clear, so the hold time counts only the
// fully visible logo.
void CLogoScreen::StepShowFirst(float)
{
    if (IsFading(0) || !IsFadeClear(0))
        return;
    m_timer = 0;
    NextStep();
}

void CLogoScreen::StepHoldFirst(float dt)
{
    m_timer += dt;
    if (m_timer > kHoldSeconds) {
        m_timer = 0;
        FadeOut(0, kFadeSeconds);
        NextStep();
    }
}

void CLogoScreen::StepOpenSecond(float)
{
    if (IsFading(0) || !IsFadeCovered(0))
        return;
    // The logos change places only while the screen is covered, which hides the swap.
    Close(kFirstLogo);
    Open(kSecondLogo);
    FadeIn(0, kFadeSeconds);
    NextStep();
}

void CLogoScreen::StepShowSecond(float)
{
    if (StartPressed()) {
        m_step = kStepEnd;
        m_rerun = 1;
        return;
    }
    if (IsFading(0) || !IsFadeClear(0))
        return;
    m_timer = 0;
    NextStep();
}

void CLogoScreen::StepHoldSecond(float dt)
{
    // Time is added before the button test, but a skip makes the timer irrelevant.
    m_timer += dt;
    if (StartPressed()) {
        m_step = kStepEnd;
        m_rerun = 1;
        return;
    }
    if (m_timer > kHoldSeconds) {
        m_timer = 0;
        FadeOut(0, kFadeSeconds);
        NextStep();
    }
}

void CLogoScreen::StepHideSecond(float)
{
    if (StartPressed()) {
        m_step = kStepEnd;
        m_rerun = 1;
        return;
    }
    if (!IsFading(0) && IsFadeCovered(0))
        NextStep();
}

// Reached both by a skip and after the normal fade-out.
void CLogoScreen::StepEnd(float)
{
    // After a skip the logo may still be visible, so the screen is faded out with a time of zero
    // before the layout closes.
    FadeOut(0, 0);
    Close(kSecondLogo);
    UiFlagSet(6, 0);
    UiFlagSet(77, 1);
    UiFlagSet(78, 0);
    UiFlagSet(76, 0);
    NextStep();
}
