/*
 * Drives the side-scrolling camera control with a made-up cast held in file-level lists. The
 * control fetches the cast through the stage's service callbacks, and what it writes, projections
 * and view flags, goes through pointers straight back into the lists, where the tests read it. The
 * first fixture tests a control of its own, by single calls or whole frames. The second builds a
 * map, a route and fades around the stage's control and runs it until the party has been moved on
 * to new sections.
 */
#include "world/GameCameraControl.h"

#include "WorldTestSupport.h"
#include "CollectSpotTestSupport.h"
#include "graphics/FadeSet.h"
#include "msb/MsbWriter.h"
#include "param/ParamWriter.h"
#include "resource/ParamManager.h"
#include "world/MsbMap.h"
#include "world/Stage.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float kDt = 1.0f / 30.0f;
constexpr uint16_t kMember = 0x2 | 0x4 | 0x40;  // this console's roster cat
constexpr uint32_t kOwnerBits = 0x40000000;     // a bit the control never touches

// A character of the fake cast: what the control reads, and its record.
struct Fake
{
    // The record the callbacks hand out by value. Its view and viewFlags pointers are filled in by
    // Link, so the arrays they lead to live beside it here.
    StageCharacter c;
    float view[StageCharacter::kViewFieldCount] = {};
    int32_t flags = 0;

    // Puts the character's centre at x and its two ends half a width to either side, at the same
    // height and depth. With x = 8 and the default half of 0.5 the ends are 7.5 and 8.5.
    void Place(float x, float y = 0, float z = 0, float half = 0.5f)
    {
        c.position[0] = x;
        c.position[1] = y;
        c.position[2] = z;
        c.leftEnd[0] = x - half;
        c.rightEnd[0] = x + half;
        c.leftEnd[1] = c.rightEnd[1] = y;
        c.leftEnd[2] = c.rightEnd[2] = z;
    }
};

// The callbacks have no argument for a context, so the cast and the log of entered sections are
// kept at file level. They outlive a test, which is why SetUp clears them.
std::vector<Fake> g_party;
std::vector<Fake> g_others;
std::vector<int32_t> g_entered;

// Copies the record but points the output fields at the list's own element, so a write through the
// copy shows up in the test. The pointers hold as long as the list does not reallocate.
void Link(Fake& f, StageCharacter* out)
{
    *out = f.c;
    for (int32_t i = 0; i < StageCharacter::kViewFieldCount; ++i)
        out->view[i] = &f.view[i];
    out->viewFlags = &f.flags;
}

// Fills at most room records and returns how many were written; characters beyond that are left
// out.
int32_t Gather(bool party, StageCharacter* out, int32_t room)
{
    std::vector<Fake>& list = party ? g_party : g_others;
    int32_t n = 0;
    for (Fake& f : list) {
        if (n < room)
            Link(f, &out[n++]);
    }
    return n;
}

// The party is searched first, so a handle used in both lists gives the party member. On failure
// the output is left as it was.
bool Find(uint32_t handle, StageCharacter* out)
{
    for (std::vector<Fake>* list : {&g_party, &g_others}) {
        for (Fake& f : *list) {
            if (f.c.handle == handle) {
                Link(f, out);
                return true;
            }
        }
    }
    return false;
}

class GameCameraControlTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        g_party.clear();
        g_others.clear();
        g_entered.clear();
        StageCastServices cast;
        cast.gather = Gather;
        cast.find = Find;
        // Plays the part of the game's section change: it notes the resume id, moves the whole
        // party to that resume part (x 45 for 301, otherwise 70) and advances the route. It
        // dereferences the stage, so it can run only in tests that have created one.
        cast.enterSection = [](int32_t resume) {
            g_entered.push_back(resume);
            for (Fake& f : g_party)
                f.Place(resume == 301 ? 45.0f : 70.0f);
            CStage::Get()->GetRoute().Advance();
        };
        SetStageCastServices(cast);
    }

    void TearDown() override
    {
        SetStageCastServices({});
        WorldTest::TearDown();
    }

    // The returned reference points into g_party and is good until the next call, which may move
    // the elements. A test with several members takes the reference it needs last or goes through
    // the list.
    Fake& Member(float x, uint32_t handle = 1)
    {
        Fake f;
        f.c.handle = handle;
        f.c.health = 10;
        f.c.flags = kMember;
        f.Place(x);
        g_party.push_back(f);
        return g_party.back();
    }

    // Unlike Member, this leaves the roster flags at their default, and it lets the caller choose
    // the half width. The returned reference has the same limit on its life.
    Fake& Other(float x, float half, uint32_t handle)
    {
        Fake f;
        f.c.handle = handle;
        f.c.health = 10;
        f.Place(x, 0, 0, half);
        g_others.push_back(f);
        return g_others.back();
    }

    // A control apart from the stage's own one, for the tests that need no route.
    CGameCameraControl m_control;
};

