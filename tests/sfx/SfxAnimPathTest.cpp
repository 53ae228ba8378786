/*
 * Checks that an effect's path element plays a motion from the animation binder. SetUp builds the
 * motion in memory, LoadBinder puts it into the CAniBinder singleton, and Make spawns an effect
 * from source text and returns its path element. Track then steps the effects and records the
 * path's x for the tests to compare. A test that wants movement calls LoadBinder before Make.
 */
#include "SfxEffectFixture.h"

#include "ani/AniWriter.h"
#include "binder/BinderWriter.h"
#include "graphics/AniBinder.h"
#include "sfx/elements/SfxAnimPath.h"

#include <cmath>

namespace {

// The effect animation binder with motion 0: one node moving from x 0 to
// x 6 over 60 frames and turning a quarter about y.
class SfxAnimPathTest : public SfxEffectTest
{
protected:
    void SetUp() override
    {
        SfxEffectTest::SetUp();
        ani::Motion motion;
        std::string error;
        // x grows by 6 / 60 = 0.1 a frame, which the distances expected below rest on; 1.5708 is a
        // quarter turn in radians.
        ASSERT_TRUE(ani::ParseSource("frames 60\nnode Path format 3\nbase 0 0 0 0 0 0 1 1 1\n"
                                     "key 0 T 0 0 0 R 0 0 0\nkey 60 T 6 0 0 R 0 1.5708 0\n",
                                     &motion, &error))
            << error;
        std::vector<uint8_t> image;
        ASSERT_TRUE(ani::Write(motion, &image, &error)) << error;
        CBinderWriter binder;
        binder.AddEntry(0, "a0000.ani", image);
        m_binder = binder.Build();
    }
    void TearDown() override
    {
        // Paths that still play may use the binder's motion, so they go before it. Destroying the
        // binder also gives the test that runs without one its empty start.
        Player()->KillAll();
        if (CAniBinder::Get() != nullptr)
            CAniBinder::Destroy();
        SfxEffectTest::TearDown();
    }
    void LoadBinder()
    {
        if (CAniBinder::Get() == nullptr) {
            ASSERT_TRUE(CAniBinder::Create());
        }
        ASSERT_TRUE(CAniBinder::Get()->Load(m_binder.data(), uint32_t(m_binder.size())));
    }
    CSfxAnimPath* Make(const std::string& source, const Vector4& at = {0, 0, 0, 1})
    {
        // A new id for each call lets two effects exist side by side. The root is element 0, so 1
        // is the animpath record; nullptr comes back when there is no instance or the element is
        // of another type.
        Load(m_id, source);
        CSfxInstance* instance = Instance(Spawn(m_id++, at));
        return instance != nullptr ? dynamic_cast<CSfxAnimPath*>(Find(instance, 1)) : nullptr;
    }
    // The path's x after each of the updates.
    std::vector<float> Track(CSfxAnimPath& path, int32_t updates)
    {
        std::vector<float> x;
        for (int32_t i = 0; i < updates; ++i) {
            Step();
            x.push_back(path.GetLocalPosition().x);
        }
        return x;
    }
    static int32_t Wraps(const std::vector<float>& x)
    {
        int32_t wraps = 0;
        // x rises along the motion, so a fall means a jump back to the start.
        for (size_t i = 1; i < x.size(); ++i)
            wraps += x[i] < x[i - 1] ? 1 : 0;
        return wraps;
    }

    std::vector<uint8_t> m_binder;
    int32_t m_id = 1;
};

TEST_F(SfxAnimPathTest, ALoopingPathRunsThreeTimesInALifeOfThreeLengths)
{
    LoadBinder();
    CSfxAnimPath* path = Make("record root\nrecord animpath life=180\nmotion 0\nloop 1\n");
    ASSERT_NE(path, nullptr);
    ASSERT_NE(path->GetController(), nullptr);
    EXPECT_EQ(path->GetLife(), 180.0f);
    std::vector<float> x = Track(*path, 30);
    // After 30 updates x is near 30 * 0.1 = 3. The bone has then turned 0.7854 about y, and a
    // quaternion holds the sine of half the angle, hence the 0.3927 below.
    EXPECT_NEAR(x[29], 3.0f, 0.2f);
    // The bone's turn comes along: an eighth about y half-way.
    EXPECT_NEAR(path->GetLocalRotation().y, std::sin(0.3927f), 0.02f);
    const std::vector<float> rest = Track(*path, 150);
    x.insert(x.end(), rest.begin(), rest.end());
    EXPECT_EQ(Wraps(x), 3);  // back at the start after 60, 120 and 180 frames
    // The 30 and 150 updates used up the life of 180; one more ends the element.
    Step();
    EXPECT_EQ(path->GetState(), CSfxElement::kStateEnded);
}

TEST_F(SfxAnimPathTest, HalfTheEffectSpeedPlaysThePathAtHalfSpeed)
{
    LoadBinder();
    CSfxAnimPath* full = Make("record root\nrecord animpath\nmotion 0\nloop 1\n");
    CSfxAnimPath* half = Make("record root\ntrack speed 0 0 0.5\nrecord animpath\nmotion 0\nloop 1\n");
    ASSERT_NE(full, nullptr);
    ASSERT_NE(half, nullptr);
    const std::vector<float> x = Track(*full, 30);
    // Track has already stepped both effects 30 times, so half now reaches 60 updates: 60 * 0.5 =
    // 30 frames, the place where full stood at the end of x.
    Step(30);
    EXPECT_NEAR(half->GetLocalPosition().x, x[29], 1e-3f);
}

TEST_F(SfxAnimPathTest, WithoutTheBinderThePathStaysWhereItWasSpawned)
{
    CSfxAnimPath* path = Make("record root\nrecord animpath\nmotion 0\n", Vector4{1, 2, 3, 1});
    ASSERT_NE(path, nullptr);
    // LoadBinder was not called, so the element exists but has no controller to move it; ten steps
    // later it is still at its spawn point, and a w of 1 means no turn.
    EXPECT_EQ(path->GetController(), nullptr);
    Step(10);
    EXPECT_EQ(path->GetWorldPosition().x, 1.0f);
    EXPECT_EQ(path->GetWorldPosition().y, 2.0f);
    EXPECT_EQ(path->GetWorldPosition().z, 3.0f);
    EXPECT_EQ(path->GetWorldRotation().w, 1.0f);
}

}  // namespace
