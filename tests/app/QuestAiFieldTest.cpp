/*
 * Checks the quest field through which the AI asks about the view, the stage and the collecting
 * spots. The first tests need only a camera control or no stage at all. The later ones put a real
 * spot behind a recording object interface and let the target scanner run over it, with windows
 * opened in the command manager and flags set in the party stats. What the scan decided is read
 * from the motions and the marker that reach the object.
 */
#include "app/QuestAiField.h"

#include "ai/AiCharacters.h"
#include "ai/AiCommandManager.h"
#include "ai/AiLogic.h"
#include "ai/AiMessageBoard.h"
#include "ai/AiPartyStats.h"
#include "ai/AiTargetScanner.h"
#include "param/ParamWriter.h"
#include "resource/ParamManager.h"
#include "resource/ParamTestSupport.h"
#include "world/CollectSpotManager.h"
#include "world/CollectSpotTestSupport.h"
#include "world/GameCameraControl.h"
#include "world/Stage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A twelve-unit start window from x = 4: the camera stands at x = 10 and
// the view is [4, 16].
CGameCameraControl StartWindow()
{
    CGameCameraControl control;
    control.Init(false, 4.0f);
    return control;
}

TEST(QuestAiFieldTest, RangeTestZeroAndTwoAreTheViewAndOneWidensItBySix)
{
    const CGameCameraControl control = StartWindow();
    struct Case
    {
        float x;
        bool test0, test1, test2;
    };
    // The view is [4, 16] and the wider range [-2, 22]. Each edge is tried 0.05 inside and 0.05
    // outside, so rounding in the view's edges cannot tip a case.
    const Case cases[] = {
        {10.0f, true, true, true},    {4.05f, true, true, true},     {15.95f, true, true, true},
        {3.95f, false, true, false},  {16.05f, false, true, false},  {-1.95f, false, true, false},
        {21.95f, false, true, false}, {-2.05f, false, false, false}, {22.05f, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(QuestRangeTest(control, 0, c.x), c.test0);
        EXPECT_EQ(QuestRangeTest(control, 1, c.x), c.test1);
        EXPECT_EQ(QuestRangeTest(control, 2, c.x), c.test2);
        // A test number outside 0 to 2 is false for each x, even in the middle of the view.
        EXPECT_FALSE(QuestRangeTest(control, 3, c.x));
        EXPECT_FALSE(QuestRangeTest(control, -1, c.x));
    }
}

TEST(QuestAiFieldTest, AnXOutsideThePlainViewIsMovedOntoItsNearerEdge)
{
    const CGameCameraControl control = StartWindow();
    EXPECT_FLOAT_EQ(QuestClampToView(control, 10.0f), 10.0f);
    EXPECT_FLOAT_EQ(QuestClampToView(control, 15.5f), 15.5f);
    // An edge is computed from the camera and so gets a tolerance, while an x inside the view
    // comes back as it was.
    EXPECT_NEAR(QuestClampToView(control, 19.0f), 16.0f, 1e-3f);
    EXPECT_NEAR(QuestClampToView(control, -30.0f), 4.0f, 1e-3f);
}

TEST(QuestAiFieldTest, WithoutAStageNothingIsInViewAndTheStageGoesOn)
{
    InstallQuestAiField();
    ASSERT_NE(GetAiQuestField(), nullptr);
    // The field is installed but has no camera to ask, so x = 10, inside the start window used
    // above, is out of view for each test number.
    for (int32_t test = 0; test < 3; ++test)
        EXPECT_FALSE(GetAiQuestField()->IsInView(test, 10.0f));
    EXPECT_FALSE(GetAiQuestField()->IsStageCleared());
    EXPECT_FALSE(GetAiQuestField()->IsStageLost());
    RemoveQuestAiField();
    EXPECT_EQ(GetAiQuestField(), nullptr);
}

// A spot's map object as the spots see it: the motions played on it and
// its gather marker (1 off, 2 asked for by the object, 3 shown).
class ObjectsSeen final : public ICollectSpotObjects
{
public:
    bool Exists(int32_t) const override { return true; }
    void SetDisplayFlags(int32_t, uint32_t) override {}
    void PlayMotion(int32_t, int32_t motion, bool) override { motions.push_back(motion); }
    // A motion counts as finished at once, so a spot never has to wait for one here.
    bool IsMotionFinished(int32_t) const override { return true; }
    void ShowMarker(int32_t) override { marker = 2; }
    void HideMarker(int32_t) override { marker = 1; }
    bool IsMarkerShown(int32_t) const override { return marker == 2; }
    bool TriggerMarker(int32_t) override
    {
        // Only a marker the object has asked for can be shown. From off, or when already shown,
        // the call fails and changes nothing.
        if (marker != 2)
            return false;
        marker = 3;
        return true;
    }
    bool GetNodeMatrix(int32_t, int32_t, Matrix44*) const override { return false; }
    void SetMatrix(int32_t, const Matrix44&) override {}
    bool GetBox(int32_t, Vector4*, Vector4*) const override { return false; }
    int32_t MakeObject(int32_t, const CollectSpotPlacement&) override { return -1; }
    int32_t TakeDropRequests(int32_t, int32_t (*)[2], int32_t) override { return 0; }
    bool IsShownByCamera(const Vector4&) const override { return false; }

    std::vector<int32_t> motions;
    int32_t marker = 1;
};

// The game's quest field over a real spot and stage, as the companions'
// scan and perception use it: a hidden spot is revealed while the quick spot
// window is open, a used-up one is marked a second time while the spot
// window is.
class QuestAiFieldStageTest : public paramtest::ParamTest
{
protected:
    static constexpr int16_t kFoundMotion = 12;

    void SetUp() override
    {
        ParamTest::SetUp();
        CParamWriter rows;
        // A single 44-byte row. The 16-bit field at byte 42 holds the motion that a reveal plays,
        // so the tests can recognise it in the recorded list.
        rows.AddRow(1, CParamRowBuilder(44).S16(6, -1).S16(40, -1).S16(42, kFoundMotion).Bytes());
        m_rows = rows.Build();
        ASSERT_TRUE(Params().AttachTable(GameHeap(), CCollectSpot::kParamTable, m_rows.data(),
                                         static_cast<uint32_t>(m_rows.size())));
        // The spots reach their map objects through this interface, so it is set before the
        // manager exists and cleared after the manager is destroyed.
        SetCollectSpotObjects(&m_objects);
        CCollectSpotManager::Create();
        ASSERT_NE(g_collectSpotManager, nullptr);
        m_handle = spottest::AddPlainSpot(Vector4{2, 0, 0, 1}, 0x01000001);
        ASSERT_NE(m_handle, -1);
        // On stage and near, as the stage camera writes it.
        g_collectSpotManager->GetSpot(m_handle)->viewFlags = kAiSpotOnStage | (1u << 21);
        InstallQuestAiField();
        ASSERT_NE(CAiTargetScanner::Create(), nullptr);
        ASSERT_TRUE(CAiMessageBoard::Create());
        ASSERT_NE(CAiCommandManager::Create(), nullptr);
        CAiCommandManager::Get()->Init();
        ASSERT_NE(CAiPartyStats::Create(), nullptr);
    }
    void TearDown() override
    {
        CAiPartyStats::Destroy();
        // TearDown runs even when SetUp stopped at a failed assertion, so the command manager may
        // not be there.
        if (CAiCommandManager* commands = CAiCommandManager::Get())
            commands->Shutdown();
        CAiCommandManager::Destroy();
        CAiMessageBoard::Destroy();
        CAiTargetScanner::Destroy();
        RemoveQuestAiField();
        CCollectSpotManager::Destroy();
        SetCollectSpotObjects(nullptr);
        ParamTest::TearDown();
    }
    // One frame of the window timers, then one scan.
    void Scan()
    {
        // The timers move first, so a window opened just before this call must last longer than
        // 0.1 seconds to count in the scan.
        CAiCommandManager::Get()->Update(0.1f);
        CAiTargetScanner::Get()->Update(0.1f);
    }

    std::vector<uint8_t> m_rows;
    ObjectsSeen m_objects;
    int32_t m_handle = -1;
};

TEST_F(QuestAiFieldStageTest, TheScanRevealsAHiddenSpotOnlyWhileTheQuickWindowIsOpen)
{
    const CCollectSpot& spot = *g_collectSpotManager->GetSpot(m_handle);
    EXPECT_EQ(GetAiQuestField()->GetSpotStateFlags(&spot), 1) << "a found motion to show";
    Scan();
    // The spot is near and on stage, yet with no window open the scan leaves it alone.
    EXPECT_TRUE(m_objects.motions.empty());
    CAiCommandManager::Get()->OpenQuickSpotWindow();
    Scan();
    EXPECT_EQ(m_objects.motions, std::vector<int32_t>{kFoundMotion});
    // The reveal adds bit 2 to the state while bit 1, the motion to show, stays: 1 becomes 3. The
    // next scan then plays nothing more.
    EXPECT_EQ(GetAiQuestField()->GetSpotStateFlags(&spot), 3);
    Scan();
    EXPECT_EQ(m_objects.motions.size(), 1u) << "revealed once";
}

TEST_F(QuestAiFieldStageTest, AUsedUpSpotIsListedAndMarkedOnlyAsThePartyAsks)
{
    const CCollectSpot& spot = *g_collectSpotManager->GetSpot(m_handle);
    EXPECT_FALSE(GetAiQuestField()->IsSpotUsedUp(&spot));
    // The spot's own data is untouched; the marker being asked for is enough to make it count as
    // used up.
    m_objects.marker = 2;  // the object's motion asked for its marker
    EXPECT_TRUE(GetAiQuestField()->IsSpotUsedUp(&spot));
    // The open window alone is not enough. The marker moves from 2 to 3 only when the party's flag
    // is set as well, which the two scans show in turn.
    CAiCommandManager::Get()->OpenSpotWindow();
    Scan();
    EXPECT_EQ(m_objects.marker, 2) << "not listed without the party's flag";
    CAiPartyStats::Get()->SetFlags(CAiPartyStats::kListUsedUpSpots);
    Scan();
    EXPECT_EQ(m_objects.marker, 3);
}

// Target kind 10 is the point the stage's camera control keeps: its
// window camera, at the middle of the 12-unit window.
TEST_F(QuestAiFieldStageTest, TargetKindTenIsTheCamerasKeptPoint)
{
    CAiPerception perception;
    float at[3] = {};
    EXPECT_FALSE(perception.GetTargetPosition(10, at)) << "no stage";
    CStage::Create();
    // The window starts at 4 and is 12 wide, so its middle is 4 + 6 = 10, the x expected below.
    CStage::Get()->GetCameraControl().Init(false, 4.0f);
    ASSERT_TRUE(perception.GetTargetPosition(10, at));
    const Vector4& kept = CStage::Get()->GetCameraControl().GetWindowCamera();
    EXPECT_FLOAT_EQ(at[0], 10.0f);
    EXPECT_FLOAT_EQ(at[1], kept.y);
    EXPECT_FLOAT_EQ(at[2], kept.z);
    // The fixture makes no stage, so the test removes its own, after the last use of the reference
    // into it.
    CStage::Destroy();
}

}  // namespace