TEST_F(GameCameraControlTest, InitPlacesTheTwelveUnitWindowAtTheStart)
{
    m_control.Init(false, 4.0f);
    // The window starts at 4 and is 12 wide, so the camera stands over its centre, 4 + 6 = 10, and
    // sees 4 to 16 at depth 0.
    EXPECT_FLOAT_EQ(m_control.GetCamera().x, 10.0f);
    EXPECT_NEAR(m_control.GetCamera().y, 3.32062f, 1e-4f);
    EXPECT_NEAR(m_control.GetCamera().z, 25.44029f, 1e-4f);
    float left = 0;
    float right = 0;
    m_control.GetVisibleRange(&left, &right);
    EXPECT_NEAR(left, 4.0f, 1e-4f);
    EXPECT_NEAR(right, 16.0f, 1e-4f);
    EXPECT_EQ(m_control.GetSectionIndex(), 0);
    EXPECT_FLOAT_EQ(m_control.GetLastLeadX(), CGameCameraControl::kNoLead);
    EXPECT_FLOAT_EQ(m_control.GetScrollWidth(), 12.0f);
    // The wide mode doubles the scroll window only; the walking test below checks that the visible
    // range still stays within 12.
    m_control.Init(true, 4.0f);
    EXPECT_FLOAT_EQ(m_control.GetScrollWidth(), 24.0f);
}

TEST_F(GameCameraControlTest, ProjectionsAndViewDistances)
{
    m_control.Init(false, 4.0f);
    const Vector4 camera = m_control.GetCamera();
    // A point straight in front of the camera stays in the centre at whatever depth it lies.
    for (float z : {-30.0f, 0.0f, 20.0f})
        EXPECT_FLOAT_EQ(m_control.ProjectToView({camera.x, 0, z, 1}), camera.x) << z;
    // Depth 0 is the plane the projections refer to, so x comes back unchanged there, even far off
    // screen.
    for (float x : {-100.0f, 3.0f, 55.0f}) {
        EXPECT_FLOAT_EQ(m_control.ProjectToView({x, 0, 0, 1}), x);
        EXPECT_FLOAT_EQ(m_control.ProjectToScroll({x, 0, 0, 1}), x);
        EXPECT_FLOAT_EQ(m_control.ProjectToWindow({x, 0, 0, 1}), x);
    }
    // At or behind the camera's depth, or not a number: nowhere on screen.
    for (float z : {camera.z, camera.z + 1, NAN}) {
        const Vector4 v{camera.x + 1, 0, z, 1};
        EXPECT_EQ(m_control.ProjectToView(v), CGameCameraControl::kOutside) << z;
        EXPECT_FALSE(m_control.IsInView(v));
    }
    EXPECT_EQ(m_control.ProjectToView({NAN, 0, 0, 1}), CGameCameraControl::kOutside);
    // A point further back lands nearer the centre.
    EXPECT_LT(m_control.ProjectToView({16, 0, -25.44029f, 1}), 16.0f);

    // The distance is signed: negative to the left of the range, positive to the right and 0
    // inside. With the range 4 to 16, x = 2 gives -2 and x = 17 gives 1.
    EXPECT_NEAR(m_control.DistanceOutsideView({2, 0, 0, 1}), -2.0f, 1e-4f);
    EXPECT_NEAR(m_control.DistanceOutsideView({17, 0, 0, 1}), 1.0f, 1e-4f);
    EXPECT_EQ(m_control.DistanceOutsideView({9, 0, 0, 1}), 0.0f);
    EXPECT_NEAR(m_control.DistanceOutsideScroll({1, 0, 0, 1}), -3.0f, 1e-4f);
    // This measures from the plain right edge, 20 - 16 = 4, whereas IsInWindow below accepts
    // points up to 16 + 10 = 26.
    EXPECT_NEAR(m_control.DistanceOutsideWindow({20, 0, 0, 1}), 4.0f, 1e-4f);
    EXPECT_TRUE(m_control.IsInWindow({25, 0, 0, 1}));  // pair 3 reaches 10 further right
    EXPECT_FALSE(m_control.IsInWindow({27, 0, 0, 1}));
    Vector4 p{30, 0, 0, 1};
    // The return value is the position before clamping; the clamped one is written into the point.
    EXPECT_FLOAT_EQ(m_control.ClampToScroll(&p), 30.0f);
    EXPECT_FLOAT_EQ(p.x, 16.0f);
}

