/*
 * Steps effects that hold a mover and checks the path it takes: falling from rest with a child
 * attached, and flying along its own axis. The expected positions follow from the number of steps
 * taken, so a change to the step length changes them too.
 */
#include "SfxEffectFixture.h"

#include "sfx/elements/SfxMover.h"

#include <algorithm>
#include <numbers>

namespace {

class SfxMoverTest : public SfxEffectTest
{
protected:
    CSfxInstance* Make(const std::string& source)
    {
        Load(m_id, source);
        return Instance(Spawn(m_id++));
    }
    int32_t m_id = 1;
};

TEST_F(SfxMoverTest, AMoverAtRestFallsWithItsAttachedChildren)
{
    CSfxInstance* instance =
        Make("record root\nrecord mover child=2\noffsety 2\ntrack fall 0 0 3\nrecord sprite\ndrawmode 3\n");
    ASSERT_NE(instance, nullptr);
    // Elements are found by record index: the root is 0, the mover 1 and the sprite 2.
    auto* mover = dynamic_cast<CSfxMover*>(Find(instance, 1));
    CSfxElement* child = Find(instance, 2);
    ASSERT_NE(mover, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(mover->IsStatic());
    EXPECT_EQ(mover->GetWorldPosition().y, 2.0f);  // starts at its offset
    Step(30);
    EXPECT_LT(mover->GetWorldPosition().y, 1.0f);
    EXPECT_EQ(child->GetWorldPosition().y, mover->GetWorldPosition().y);
    const std::vector<CSfxElement*> drawn = Draw();
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), mover), 0);  // the mover queues nothing
}

TEST_F(SfxMoverTest, AMoverFliesAlongItsOwnTurnedZ)
{
    // A quarter turn about y carries the mover's +z onto the world's +x.
    CSfxInstance* instance = Make("record root\nrecord mover attach=0\nangley " +
                                  std::to_string(std::numbers::pi_v<double> / 2) + "\nspeed 3\n");
    ASSERT_NE(instance, nullptr);
    CSfxElement* mover = Find(instance, 1);
    ASSERT_NE(mover, nullptr);
    // Ten moving steps at speed 3 cover 1.0, which is 0.1 a step.
    Step(11);  // ten of them move it
    EXPECT_NEAR(mover->GetWorldPosition().x, 1.0f, 1e-4f);
    EXPECT_NEAR(mover->GetWorldPosition().z, 0.0f, 1e-4f);
    Step();
    EXPECT_NEAR(mover->GetWorldPosition().x, 1.1f, 1e-4f);
}

}  // namespace
