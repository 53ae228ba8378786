/*
 * Checks that the multiplayer backdrop follows UI flag 82 through the overlay manager: raising the
 * flag makes the screen and opens its layout, lowering it removes both. The fixture must register
 * the layout source and the screen's maker before the first frame runs.
 */
#include "screens/front/MultiplayBackground.h"

#include "menu/MenuTestSupport.h"

#include <fstream>
#include <sstream>

namespace {

constexpr int32_t kBackgroundSlot = 10;

CSequence* MakeBackground(int32_t) { return NewInHeap<CMultiplayerBackground>(kHeapGameResource); }

// A file that cannot be opened gives an empty string here, not an error.
std::string SystemSource()
{
    std::ifstream in(std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/menu/Drb/System.drb.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class MultiplayBackgroundTest : public menutest::MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        RegisterLayout("System", "System.drb", 0, SystemSource());
        COverlayManager::SetScreenMaker(kBackgroundSlot, &MakeBackground);
    }
};

TEST_F(MultiplayBackgroundTest, AFlagUpForOneFrameOpensTheBackdropOnceAndClosesIt)
{
    UiFlagSet(82, 1);
    Frame();
    ASSERT_NE(g_overlayManager->GetScreen(kBackgroundSlot), nullptr);
    EXPECT_NE(g_menuManager->FindLayout("Layout_Multi_BG"), nullptr);
    UiFlagSet(82, 0);
    // The screen and its layout must both be gone within two frames.
    Frames(2);
    EXPECT_EQ(g_overlayManager->GetScreen(kBackgroundSlot), nullptr);
    EXPECT_EQ(g_menuManager->FindLayout("Layout_Multi_BG"), nullptr);
    // Nothing is made again while the flag stays down.
    Frames(2);
    EXPECT_EQ(g_overlayManager->GetScreen(kBackgroundSlot), nullptr);
}

}  // namespace
