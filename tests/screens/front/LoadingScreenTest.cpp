/*
 * Steps the loading screen and the layout manager by hand and checks which cats a seed picks, how
 * they are dressed and which of them shows. Make builds a screen for a variant and a seed, and Run
 * advances it. A test that needs a certain pick searches for its seed with FindSeed, then resets
 * the previous small cats and makes the screen again. The reset matters because the small cat
 * layout also depends on what the screen before it picked.
 */
#include "screens/front/LoadingScreen.h"

#include "ScreensTestSupport.h"
#include "foundation/util/RandomGenerator.h"
#include "fs/FileSync.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using screenstest::ScreensTest;

// The loading screen on its own over the sample "System" set, drawing from
// a generator of the test's seed.
class LoadingScreenTest : public ScreensTest
{
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        ASSERT_EQ(g_menuManager->LoadDrbSlot(0, "game:/menu/Drb/System.drb"), 1);
        ASSERT_EQ(g_menuManager->RegisterSet("System", "System.drb", nullptr), 1);
        // The previous pick and the random source are static, so they outlive a screen and have to
        // be set afresh for each test.
        CLoadingScreen::ResetPreviousSmallCats();
        CLoadingScreen::SetRandomSource(&m_random);
    }
    void TearDown() override
    {
        // The screen goes first, while the generator and the menu it was built on still exist. The
        // static source is then cleared, since m_random dies with the fixture.
        m_screen.reset();
        CLoadingScreen::SetRandomSource(nullptr);
        ScreensTest::TearDown();
    }
    struct Deleter
    {
        void operator()(CLoadingScreen* screen) const { DeleteInHeap(screen); }
    };
    // A screen of the variant whose draws come from seed.
    CLoadingScreen* Make(int32_t variant, uint32_t seed)
    {
        // Emptied first, because the later reset builds the new screen before it deletes an old
        // one, and two would be alive at once. The seed is set before construction: tests read the
        // picks straight after Make, without running a frame.
        m_screen.reset();
        UiValueSet(74, variant);
        m_random.SetSeed(seed);
        m_screen.reset(NewInHeap<CLoadingScreen>(kHeapGameResource));
        return m_screen.get();
    }
    // The first seed from which a fresh screen picks what pick accepts.
    template <typename Pick>
    uint32_t FindSeed(Pick pick)
    {
        // Each try starts without a previous pick, so the seed found gives the same screen again
        // only after another reset. Seeds run from 1 to 19999, which leaves 0 to mean that none
        // matched.
        for (uint32_t seed = 1; seed < 20000; ++seed) {
            CLoadingScreen::ResetPreviousSmallCats();
            if (pick(*Make(1, seed)))
                return seed;
        }
        ADD_FAILURE() << "no seed";
        return 0;
    }
    // Runs the screen's steps with the layouts advancing 1/30 s a frame.
    void Run(int32_t frames)
    {
        for (int32_t i = 0; i < frames; ++i) {
            m_screen->Update(1.0f / 30);
            g_menuManager->UpdateLayouts(1.0f / 30);
        }
    }
    // True when the cat wears the rare look.
    static bool WearsRare(CLayoutDialog* row, const char* cat)
    {
        CLayoutDialog* looks = DialogFindSubDialog(row, cat);
        EXPECT_NE(looks, nullptr) << cat;
        if (looks == nullptr)
            return false;
        const bool rare = DialogFindItem(looks, "Load_minidusken")->IsVisible();
        // The two looks exclude each other: this fails when both are visible and also when neither
        // is.
        EXPECT_NE(rare, DialogFindItem(looks, "Load_minikemi")->IsVisible()) << cat;
        return rare;
    }

    CRandomGenerator m_random{1};
    std::unique_ptr<CLoadingScreen, Deleter> m_screen;
};

TEST_F(LoadingScreenTest, VariantZeroOpensOnlyItsLayoutAndHoldsTheLoadingMode)
{
    Make(0, 5);
    EXPECT_TRUE(IsLoadingMode());
    Run(3);
    EXPECT_NE(g_menuManager->FindLayout("Layout_Load_02"), nullptr);
    EXPECT_TRUE(g_menuManager->IsLayoutAnimPlaying("Layout_Load_02", -1));
    EXPECT_EQ(g_menuManager->GetOpenCount(), 1u);
    EXPECT_FALSE(m_screen->IsFinished());
    m_screen.reset();
    EXPECT_FALSE(IsLoadingMode());
    // The loading mode must end with the screen itself, while the open count is checked only after
    // closed layouts are purged.
    g_menuManager->PurgeClosedLayouts();
    EXPECT_EQ(g_menuManager->GetOpenCount(), 0u);
}