TEST_F(GameCameraControlTest, TargetsQueueThreeAndExpireAfterASecond)
{
    m_control.Init(false, 0.0f);
    for (uint32_t h : {11u, 12u, 13u})
        m_control.PushTarget(h);
    // Ages the first three by half a second, so they will run out before the one pushed next.
    m_control.Update(0.5f);
    // The queue is full, so the oldest entry, 11, makes way.
    m_control.PushTarget(14);
    ASSERT_EQ(m_control.GetTargetCount(), 3);
    EXPECT_EQ(m_control.GetTargetAt(0), 12u);
    EXPECT_EQ(m_control.GetTargetAt(2), 14u);
    // Handles 12 and 13 have now reached one second and go; 14 is at half a second and stays until
    // the next update.
    m_control.Update(0.5f);
    EXPECT_EQ(m_control.GetTargetCount(), 1);
    m_control.Update(0.5f);
    EXPECT_EQ(m_control.GetTargetCount(), 0);
}

TEST_F(GameCameraControlTest, RangeRules)
{
    m_control.Init(false, 0.0f);
    // Look-ahead: 0.07 ahead pushes the right edge 6 past the centre when
    // that exceeds half the width.
    m_control.SetRange(2, 10, 6);
    // Sets the position that the next lead is compared with. The step of 0.07 is multiplied by 86
    // to give 6.02, which is more than half of the width 8, so the right edge moves to 6 + 6 = 12.
    m_control.SetLastLeadX(6.0f);
    m_control.LookAhead(6.07f, 8.0f);
    EXPECT_NEAR(m_control.GetVisibleRight(), 12.0f, 1e-4f);
    EXPECT_FLOAT_EQ(m_control.GetLastLeadX(), 6.07f);
    m_control.SetRange(2, 10, 6);
    m_control.LookAhead(6.08f, 12.0f);  // 0.01 gives 0.86: not past half of 12
    EXPECT_FLOAT_EQ(m_control.GetVisibleRight(), 10.0f);
    // Back by more than 12: a new reference, no look-ahead.
    m_control.LookAhead(-6.0f, 8.0f);
    EXPECT_FLOAT_EQ(m_control.GetLastLeadX(), -6.0f);
    EXPECT_FLOAT_EQ(m_control.GetVisibleRight(), 10.0f);
    // One unit back from -6 is too little to start over, so the reference stays where it was.
    m_control.LookAhead(-7.0f, 8.0f);
    EXPECT_FLOAT_EQ(m_control.GetLastLeadX(), -6.0f);

    // Extend stops 6 from the centre, tighten keeps at least 4.
    m_control.SetRange(3, 9, 6);
    // The right edge would have to go to 20 but is held at 6 + 6 = 12.
    m_control.ExtendRange(20);
    EXPECT_FLOAT_EQ(m_control.GetVisibleRight(), 12.0f);
    // A point on the left moves the left edge alone, and 1 is still within 6 of the centre.
    m_control.ExtendRange(1);
    EXPECT_FLOAT_EQ(m_control.GetVisibleLeft(), 1.0f);
    // Tightening to 7 would leave 1 unit right of the centre, so the edge stops at 6 + 4 = 10.
    m_control.TightenRange(7);
    EXPECT_FLOAT_EQ(m_control.GetVisibleRight(), 10.0f);
    // The point lies outside the left edge at 1. Tightening does not widen, so nothing moves.
    m_control.TightenRange(0.5f);
    EXPECT_FLOAT_EQ(m_control.GetVisibleLeft(), 1.0f);
    m_control.TightenRange(1.5f);
    EXPECT_FLOAT_EQ(m_control.GetVisibleLeft(), 1.5f);
    m_control.TightenRange(3.0f);  // nearer than 4: held 4 from the centre
    EXPECT_FLOAT_EQ(m_control.GetVisibleLeft(), 2.0f);

    // The clamp keeps the range in the scroll window.
    m_control.SetScrollX(5.0f);
    m_control.SetRange(2, 10, 6);
    m_control.ClampRange(8);
    EXPECT_FLOAT_EQ(m_control.GetVisibleLeft(), 5.0f);
    EXPECT_FLOAT_EQ(m_control.GetVisibleRight(), 13.0f);
    m_control.SetRange(12, 20, 16);
    m_control.ClampRange(8);
    EXPECT_FLOAT_EQ(m_control.GetVisibleRight(), 17.0f);
    EXPECT_FLOAT_EQ(m_control.GetVisibleLeft(), 9.0f);
}

