#include "menu/OverlayManager.h"

#include "MenuTestSupport.h"
#include "menu/FlagScreen.h"

#include <ostream>
#include <utility>
#include <vector>

namespace {

using menutest::MenuTest;

// A screen that lives until its flag clears; "sticky" ones never finish on
// their own, so only a detach elsewhere triggers a deletion pass.
class CTestScreen : public CFlagScreen
{
public:
    CTestScreen(int32_t flag, int32_t argument, bool sticky)
        : CFlagScreen(flag, false), argument(argument), sticky(sticky)
    {
        ++s_live;
    }
    ~CTestScreen() override { --s_live; }
    // The details screen serves flags 85 and 86 and ends with both clear.
    bool IsFinished() override
    {
        return !sticky && CFlagScreen::IsFinished() && (GetFlag() != 86 || UiFlagGet(85) == 0);
    }

    int32_t argument;
    bool sticky;
    static inline int32_t s_live = 0;
};

template <int32_t Slot, bool Sticky = false>
CSequence* MakeScreen(int32_t argument)
{
    return NewInHeap<CTestScreen>(kHeapGameResource, COverlayManager::SlotFlag(Slot), argument, Sticky);
}

// A System host that counts its polls and keeps a hold for that many frames.
class CTestSystemHost : public CFileErrorHost
{
public:
    CTestSystemHost() : CFileErrorHost(127) {}
    void Update(float) override
    {
        if (hold > 0)
            --hold;
    }
    bool IsFinished() override { return UiFlagGet(0) == 0; }
    int32_t PollFileError() override
    {
        if (hold > 0)
            return 0;
        ++reads;
        return 1;
    }
    void HoldFileErrors(int32_t frames) override { hold = frames > hold ? frames : hold; }
    int32_t IsFileErrorShown() override { return 0; }

    int32_t hold = 0;
    int32_t reads = 0;
};

CSequence* MakeSystemHost(int32_t) { return NewInHeap<CTestSystemHost>(kHeapGameResource); }

struct Step
{
    std::vector<std::pair<int32_t, int32_t>> flags;   // set before the frames
    std::vector<std::pair<int32_t, int32_t>> values;  // set before the frames
    int32_t frames;
    std::vector<std::pair<int32_t, bool>> slots;      // slot holds a screen afterwards
    std::vector<std::pair<int32_t, int32_t>> expect;  // flags afterwards
};

struct Scenario
{
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

class OverlayScenarioTest : public MenuTest, public ::testing::WithParamInterface<Scenario>
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        COverlayManager::SetScreenMaker(1, &MakeScreen<1>);
        COverlayManager::SetScreenMaker(5, &MakeScreen<5, true>);
        COverlayManager::SetScreenMaker(6, &MakeScreen<6>);
        COverlayManager::SetScreenMaker(7, &MakeScreen<7>);
        COverlayManager::SetScreenMaker(12, &MakeScreen<12>);
        COverlayManager::SetScreenMaker(14, &MakeScreen<14>);
    }
};

TEST_P(OverlayScenarioTest, SlotsFollowTheirFlags)
{
    int32_t index = 0;
    for (const Step& step : GetParam().steps) {
        for (auto [flag, value] : step.flags)
            UiFlagSet(flag, value);
        for (auto [value, number] : step.values)
            UiValueSet(value, number);
        Frames(step.frames);
        for (auto [slot, present] : step.slots)
            EXPECT_EQ(g_overlayManager->GetScreen(slot) != nullptr, present) << "step " << index << " slot " << slot;
        for (auto [flag, value] : step.expect)
            EXPECT_EQ(UiFlagGet(flag), value) << "step " << index << " flag " << flag;
        ++index;
    }
}

