/*
 * Steps small effects frame by frame and checks the life cycle of their elements: waiting out a
 * delay, ageing, looping, ending with or after a parent, and being culled from view. State is read
 * straight after a known number of updates, so the exact frame of a change matters as much as the
 * change. Drawing is observed through the render queue. The transform node and the rule for
 * lifetimes are tested on bare objects, without a player.
 */
#include "SfxEffectFixture.h"

#include "sfx/SfxTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using SfxElementTest = SfxEffectTest;

bool Contains(const std::vector<CSfxElement*>& list, const CSfxElement* element)
{
    return std::find(list.begin(), list.end(), element) != list.end();
}

TEST_F(SfxElementTest, AStartDelayHoldsTheElementUnseenUntilItsFifthUpdate)
{
    Load(1, "record root\nrecord sprite delay=5\n");
    CSfxInstance* instance = Instance(Spawn(1));
    CSfxElement* sprite = Find(instance, 1);
    ASSERT_NE(sprite, nullptr);
    // State and queue are checked before the step, so the fifth pass still sees the element
    // waiting after four updates; the fifth update then starts it.
    for (int32_t update = 1; update <= 5; ++update) {
        EXPECT_EQ(sprite->GetState(), CSfxElement::kStateWaiting) << update;
        EXPECT_FALSE(Contains(Draw(), sprite)) << update;
        Step();
    }
    EXPECT_EQ(sprite->GetState(), CSfxElement::kStateRunning);
    EXPECT_TRUE(Contains(Draw(), sprite));
}

TEST_F(SfxElementTest, AnAgeLoopWrapsOnTheStepAfterItPassesItsPeriod)
{
    Load(1, OneSprite("ageloop 1\ntrack width 0 0 1 10 0 1\n"));
    CSfxElement* sprite = Find(Instance(Spawn(1)), 1);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetLoopPeriod(), 10.0f);
    std::vector<float> ages;
    for (int32_t i = 0; i < 13; ++i) {
        Step();
        ages.push_back(sprite->GetAge());
    }
    // The age overshoots the period to 11, and the step after that gives 1. Small whole numbers
    // are exact in a float, so the ages can be compared for equality.
    EXPECT_EQ(ages, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1, 2}));
}

TEST_F(SfxElementTest, AChildEndsWithItsParentOnlyWhenItsFlagSaysSo)
{
    for (int32_t flag : {1, 0}) {
        SCOPED_TRACE(flag);
        const std::string source = "record root\nrecord sprite life=3 child=2\nspeed 3\n"
                                   "record sprite endparent=" +
                                   std::to_string(flag) + "\n";
        Load(1 + flag, source);
        const SfxHandle handle = Spawn(1 + flag);
        CSfxInstance* instance = Instance(handle);
        CSfxElement* parent = Find(instance, 1);
        CSfxElement* child = Find(instance, 2);
        ASSERT_NE(child, nullptr);
        Step(4);  // the parent's life is over in the fourth
        EXPECT_EQ(parent->GetState(), CSfxElement::kStateEnded);
        EXPECT_EQ(child->GetState(), flag != 0 ? CSfxElement::kStateEnded : CSfxElement::kStateRunning);
        if (flag == 0) {
            // The ended parent stays while its child follows it: no longer
            // stepped, still queued for drawing.
            const float age = parent->GetAge();
            // The parent moves with speed 3 while it runs, so an unchanged z in its child means
            // that it has stopped.
            const Vector4 where = child->GetWorldPosition();
            Step(3);
            EXPECT_EQ(Find(instance, 1), parent);
            EXPECT_EQ(parent->GetAge(), age);
            EXPECT_TRUE(Contains(Draw(), parent));
            EXPECT_EQ(child->GetWorldPosition().z, where.z);  // frozen where the parent stopped
            EXPECT_EQ(parent->GetReferenceCount(), 1);
        } else {
            // With no running child to follow it, the ended parent is out of the tree one update
            // later.
            Step();
            EXPECT_EQ(Find(instance, 1), nullptr);
        }
        Player()->Remove(handle);
    }
}

TEST_F(SfxElementTest, AnElementMadeInAFrameIsNotSteppedInIt)
{
    // The parent starts in the second update and makes its child then.
    Load(1, "record root\nrecord sprite delay=2 child=2\nrecord sprite\n");
    CSfxInstance* instance = Instance(Spawn(1));
    EXPECT_EQ(Find(instance, 2), nullptr);
    Step(2);
    CSfxElement* child = Find(instance, 2);
    ASSERT_NE(child, nullptr);
    // If the child were stepped in the update that makes it, its age would be 1 here.
    EXPECT_EQ(child->GetAge(), 0.0f);
    Step();
    EXPECT_EQ(child->GetAge(), 1.0f);
}

TEST(SfxElementLifeTest, ALifeOfZeroIsOneFrameAndANegativeOneUnlimited)
{
    struct Case
    {
        float life;
        float expected;
    };
    // Zero becomes one frame, a negative life becomes -1 whatever its size, and a fraction of a
    // frame is kept and not rounded up.
    for (const Case& c : {Case{0, 1}, Case{-3, -1}, Case{12, 12}, Case{0.25f, 0.25f}}) {
        CSfxElement element;
        element.SetLife(c.life, 0.0f);
        EXPECT_EQ(element.GetLife(), c.expected) << c.life;
    }
}