// A member walking right: the window waits until it passes scrollX + 6,
// then follows it, never back; the range stays inside the window.
TEST_F(GameCameraControlTest, TheScrollFollowsTheLeadOnlyRightwards)
{
    for (bool wide : {false, true}) {
        // The second pass would otherwise still have the first pass's member in the party.
        g_party.clear();
        Fake& member = Member(-1.0f);
        m_control.Init(wide, -3.0f);
        float lastScroll = m_control.GetScrollX();
        float x = -1.0f;
        for (int32_t frame = 0; frame < 240; ++frame) {
            // The member walks from -1 to 17 in 180 frames and then goes back to 5 in the other
            // 60. It does not drop below 3 again, so the waiting check below concerns the way out
            // alone.
            x += frame < 180 ? 0.1f : -0.2f;
            member.Place(x);
            m_control.Update(kDt);
            const float scroll = m_control.GetScrollX();
            EXPECT_GE(scroll, lastScroll) << frame;
            if (x <= -3.0f + 6.0f) {
                EXPECT_FLOAT_EQ(scroll, -3.0f) << frame;
            }
            // On the way out the window's left edge trails the member by 6; at x = 17 the scroll
            // stands at 11.
            if (frame < 180) {
                EXPECT_NEAR(scroll, std::max(-3.0f, x - 6.0f), 1e-3f) << frame;
            }
            EXPECT_GE(m_control.GetVisibleLeft(), scroll - 1e-3f) << frame;
            EXPECT_LE(m_control.GetVisibleRight(), scroll + m_control.GetScrollWidth() + 1e-3f) << frame;
            // The limit is 12 in both modes, although the wide scroll window is 24.
            EXPECT_LE(m_control.GetVisibleRight() - m_control.GetVisibleLeft(), 12.0f + 1e-3f) << frame;
            // On the way back the member ends at 5 while the window has stayed at 11, so it may
            // leave the window and the flag is not checked.
            if (frame < 180) {
                EXPECT_NE(member.flags & 0x1, 0) << frame;  // inside the scroll window
            }
            lastScroll = scroll;
        }
    }
}

// The handlers of the session's scroll messages, called as the events
// would call them.
TEST_F(GameCameraControlTest, ScrollMessagesSetTheTargetAndTheGlide)
{
    m_control.Init(true, 0.0f);
    // The smallest limit wins, and only one beyond the current target.
    m_control.SetPlayerLimit(0, 9.0f);
    m_control.SetPlayerLimit(2, 6.0f);
    EXPECT_FALSE(m_control.SetPlayerLimit(1, FLT_MAX));
    EXPECT_FALSE(m_control.SetPlayerLimit(4, 20.0f));
    m_control.OnScrollTarget(3.0f);
    // The lock starts the section flow by itself: no Update has run in this test, yet the phase
    // and both queries change at once.
    m_control.LockScrollForSectionEnd();
    EXPECT_EQ(m_control.GetPhase(), CGameCameraControl::kPhaseSectionCleared);
    EXPECT_TRUE(m_control.IsChangingSection());
    EXPECT_TRUE(m_control.IsScrollLocked());
    m_control.LockScrollForSectionEnd();  // not again once the flow runs
    EXPECT_EQ(m_control.GetPhase(), CGameCameraControl::kPhaseSectionCleared);
}