INSTANTIATE_TEST_SUITE_P(Overlay, OverlayScenarioTest,
                         ::testing::Values(
                             // Slot 7 serves flags 85 and 86: one screen in mode 0 while 86 is set;
                             // it goes only with both flags, which are cleared again.
                             Scenario{"DetailsServeBothFlags",
                                      {{{{85, 1}, {86, 1}}, {}, 1, {{7, true}}, {}},
                                       {{{86, 0}}, {}, 3, {{7, true}}, {{85, 1}}},
                                       {{{85, 0}}, {}, 3, {{7, false}}, {{85, 0}, {86, 0}}}}},
                             Scenario{"DetailsModeOneWithout86", {{{{85, 1}}, {}, 1, {{7, true}}, {}}}},
                             // The gallery opens only for the exact value 1, and 2 does not close it.
                             Scenario{"GalleryNeedsExactlyOne",
                                      {{{{91, 2}}, {}, 2, {{12, false}}, {}},
                                       {{{91, 1}}, {}, 1, {{12, true}}, {}},
                                       {{{91, 2}}, {}, 3, {{12, true}}, {}},
                                       {{{91, 0}}, {}, 3, {{12, false}}, {}}}},
                             // The ad-hoc notice waits for value 105 to return to 0.
                             Scenario{"AdhocWaitsForValue105",
                                      {{{{80, 1}}, {{105, 1}}, 3, {{14, false}}, {}},
                                       {{}, {{105, 0}}, 1, {{14, true}}, {}}}},
                             // The Village host is deleted only once it has left the task list.
                             Scenario{"VillageHostKeptUntilDetached",
                                      {{{{1, 1}}, {}, 2, {{1, true}}, {}},
                                       {{{1, 0}}, {}, 1, {{1, true}}, {}},
                                       {{}, {}, 1, {{1, false}}, {{1, 0}}}}},
                             // A screen whose flag is clear stays while no task was detached; the
                             // next detach (another screen finishing) deletes it.
                             Scenario{"NoDeletionWithoutADetach",
                                      {{{{83, 1}, {84, 1}}, {}, 2, {{5, true}, {6, true}}, {}},
                                       {{{83, 0}}, {}, 3, {{5, true}}, {}},
                                       {{{84, 0}}, {}, 2, {{5, false}, {6, false}}, {}}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, AScreenTheListRefusesIsDroppedAndTriedAgain)
{
    // Fill the list with tasks the overlay does not own.
    std::vector<CTestScreen*> fillers;
    for (uint32_t i = 0; i < COverlayManager::kTaskCapacity; ++i) {
        fillers.push_back(NewInHeap<CTestScreen>(kHeapGameResource, 50, 0, true));
        ASSERT_TRUE(g_overlayManager->Add(fillers.back()));
        if (g_overlayManager->PendingAdditions() == CTaskList::kQueueCapacity)
            g_overlayManager->CTaskList::Update(0);
    }
    COverlayManager::SetScreenMaker(6, &MakeScreen<6>);
    const int32_t before = CTestScreen::s_live;
    UiFlagSet(84, 1);
    Frame();
    EXPECT_EQ(g_overlayManager->GetScreen(6), nullptr);
    EXPECT_EQ(CTestScreen::s_live, before);
    for (CTestScreen* filler : fillers) {
        g_overlayManager->RemoveNow(filler);
        DeleteInHeap(filler);
    }
    Frame();
    EXPECT_NE(g_overlayManager->GetScreen(6), nullptr);
}

TEST_F(MenuTest, DestroyingTheOverlayDeletesTheScreensInItsSlots)
{
    COverlayManager::SetScreenMaker(6, &MakeScreen<6, true>);
    UiFlagSet(84, 1);
    Frame();
    ASSERT_EQ(CTestScreen::s_live, 1);
    COverlayManager::Destroy();
    EXPECT_EQ(CTestScreen::s_live, 0);
    COverlayManager::Create();
}

TEST_F(MenuTest, FileErrorsGoToTheSystemHostAndAHoldSkipsPolls)
{
    EXPECT_EQ(g_overlayManager->PollFileError(), 0);  // no System host
    COverlayManager::SetScreenMaker(0, &MakeSystemHost);
    UiFlagSet(0, 1);
    Frame();
    auto* host = dynamic_cast<CTestSystemHost*>(g_overlayManager->GetScreen(0));
    ASSERT_NE(host, nullptr);
    g_overlayManager->HoldFileErrors(2);
    EXPECT_EQ(g_overlayManager->PollFileError(), 0);
    Frame();
    EXPECT_EQ(g_overlayManager->PollFileError(), 0);
    Frame();
    EXPECT_EQ(g_overlayManager->PollFileError(), 1);
    EXPECT_EQ(host->reads, 1);
}

}  // namespace
