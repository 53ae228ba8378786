/*
 * Looks a page kind up in one table, writes the UI values listed there and raises the UI flag.
 * While that flag stays set, updates just record decide and cancel presses; once it reads zero,
 * the recorded press becomes a choice or a step back in the flow. The pad is not read after the
 * wait, so the outcome rests on what was gathered during it.
 */
#include "screens/front/ScreenLauncherPage.h"

#include "menu/MenuPad.h"
#include "menu/UiSystem.h"

namespace {

struct LauncherKind
{
    int32_t kind;
    int32_t flag;
    int32_t values[2][2];  // {index, value}; index -1 unused
};

// Kinds 12 and 13 share flag 44 and differ in value 57 (2 or 4); 14 and 15 share flag 62 and
// differ in value 111.
constexpr LauncherKind kKinds[] = {
    {1, 41, {{-1, 0}, {-1, 0}}},  {2, 67, {{-1, 0}, {-1, 0}}},   {4, 47, {{-1, 0}, {-1, 0}}},
    {5, 66, {{-1, 0}, {-1, 0}}},  {9, 5, {{113, 0}, {-1, 0}}},   {12, 44, {{57, 2}, {54, 0}}},
    {13, 44, {{57, 4}, {54, 0}}}, {14, 62, {{111, 1}, {-1, 0}}}, {15, 62, {{111, 0}, {-1, 0}}},
};

const LauncherKind* KindOf(int32_t kind)
{
    for (const LauncherKind& k : kKinds)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

}  // namespace

int32_t CScreenLauncherPage::FlagOf(int32_t kind)
{
    const LauncherKind* k = KindOf(kind);
    return k != nullptr ? k->flag : -1;
}

CScreenLauncherPage::CScreenLauncherPage(CMenuPageFlow* flow, int32_t kind) : CMenuPage(flow), m_kind(kind)
{
    const LauncherKind* k = KindOf(kind);
    if (k == nullptr)
        return;
    // Values go in before the flag, so a screen that reacts to the flag finds them set.
    for (const auto& value : k->values)
        if (value[0] >= 0)
            UiValueSet(value[0], value[1]);
    UiFlagSet(k->flag, 1);
}

// A kind that opens nothing never stops waiting.
bool CScreenLauncherPage::IsWaiting() const
{
    const int32_t flag = FlagOf(m_kind);
    return flag < 0 || UiFlagGet(flag) != 0;
}

void CScreenLauncherPage::Update(float)
{
    if (IsWaiting()) {
        // Keeps the pair as it stood before this frame's press.
        m_lastDecide = m_decide;
        m_lastCancel = m_cancel;
        const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
        if ((pressed & menupad::kCancel) != 0) {
            m_cancel = 1;
            m_decide = 0;
            ++m_pressCount;
        } else if ((pressed & menupad::kDecide) != 0) {
            m_decide = 1;
            m_cancel = 0;
            ++m_pressCount;
        } else {
            m_pressCount = 0;
        }
        return;
    }
    if (m_handed != 0 && m_selectRefused == 0)
        return;
    // Cancel then decide on the last two waiting frames gives a count of 2, so the older cancel is
    // restored.
    if (m_pressCount > 1 && m_selectRefused == 0) {
        // A press held over the screen's last frames is not the page's.
        m_decide = m_lastDecide;
        m_cancel = m_lastCancel;
    }
    // A screen that closed without either press (one whose layout is
    // missing) would leave the page waiting for good: it goes back.
    if (m_decide == 0 && m_cancel == 0)
        m_cancel = 1;
    if (m_decide != 0) {
        m_handed = 1;
        // A refused choice turns into a cancel, which the next update carries out through Back.
        if (CMenuPageBase::Select(0) == 0) {
            m_decide = 0;
            m_cancel = 1;
            m_selectRefused = 1;
        }
        return;
    }
    m_handed = 1;
    m_selectRefused = 0;
    if (CMenuPageBase::Back() == 0)
        UiFlagSet(kVillageMenuFlag, 0);
}