TEST_F(GameCameraControlTest, ZoomGivesAFixedWidthAroundTheCentre)
{
    Member(8.0f);
    m_control.Init(false, 2.0f);
    m_control.SetZoom(true, 50.0f);
    m_control.Update(kDt);
    // The zoom of 50 gives a width of 6, half of the usual 12.
    EXPECT_NEAR(m_control.GetVisibleRight() - m_control.GetVisibleLeft(), 6.0f, 1e-4f);
    EXPECT_NEAR(m_control.GetVisibleCenter(), (m_control.GetVisibleLeft() + m_control.GetVisibleRight()) / 2, 1e-4f);
}

TEST_F(GameCameraControlTest, ViewFlagsMarkWhatIsOnScreen)
{
    // An enemy wholly between scrollX - 5 and scrollX, one in the view, and
    // a party member far left of everything.
    Member(5.0f, 1);
    // Taken after both party members have been added, so no later push into g_party can leave it
    // dangling.
    Fake& lost = Member(-30.0f, 2);
    // Two old view bits are planted beside the owner's bit. The update has to clear them, as this
    // member is far out of view, and leave the owner's bit alone.
    lost.flags = kOwnerBits | 0x2 | 0x800;
    // This enemy covers -3.5 to -1.5, wholly within the strip of 5 units left of the window at 0.
    Other(-2.5f, 1.0f, 20).flags = kOwnerBits;
    Other(8.0f, 0.5f, 21);
    m_control.Init(false, 0.0f);
    m_control.Update(kDt);

    // The strip next to the window sets 0x20000, but the enemy is not on screen, so the bits 0x1
    // and 0x400 stay clear.
    const uint32_t nearLeft = static_cast<uint32_t>(g_others[0].flags);
    EXPECT_NE(nearLeft & 0x20000, 0u);
    EXPECT_EQ(nearLeft & 0x400, 0u);
    EXPECT_EQ(nearLeft & 0x1, 0u);
    EXPECT_NE(nearLeft & kOwnerBits, 0u);
    const uint32_t inView = static_cast<uint32_t>(g_others[1].flags);
    for (uint32_t bit : {0x1u, 0x2u, 0x80u, 0x100u, 0x400u, 0x800u, 0x20000u, 0x40000u, 0x8000u})
        EXPECT_NE(inView & bit, 0u) << std::hex << bit;
    EXPECT_EQ(static_cast<uint32_t>(g_party[1].flags), kOwnerBits);
    const uint32_t lead = static_cast<uint32_t>(g_party[0].flags);
    for (uint32_t bit : {0x1u, 0x2u, 0x4u, 0x8u, 0x10u, 0x20u, 0x200u, 0x400u, 0x800u, 0x8000u, 0x80000u})
        EXPECT_NE(lead & bit, 0u) << std::hex << bit;
    // The member stands at depth 0, where projecting leaves x alone: centre 5 and left end 5 -
    // 0.5.
    EXPECT_FLOAT_EQ(g_party[0].view[StageCharacter::kProjCenter], 5.0f);
    EXPECT_FLOAT_EQ(g_party[0].view[StageCharacter::kProjLeft], 4.5f);

    // The flag step's mask takes away exactly its listed bits.
    uint32_t listed = 0x2 | 0x10 | 0x20 | 0x40 | 0x800 | 0x4000 | 0x8000 | 0x10000;
    for (uint32_t bit = 0x100000; bit <= 0x800000; bit <<= 1)
        listed |= bit;
    // The run of bits leaves out 0x1000000, which the mask must keep.
    for (uint32_t bit = 0x2000000; bit <= 0x10000000; bit <<= 1)
        listed |= bit;
    // Comparing the whole complement catches a bit cleared too many as well as one too few.
    EXPECT_EQ(~CGameCameraControl::kOtherClearMask, listed);
}