// The loading text is the screen's own: after a new game the title menu's
// messages are still loaded in file 0, and the screen must not read one of
// them ("Continue") as its text.
TEST_F(LoadingScreenTest, ItsTextIsTheSameWhicheverMessagesAreLoaded)
{
    auto text = [&](int32_t variant) {
        CLoadingScreen::ResetPreviousSmallCats();
        Make(variant, 7);
        Run(1);
        CLayoutDialog* layout = g_menuManager->FindLayout(variant == 0 ? "Layout_Load_02" : "Layout_Load_01_0000");
        CLayoutControl* item = DialogFindItem(layout, "message");
        const char* shown =
            item != nullptr && item->GetShape() != nullptr ? item->GetShape()->GetDisplayText() : nullptr;
        // Copied before the screen and its layout go away. A missing item or shape gives an empty
        // string, which the check for non-empty text below reports.
        std::string copy = shown != nullptr ? shown : "";
        m_screen.reset();
        g_menuManager->PurgeClosedLayouts();
        return copy;
    };
    const std::string before[2] = {text(0), text(1)};
    std::ifstream in(std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/msg/MenuTitle.txt", std::ios::binary);
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<fmg::Message> messages;
    std::string error;
    ASSERT_TRUE(fmg::ParseSource(source, &messages, &error)) << error;
    LoadMessages(0, messages);
    for (int32_t variant = 0; variant < 2; ++variant) {
        EXPECT_FALSE(before[variant].empty()) << variant;
        EXPECT_EQ(text(variant), before[variant]) << variant;
    }
}

TEST_F(LoadingScreenTest, TwoInARowNeverShowTheSameSmallCats)
{
    // No layout is -1, so the first round passes the comparison. The loop leaves out the reset on
    // purpose, as each screen must avoid the pick of the one before.
    int32_t previous = -1;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        const int32_t layout = Make(1, seed)->GetSmallCatLayout();
        EXPECT_NE(layout, previous) << seed;
        EXPECT_GE(layout, 0);
        EXPECT_LT(layout, CLoadingScreen::kSmallCatLayouts);
        previous = layout;
    }
}

TEST_F(LoadingScreenTest, ARareCatOfSeventeenOrMoreLeavesEveryCatUsual)
{
    // Layout numbers start at 0 and layout names at 01, so layout 1 is Load_minineko_02. Its cats
    // are names 5 to 12, and a rare index of kSmallCatCount or more matches none of them.
    const uint32_t seed = FindSeed([](const CLoadingScreen& s) {
        return s.GetRareSmallCat() >= CLoadingScreen::kSmallCatCount && s.GetSmallCatLayout() == 1;
    });
    CLoadingScreen::ResetPreviousSmallCats();
    Make(1, seed);
    Run(1);
    CLayoutDialog* row = g_menuManager->FindLayout("Load_minineko_02");
    ASSERT_NE(row, nullptr);
    for (int32_t j = 5; j < 13; ++j)
        EXPECT_FALSE(WearsRare(row, CLoadingScreen::kSmallCatNames[j])) << j;
}

TEST_F(LoadingScreenTest, TheDancingRowDressesTheSamePositionInEveryGroup)
{
    const uint32_t seed =
        FindSeed([](const CLoadingScreen& s) { return s.GetSmallCatLayout() == 4 && s.GetRareSmallCat() == 3; });
    CLoadingScreen::ResetPreviousSmallCats();
    Make(1, seed);
    Run(1);
    CLayoutDialog* row = g_menuManager->FindLayout("Load_minineko_05");
    ASSERT_NE(row, nullptr);
    for (const char* group : {"minineko_dance_01", "minineko_dance_02", "minineko_dance_03", "minineko_dance_04"}) {
        CLayoutDialog* dancers = DialogFindSubDialog(row, group);
        ASSERT_NE(dancers, nullptr) << group;
        for (int32_t j = 0; j < 5; ++j)
            EXPECT_EQ(WearsRare(dancers, CLoadingScreen::kSmallCatNames[j]), j == 3) << group << " " << j;
    }
    // The large cats of the pair are open; only the first plays and shows.
    const char* first = CLoadingScreen::kLargeCatLayouts[m_screen->GetRarePair()][0];
    const char* second = CLoadingScreen::kLargeCatLayouts[m_screen->GetRarePair()][1];
    EXPECT_TRUE(g_menuManager->FindLayout(first)->IsVisible());
    EXPECT_FALSE(g_menuManager->FindLayout(second)->IsVisible());
}

TEST_F(LoadingScreenTest, TheRareLargeCatPlaysOnceAndTheFirstReturnsWithoutADraw)
{
    Make(1, 77);
    Run(1);
    const char* first = CLoadingScreen::kLargeCatLayouts[m_screen->GetRarePair()][0];
    // With the frame before, this makes 41 frames or about 1.4 s, still inside the first cat's 2 s
    // loop, so no change can have come yet.
    Run(40);
    EXPECT_TRUE(g_menuManager->IsLayoutAnimPlaying(first, -1));
    EXPECT_EQ(m_screen->GetShownPairMember(), 0);
    // The loop below runs at most 7200 frames of 1/30 s, not counting the 62 it adds per showing.
    // That is 240 s, or about 120 loops of 2 s, and one rare showing is enough to pass.
    int32_t rareShown = 0;
    int32_t previous = 0;
    // Each loop of the first cat takes 2 s; the rare one comes 10 in 101.
    for (int32_t frame = 0; frame < 60 * 120 && rareShown < 3; ++frame) {
        Run(1);
        const int32_t member = m_screen->GetShownPairMember();
        // Reached only if the rare cat is still up after the 62 frames below; it keeps one showing
        // from being counted twice.
        if (previous == 1 && member == 1)
            continue;
        // A step from 0 to 1 marks a new showing. The 62 frames that follow are 62 / 30 = 2.07 s,
        // by which time the first cat must be back.
        if (member == 1 && previous == 0) {
            ++rareShown;
            // It plays one loop, then the first returns whatever the draw.
            for (int32_t i = 0; i < 62; ++i)
                Run(1);
            EXPECT_EQ(m_screen->GetShownPairMember(), 0);
        }
        previous = m_screen->GetShownPairMember();
    }
    EXPECT_GE(rareShown, 1);
}

}  // namespace
