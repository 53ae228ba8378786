#pragma once

#include "app/task/StepSequence.h"

#include <cstdint>

class CRandomGenerator;

// The animated screen of UI flag 17, a child of the System host. While it
// exists the loading mode is on, so blocking loads keep the menus updated
// and drawn through the keep-alive frame. Variant 0 (UI value 74 = 0) is the
// single layout "Layout_Load_02"; variant 1 adds a large cat that loops with
// a rare second layout and a row of small cats, one of which may wear the
// rare look. Two loading screens in a row never show the same small cats.
class CLoadingScreen : public CStepSequence<CLoadingScreen>
{
public:
    static constexpr int32_t kSmallCatCount = 17;
    static constexpr int32_t kSmallCatLayouts = 5;
    static constexpr int32_t kDanceGroups = 4;
    static constexpr const char* kMainLayouts[2] = {"Layout_Load_02", "Layout_Load_01_0000"};
    static constexpr const char* kLargeCatLayouts[2][2] = {{"Load_neko_01", "Load_neko_02"},
                                                           {"Load_neko_03", "Load_neko_04"}};
    static const char* const kSmallCatNames[kSmallCatCount];

    // Loading mode on; variant, small-cat layout and rare picks drawn.
    CLoadingScreen();
    // Loading mode off; the layouts closed.
    ~CLoadingScreen() override;

    int32_t GetVariant() const { return m_variant; }
    int32_t GetShownPairMember() const { return m_shownMember; }
    int32_t GetRarePair() const { return m_rarePair; }
    int32_t GetRareSmallCat() const { return m_rareSmallCat; }
    int32_t GetSmallCatLayout() const { return m_smallCatLayout; }
    const char* GetSmallCatLayoutName() const { return m_smallCatName; }

    // Draws come from one generator of the loading screen's own, seeded from
    // the clock. Test seam: a test may hand it another (null: back to the
    // own).
    static void SetRandomSource(CRandomGenerator* source);
    // Forgets the previous small-cat layout (as at the start of a run).
    static void ResetPreviousSmallCats();

private:
    void StepOpen(float dt);
    void StepLargeCat(float dt);
    static void PlayAndShow(const char* layout);
    static int32_t Draw(int32_t min, int32_t max);
    void DressSmallCats(const char* layout) const;

    static const StepFn kSteps[2];
    static const DrawFn kDraws[1];

    int32_t m_shownMember = 0;
    int32_t m_variant = 0;
    int32_t m_rarePair = 0;
    int32_t m_rareSmallCat = 0;
    int32_t m_smallCatLayout = 0;
    char m_smallCatName[32] = {};
};