TEST_F(GameCameraControlTest, EnemiesEnteringFromTheRightAreTrackedAndSpotsToo)
{
    // The parameter manager has to exist before the spot's row can be attached to it, and the row
    // before a spot is made from it. The vector must stay alive as long as the table is attached.
    ASSERT_TRUE(CParamManager::Create());
    std::vector<uint8_t> points;
    ASSERT_TRUE(spottest::AttachPlainPointRow(&points));
    CCollectSpotManager::Create();
    // The spot stands at 40, far past the window's right edge at 12, and must not be among those
    // tracked after the update.
    ASSERT_NE(spottest::AddPlainSpot({40, 0, 0, 1}, 7), -1);
    Member(6.0f);
    // The enemy covers 11 to 17 and so straddles the edge at 12.
    Fake& enemy = Other(14.0f, 3.0f, 30);  // reaches past the range's right edge
    enemy.c.dummyMask = 1;
    enemy.c.dummy[0][0] = 14.0f;
    m_control.Init(false, 0.0f);
    m_control.Update(kDt);
    EXPECT_EQ(m_control.GetTrackedCharacterCount(), 1);
    EXPECT_EQ(m_control.GetTrackedSpotCount(), 0);
    // Defeated: dropped on the next frame.
    enemy.c.health = 0;
    m_control.Update(kDt);
    EXPECT_EQ(m_control.GetTrackedCharacterCount(), 0);
    CCollectSpotManager::Destroy();
    CParamManager::Destroy();
}

// The spots' objects: a box of (-1, 0, -1) .. (1, 2, 1) around each, node
// 150 one unit left of the spot and node 151 far right of the view.
class BoxedSpotObjects final : public ICollectSpotObjects
{
public:
    bool Exists(int32_t) const override { return true; }
    void SetDisplayFlags(int32_t, uint32_t) override {}
    void PlayMotion(int32_t, int32_t, bool) override {}
    bool IsMotionFinished(int32_t) const override { return true; }
    void ShowMarker(int32_t) override {}
    void HideMarker(int32_t) override {}
    bool IsMarkerShown(int32_t) const override { return false; }
    bool TriggerMarker(int32_t) override { return false; }
    // Gives just the x of the node's translation, element (3, 0), measured from the spot's x in
    // at. Other nodes do not exist and leave the output as it was.
    bool GetNodeMatrix(int32_t, int32_t node, Matrix44* out) const override
    {
        if (node != 150 && node != 151)
            return false;
        *out = Matrix44{};
        (*out)(3, 0) = node == 150 ? at - 1.0f : at + 30.0f;
        return true;
    }
    void SetMatrix(int32_t, const Matrix44&) override {}
    // The corners are relative to the spot, and the larger one comes first, so a caller cannot
    // take the first as the minimum.
    bool GetBox(int32_t, Vector4* first, Vector4* second) const override
    {
        *first = {1, 2, 1, 1};
        *second = {-1, 0, -1, 1};
        return true;
    }
    int32_t MakeObject(int32_t, const CollectSpotPlacement&) override { return -1; }
    int32_t TakeDropRequests(int32_t, int32_t (*)[2], int32_t) override { return 0; }
    bool IsShownByCamera(const Vector4&) const override { return true; }

    // Has to equal the x of the spot under test. With 6, node 150 lies at 5 and node 151 at 36.
    float at = 0.0f;
};

TEST_F(GameCameraControlTest, ASpotIsProjectedWithItsExtentAndItsDummyPoints)
{
    ASSERT_TRUE(CParamManager::Create());
    std::vector<uint8_t> points;
    ASSERT_TRUE(spottest::AttachPlainPointRow(&points));
    BoxedSpotObjects objects;
    objects.at = 6.0f;
    // The objects live on the test's stack, so the pointer is taken back before the test ends,
    // after the spot manager has gone.
    SetCollectSpotObjects(&objects);
    CCollectSpotManager::Create();
    const int32_t handle = spottest::AddPlainSpot({6, 0, 0, 1}, 7);
    ASSERT_NE(handle, -1);
    g_collectSpotManager->Activate(handle);
    // Checked before the update, so that a spot that was not set up properly is told apart from a
    // wrong projection.
    ASSERT_TRUE(g_collectSpotManager->IsGatherable(handle));
    Member(6.0f);
    m_control.Init(false, 0.0f);
    m_control.Update(kDt);
    const CCollectSpot& spot = *g_collectSpotManager->GetSpot(handle);
    // The box scaled by 1.2 about the spot: ends at x 4.8 and 7.2, at depth z = -1.2.
    EXPECT_FLOAT_EQ(spot.projCenter, m_control.ProjectToScroll({6, 0, 0, 1}));
    EXPECT_FLOAT_EQ(spot.projLeft, m_control.ProjectToScroll({4.8f, 0, -1.2f, 1}));
    EXPECT_FLOAT_EQ(spot.projRight, m_control.ProjectToScroll({7.2f, 2.4f, -1.2f, 1}));
    EXPECT_LT(spot.projLeft, spot.projCenter);
    EXPECT_GT(spot.projRight, spot.projCenter);
    // Node 150 is compared in the view's projection and node 151 in the window's; both lie at
    // depth 0, and their x values are 6 - 1 and 6 + 30.
    EXPECT_FLOAT_EQ(spot.viewDummy150, m_control.ProjectToView({5, 0, 0, 1}));
    EXPECT_FLOAT_EQ(spot.windowDummy151, m_control.ProjectToWindow({36, 0, 0, 1}));
    // Dummy 150 lies in the view, 151 far right of it.
    EXPECT_NE(spot.viewFlags & 0x100000u, 0u);
    EXPECT_NE(spot.viewFlags & 0x400000u, 0u);
    // The matching bits for node 151 must be clear, which shows that the two nodes are judged
    // separately.
    EXPECT_EQ(spot.viewFlags & 0x2000000u, 0u);
    EXPECT_EQ(spot.viewFlags & 0x8000000u, 0u);
    CCollectSpotManager::Destroy();
    SetCollectSpotObjects(nullptr);
    CParamManager::Destroy();
}