// A stage whose view spans x in [-5, 5], and a camera kind.
class TestServices final : public CSfxServices
{
public:
    bool HasStage() const override { return stage; }
    bool IsInStageView(const Vector4& p) const override { return p.x >= -5.0f && p.x <= 5.0f; }
    int32_t GetActiveCameraKind() const override { return kind; }
    bool stage = false;
    int32_t kind = -1;
};

TEST_F(SfxElementTest, OutOfViewByTheCullingMode)
{
    TestServices services;
    // The services object is a local of this test; TearDown takes the pointer away before it
    // destroys the manager.
    SetSfxServices(&services);
    Load(1, OneSprite(""));
    struct Case
    {
        const char* name;
        int32_t cullMode;
        bool stage;
        bool camera;
        int32_t cameraKind;
        float x, z;
        bool out;
    };
    // The sprite's box reaches about 0.5 to each side: at x 5.4 its near end is at 4.9, inside the
    // stage's limit of 5, and at 5.6 it is at 5.1, outside. One end inside is enough to stay in
    // view. Camera kind 5 widens the box, so x 20 comes into view but x 60 does not.
    const Case cases[] = {
        {"no camera, village", 1, false, false, -1, 500, -20, false},
        {"in front of the camera", 1, false, true, -1, 0, -20, false},
        {"beside the camera's view", 1, false, true, -1, 20, -20, true},
        {"the widened box of kind 5 reaches in", 1, false, true, 5, 20, -20, false},
        {"far beside even the widened box", 1, false, true, 5, 60, -20, true},
        {"quest field without a stage", 0, false, true, -1, 500, -20, false},
        {"one box end in the stage's view", 0, true, false, -1, 5.4f, 0, false},
        {"both box ends out of it", 0, true, false, -1, 5.6f, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.stage = c.stage;
        services.kind = c.cameraKind;
        // Mode and camera are set before the manager's update, and the spawn comes after it;
        // otherwise a frustum left from the previous case could decide this one.
        m_sfx->SetCullMode(c.cullMode);
        g_graphicsSystem.SetCurrentCamera(c.camera ? &m_camera : nullptr);
        m_sfx->Update(0.0f);  // the manager's frustum from the current camera
        const SfxHandle handle = Spawn(1, Vector4{c.x, 0, c.z, 1});
        const CSfxElement* sprite = Find(Instance(handle), 1);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->IsOutOfView(), c.out);
        Player()->Remove(handle);
    }
}

TEST(SfxTransformTest, RefreshesOnlyWhatChanged)
{
    // A quaternion holds the sine and cosine of half the angle, so a turn of 90 degrees takes a
    // quarter of pi.
    const Vector4 quarterY{0, std::sin(std::numbers::pi_v<float> / 4), 0, std::cos(std::numbers::pi_v<float> / 4)};
    const Vector4 p{10, 0, 0, 1};
    {
        SCOPED_TRACE("untouched under a still parent");
        CSfxTransform node;
        node.SetLocalPosition(Vector4{1, 2, 3, 1});
        node.UpdateFromParent(p, quarterY, false);
        const Vector4 world = node.GetWorldPosition();
        // The false flag says that the parent stood still, so its new position is not looked at; a
        // caller that moves the parent has to pass true.
        node.UpdateFromParent(Vector4{99, 99, 99, 1}, quarterY, false);
        EXPECT_FALSE(node.HasChanged());
        EXPECT_EQ(node.GetWorldPosition().x, world.x);
    }
    {
        SCOPED_TRACE("a moved parent refreshes a clean child");
        CSfxTransform node;
        node.UpdateFromParent(p, kSfxIdentityRotation, true);
        node.UpdateFromParent(Vector4{20, 0, 0, 1}, kSfxIdentityRotation, true);
        EXPECT_TRUE(node.HasChanged());
        EXPECT_EQ(node.GetWorldPosition().x, 20.0f);
    }
    {
        SCOPED_TRACE("90 degrees about y");
        CSfxTransform node;
        node.SetLocalPosition(Vector4{1, 0, 0, 1});
        node.UpdateFromParent(p, quarterY, true);
        // The turn takes x to minus z, so the local (1, 0, 0) becomes (0, 0, -1) and lands at (10,
        // 0, -1).
        EXPECT_NEAR(node.GetWorldPosition().x, 10.0f, 1e-5f);
        EXPECT_NEAR(node.GetWorldPosition().z, -1.0f, 1e-5f);
        EXPECT_EQ(node.GetWorldPosition().w, 1.0f);
    }
    {
        SCOPED_TRACE("a detached node ignores its parent");
        CSfxTransform node;
        node.SetLocalPosition(Vector4{1, 0, 0, 1});
        node.SetFollowParent(false);
        node.UpdateFromParent(p, quarterY, true);
        // Once detached, the local position is the world position, and a parent that moves or
        // turns changes nothing.
        EXPECT_EQ(node.GetWorldPosition().x, 1.0f);
        node.UpdateFromParent(Vector4{50, 0, 0, 1}, kSfxIdentityRotation, true);
        EXPECT_EQ(node.GetWorldPosition().x, 1.0f);
        EXPECT_EQ(node.GetParentFrameRotation().w, 1.0f);
    }
}

}  // namespace
