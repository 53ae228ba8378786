/*
 * Shows an animated loading screen whose look is picked at random. The constructor makes all the
 * picks and turns loading mode on, StepOpen opens the layouts they name, and StepLargeCat keeps
 * the large cat looping for as long as the screen exists. The destructor uses the same picks to
 * close the layouts, so they must not change in between. The previous small-cat layout is kept
 * outside the object, so it carries over to the next loading screen.
 */
#include "screens/front/LoadingScreen.h"

#include "foundation/util/RandomGenerator.h"
#include "fs/FileSync.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutMenuDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/UiSystem.h"

#include <cstdio>

namespace {

constexpr int32_t kVariantValue = 74;
constexpr int32_t kRareChance = 10;  // in 101
constexpr int32_t kMainLayer = 0;

CRandomGenerator* s_random = nullptr;
int32_t s_previousSmallCats = -1;

// The own generator is built and seeded on the first call, even if another source is set at that
// time.
CRandomGenerator& Random()
{
    static CRandomGenerator own(RandomTimeSeed(0x4C4F4144));
    return s_random != nullptr ? *s_random : own;
}

void Close(const char* layout)
{
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(layout, 1, true);
}

void Hide(const char* layout)
{
    if (g_menuManager != nullptr)
        LayoutSetVisible(g_menuManager->FindLayout(layout), false);
}

}  // namespace

const char* const CLoadingScreen::kSmallCatNames[kSmallCatCount] = {
    "minineko_01_1", "minineko_01_2", "minineko_01_3", "minineko_01_4", "minineko_01_5", "minineko_02_1",
    "minineko_02_2", "minineko_02_3", "minineko_02_4", "minineko_02_5", "minineko_02_6", "minineko_02_7",
    "minineko_02_8", "minineko_04_1", "minineko_04_2", "minineko_05_1", "minineko_05_2"};

const CLoadingScreen::StepFn CLoadingScreen::kSteps[2] = {&CLoadingScreen::StepOpen, &CLoadingScreen::StepLargeCat};
const CLoadingScreen::DrawFn CLoadingScreen::kDraws[1] = {nullptr};

void CLoadingScreen::SetRandomSource(CRandomGenerator* source) { s_random = source; }

void CLoadingScreen::ResetPreviousSmallCats() { s_previousSmallCats = -1; }

// Callers count both bounds as possible results: 0 to kSmallCatLayouts - 1 stands for the indices
// 0 to 4.
int32_t CLoadingScreen::Draw(int32_t min, int32_t max)
{
    return static_cast<int32_t>(Random().NextIntInRange(static_cast<uint32_t>(min), static_cast<uint32_t>(max)));
}

CLoadingScreen::CLoadingScreen() : CStepSequence(127, kSteps, kDraws)
{
    SetLoadingMode(true);
    m_variant = UiValueGet(kVariantValue) == 1 ? 1 : 0;
    // Draws again until the layout differs from the last one. The starting value -1 matches no
    // index, so the first draw is accepted.
    do {
        m_smallCatLayout = Draw(0, kSmallCatLayouts - 1);
    } while (m_smallCatLayout == s_previousSmallCats);
    s_previousSmallCats = m_smallCatLayout;
    // Results 0 to 9 out of 0 to 100 pick the second pair.
    m_rarePair = Draw(0, 100) < kRareChance ? 1 : 0;
    // Only 0 to 16 name one of the 17 cats. A result from 17 to 50 matches none, and then no cat
    // wears the rare look.
    m_rareSmallCat = Draw(0, 50);
    // Layout names count from 1, so index 0 gives "Load_minineko_01".
    std::snprintf(m_smallCatName, sizeof(m_smallCatName), "Load_minineko_%02d", m_smallCatLayout + 1);
}

CLoadingScreen::~CLoadingScreen()
{
    SetLoadingMode(false);
    Close(kMainLayouts[m_variant]);
    // Variant 0 opened the main layout alone.
    if (m_variant == 1) {
        Close(kLargeCatLayouts[m_rarePair][0]);
        Close(kLargeCatLayouts[m_rarePair][1]);
        Close(m_smallCatName);
    }
}

void CLoadingScreen::PlayAndShow(const char* layout)
{
    CLayoutDialog* dialog = g_menuManager != nullptr ? g_menuManager->FindLayout(layout) : nullptr;
    if (dialog == nullptr)
        return;
    dialog->DispatchCommand(CLayoutMenuDialog::kPlayPrimary, -1, 0);
    dialog->SetVisible(1);
}

// Each cat is looked up with both looks inside it; the one it should not wear is hidden. Layouts 0
// to 3 hold the cats directly, while the last one holds them in four dance groups. The menu
// manager is used without a null test, so call this only where StepOpen does, after its own test.
void CLoadingScreen::DressSmallCats(const char* layout) const
{
    CLayoutDialog* row = g_menuManager->FindLayout(layout);
    if (row == nullptr)
        return;
    // The same position wears the rare look in every dance group.
    auto dress = [this](CLayoutDialog* dialog) {
        for (int32_t j = 0; j < kSmallCatCount; ++j) {
            CLayoutDialog* cat = DialogFindSubDialog(dialog, kSmallCatNames[j]);
            if (cat == nullptr)
                continue;
            LayoutShow(DialogFindItem(cat, j == m_rareSmallCat ? "Load_minikemi" : "Load_minidusken"), false);
        }
    };
    if (m_smallCatLayout < kSmallCatLayouts - 1) {
        dress(row);
        return;
    }
    char group[32];
    for (int32_t g = 1; g <= kDanceGroups; ++g) {
        std::snprintf(group, sizeof(group), "minineko_dance_%02d", g);
        if (CLayoutDialog* dancers = DialogFindSubDialog(row, group))
            dress(dancers);
    }
}

void CLoadingScreen::StepOpen(float)
{
    if (g_menuManager == nullptr) {
        NextStep();
        return;
    }
    g_menuManager->SelectSet("System");
    const char* main = kMainLayouts[m_variant];
    g_menuManager->OpenLayout(main, main, kMainLayer);
    if (m_variant == 1) {
        for (const char* cat : kLargeCatLayouts[m_rarePair]) {
            g_menuManager->OpenLayout(cat, cat, kMainLayer);
            // Both large cats are opened now but kept hidden, so StepLargeCat can swap them later
            // without opening anything.
            Hide(cat);
        }
        g_menuManager->OpenLayout(m_smallCatName, m_smallCatName, kMainLayer);
        DressSmallCats(m_smallCatName);
    }
    PlayAndShow(main);
    if (m_variant == 1) {
        PlayAndShow(kLargeCatLayouts[m_rarePair][0]);
        PlayAndShow(m_smallCatName);
    }
    NextStep();
}

// Acts each time the shown animation has ended: it either restarts the same cat or swaps to the
// other. It does not advance the step, so the loop lasts until the screen is removed.
void CLoadingScreen::StepLargeCat(float)
{
    if (m_variant != 1 || g_menuManager == nullptr)
        return;
    const char* shown = kLargeCatLayouts[m_rarePair][m_shownMember];
    if (g_menuManager->IsLayoutAnimPlaying(shown, -1))
        return;
    // The rare member plays once; the first always returns after it.
    if (Draw(0, 100) < kRareChance || m_shownMember == 1) {
        Hide(kLargeCatLayouts[m_rarePair][0]);
        Hide(kLargeCatLayouts[m_rarePair][1]);
        // Flips between 0 and 1. Both were hidden just before, so only the new member becomes
        // visible.
        m_shownMember ^= 1;
    }
    PlayAndShow(kLargeCatLayouts[m_rarePair][m_shownMember]);
}