// The sample-like quest map: route from x 0 to 100, two route points with
// regions at x 20 and 60 resuming at parts 301 (x 45) and 302 (x 70).
class SectionFlowTest : public GameCameraControlTest
{
protected:
    void SetUp() override
    {
        GameCameraControlTest::SetUp();
        // The section flow passes through fades, so the fade set must be there before a control
        // runs.
        ASSERT_NE(CreateFadeSet(), nullptr);
        ASSERT_TRUE(CParamManager::Create());
        CParamWriter rows;
        // The numbers at offset 4, 100 and 101, are the ones the start and end parts carry in the
        // map source below, which ties each part to its row.
        rows.AddRow(0, CParamRowBuilder(16).U8(1, 5).S32(4, 100).Bytes());
        rows.AddRow(1, CParamRowBuilder(16).U8(1, 6).S32(4, 101).Bytes());
        m_table = rows.Build();
        ASSERT_TRUE(GetParamManager()->AttachTable(GetHeap(kHeapGameResource), CStage::kArrangementTable,
                                                   m_table.data(), static_cast<uint32_t>(m_table.size())));
        // Points a and b hold the route entry's id and then the id of the part to resume at. Point
        // r is the region asked for as 7; it is 4 wide around x = 30, so it covers 28 to 32.
        const char* source = R"(section MODEL_PARAM_ST
model m type=0
section POINT_PARAM_ST
point a type=18 shape=4 pos=20,0,0 shapedata=2,10 data=s32:1,s32:301
point b type=18 shape=4 pos=60,0,0 shapedata=2,10 data=s32:2,s32:302
point r type=4 shape=4 pos=30,0,0 shapedata=4,10 data=s32:7
section PARTS_PARAM_ST
part start type=10 model=m pos=0,0,0 data=f32:0,s32:100,f32:0,f32:0
part end type=10 model=m pos=100,0,0 data=f32:0,s32:101,f32:0,f32:0
part resumeA type=9 model=m pos=45,0,0 data=s32:301
part resumeB type=9 model=m pos=70,0,0 data=s32:302
)";
        std::string error;
        ASSERT_TRUE(msbtool::WriteFromText(source, &m_image, &error)) << error;
        ASSERT_TRUE(m_map.Attach(m_image.data(), static_cast<uint32_t>(m_image.size())));
        // The stage comes after the parameter table, and the limits and the route are then both
        // taken from the same map.
        CStage::Create();
        CStage::Get()->LoadLimits(&m_map);
        ASSERT_TRUE(CStage::Get()->GetRoute().Build(&m_map));
    }

    void TearDown() override
    {
        // The stage goes first, before the parameters and the fades, and the base class then takes
        // the cast callbacks away.
        CStage::Destroy();
        CParamManager::Destroy();
        DestroyFadeSet();
        GameCameraControlTest::TearDown();
    }

    void Frame(CGameCameraControl& control)
    {
        // The control runs before the fades, so a fade it starts in this frame already moves on in
        // it, and the control sees the result in the next frame.
        control.Update(kDt);
        GetFadeSet()->Update(kDt);
    }

    std::vector<uint8_t> m_table;
    std::vector<uint8_t> m_image;
    CMsbMap m_map;
};

TEST_F(SectionFlowTest, ReachingARoutePointMovesThePartyOnThroughTheFades)
{
    Fake& member = Member(2.0f);
    CGameCameraControl& control = CStage::Get()->GetCameraControl();
    control.Init(false, 0.0f);
    // The map has one such region, and the window at 0 is not in it yet.
    EXPECT_EQ(control.GetSectionRegionCount(), 1);
    EXPECT_FALSE(control.IsScrollInRegion(7));
    std::vector<int32_t> phases{control.GetPhase()};
    float x = 2.0f;
    // Ends when the party has entered its second section; the limit of 600 keeps a stalled flow
    // from looping forever.
    for (int32_t frame = 0; frame < 600 && g_entered.size() < 2; ++frame) {
        // While the scroll is locked the test leaves the party alone, since enterSection places
        // it.
        if (!control.IsScrollLocked()) {
            // After the first change the walk goes on from where enterSection put the member: x
            // jumps to 45 and then grows by 0.2 a frame.
            x = g_entered.empty() ? x + 0.2f : std::max(x, g_party[0].c.position[0]) + 0.2f;
            member.Place(x);
        }
        Frame(control);
        if (control.GetPhase() != phases.back())
            phases.push_back(control.GetPhase());
        // The region covers 28 to 32; half a unit at both ends is left out so that the check does
        // not hang on the exact border.
        if (control.GetScrollX() >= 28.5f && control.GetScrollX() <= 31.5f) {
            EXPECT_TRUE(control.IsScrollInRegion(7));
        }
    }
    ASSERT_EQ(g_entered, (std::vector<int32_t>{301, 302}));
    // Three seconds for the second change to finish. These frames are not recorded, so the list
    // below ends with the second 6.
    for (int32_t frame = 0; frame < 90; ++frame)
        Frame(control);
    // One change runs through 0, 1, 3, 4, 6 and back to 0. The second does not return to 0,
    // because the route has no further point and the control settles in its last phase.
    EXPECT_EQ(phases, (std::vector<int32_t>{0, 1, 3, 4, 6, 0, 1, 3, 4, 6}));
    EXPECT_EQ(control.GetPhase(), CGameCameraControl::kPhaseLastSection);
    EXPECT_EQ(control.GetSectionIndex(), 2);
    // The last section: every entry counts as passed and blocked.
    for (int32_t id : {1, 2, 99}) {
        EXPECT_TRUE(control.IsRouteEntryPassed(id));
        EXPECT_TRUE(control.IsRouteEntryBlocked(id));
    }
    EXPECT_TRUE(CStage::Get()->GetRoute().IsPassed(1));
}

TEST_F(SectionFlowTest, AfterTheFirstStretchTheNextIsBlockedAndTheFirstPassed)
{
    Fake& member = Member(2.0f);
    CGameCameraControl& control = CStage::Get()->GetCameraControl();
    control.Init(false, 0.0f);
    float x = 2.0f;
    for (int32_t frame = 0; frame < 400 && g_entered.empty(); ++frame) {
        x += 0.2f;
        if (!control.IsScrollLocked())
            member.Place(x);
        Frame(control);
        // The entry counts as passed only once the fade-out is over, so up to that phase it must
        // still read as not passed.
        if (control.GetPhase() <= CGameCameraControl::kPhaseFadingOut) {
            EXPECT_FALSE(control.IsRouteEntryPassed(1)) << frame;
        }
    }
    EXPECT_TRUE(control.IsChangingSection());
    // The loop above stops in the frame that moved the party; the rest of the change has to play
    // out before the scroll is free again.
    while (control.GetPhase() != CGameCameraControl::kPhaseScrolling)
        Frame(control);
    EXPECT_TRUE(control.IsRouteEntryPassed(1));
    // Blocked and passed differ here: the second entry now bounds the stretch being played but has
    // not been reached.
    EXPECT_TRUE(control.IsRouteEntryBlocked(2));
    EXPECT_FALSE(control.IsRouteEntryPassed(2));
    EXPECT_EQ(control.GetSectionIndex(), 1);
    EXPECT_FALSE(control.IsScrollLocked());
}

}  // namespace
