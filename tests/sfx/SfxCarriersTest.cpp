/*
 * Checks how spin, orbit and oscillator carriers place and turn themselves from their age, and
 * when they end. A test writes an effect as source text, loads and spawns it, and gets back the
 * element made from a given record. It then advances the player frame by frame and compares the
 * carrier's transform with a closed formula. Effect ids count up within a test, so a loop can load
 * several variants one after the other.
 */
#include "SfxEffectFixture.h"

#include "sfx/elements/SfxCarriers.h"
#include "sfx/elements/SfxSprite.h"

#include <cmath>

namespace {

class SfxCarriersTest : public SfxEffectTest
{
protected:
    // The carrier of record 1 of an effect of that source.
    CSfxCarrier* Make(const std::string& source, const Vector4& at = {0, 0, 0, 1})
    {
        // The id serves both the load and the spawn and moves on after that. The result is null
        // when the instance is gone or record 1 is not a carrier, so callers assert it first.
        Load(m_id, source);
        m_handle = Spawn(m_id++, at);
        CSfxInstance* instance = Instance(m_handle);
        return instance != nullptr ? dynamic_cast<CSfxCarrier*>(Find(instance, 1)) : nullptr;
    }
    // Steps until the carrier's next update sees that age.
    void StepToAge(const CSfxElement& element, float age)
    {
        // The loop stops once the age is reached, and the extra step lets an update work from it,
        // which leaves the age past the target. Ages passed for one element must therefore rise.
        while (element.GetAge() < age)
            Step();
        Step();
    }

    int32_t m_id = 1;
    SfxHandle m_handle = kSfxHandleEmpty;
};

TEST_F(SfxCarriersTest, SpinTurnsByAgeTimesSpeed)
{
    CSfxCarrier* spin = Make("record root\nrecord spin\ntrack speedy 0 0 0.1\n");
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->GetLife(), -1.0f);  // carriers run until they are ended
    StepToAge(*spin, 10);
    // At 0.1 radians a frame, age 10 gives a turn of 1 radian about y.
    const Vector4 expected = SfxQuatAxis(1, 1.0f);
    const Vector4& q = spin->GetLocalRotation();
    EXPECT_NEAR(q.y, expected.y, 1e-5f);
    EXPECT_NEAR(q.w, expected.w, 1e-5f);
    EXPECT_NEAR(q.x, 0.0f, 1e-6f);
}

TEST_F(SfxCarriersTest, OrbitCirclesFromItsZOffsetATurnEvery126Frames)
{
    CSfxCarrier* orbit = Make("record root\nrecord orbit\ntrack offz 0 0 2\ntrack speedy 0 0 0.05\n");
    ASSERT_NE(orbit, nullptr);
    for (float age : {0.0f, 31.0f, 63.0f, 126.0f}) {
        StepToAge(*orbit, age);
        // At 0.05 radians a frame, age 31 gives 1.55 radians, close to a quarter turn, so x is
        // near 2 and z near 0.
        EXPECT_NEAR(orbit->GetLocalPosition().x, 2.0f * std::sin(0.05f * age), 1e-4f) << age;
        EXPECT_NEAR(orbit->GetLocalPosition().y, 0.0f, 1e-6f) << age;
        EXPECT_NEAR(orbit->GetLocalPosition().z, 2.0f * std::cos(0.05f * age), 1e-4f) << age;
    }
    // 126 frames is just past a whole turn: back by the start.
    EXPECT_NEAR(orbit->GetLocalPosition().x, 0.0f, 0.05f);
    EXPECT_NEAR(orbit->GetLocalPosition().z, 2.0f, 0.01f);
}

TEST_F(SfxCarriersTest, AnOrbitOffsetCarriesItsRandomExtraTwice)
{
    CSfxCarrier* orbit = Make("record root\nrecord orbit\ntrack offz 0 0 2\nextra0 1\n");
    ASSERT_NE(orbit, nullptr);
    Step();
    const float extra = orbit->GetExtra(0);
    EXPECT_GE(extra, 0.0f);
    EXPECT_LT(extra, 1.0f);
    // An extra of 0.25 would put the orbit at 2.5, not at 2.25.
    EXPECT_NEAR(orbit->GetLocalPosition().z, 2.0f + 2.0f * extra, 1e-5f);
}

TEST_F(SfxCarriersTest, OscillatorSwaysThroughASineOverTwoSeconds)
{
    CSfxCarrier* oscillator = Make("record root\nrecord oscillator\ntrack ampx 0 0 1\ntrack freqx 0 0 0.5\n");
    ASSERT_NE(oscillator, nullptr);
    // Half a cycle a second at 30 frames a second makes 60 frames a cycle: age 15 is a quarter of
    // it, where the sine peaks at the amplitude 1.
    for (const auto& [age, x] : {std::pair{0.0f, 0.0f}, {15.0f, 1.0f}, {30.0f, 0.0f}, {45.0f, -1.0f}, {60.0f, 0.0f}}) {
        StepToAge(*oscillator, age);
        EXPECT_NEAR(oscillator->GetLocalPosition().x, x, 1e-4f) << age;
    }
}

TEST_F(SfxCarriersTest, WithoutAttachTheOffsetsAreFromTheWorldOrigin)
{
    for (int32_t attach : {1, 0}) {
        SCOPED_TRACE(attach);
        CSfxCarrier* orbit = Make("record root\nrecord orbit attach=" + std::to_string(attach) + "\ntrack offz 0 0 2\n",
                                  Vector4{5, 0, 0, 1});
        ASSERT_NE(orbit, nullptr);
        Step(2);
        EXPECT_EQ(orbit->IsFollowingParent(), attach != 0);
        EXPECT_NEAR(orbit->GetWorldPosition().x, attach != 0 ? 5.0f : 0.0f, 1e-5f);
        EXPECT_NEAR(orbit->GetWorldPosition().z, 2.0f, 1e-5f);
    }
}

TEST_F(SfxCarriersTest, ACarrierOutlivesItsParentUnlessItEndsWithIt)
{
    for (int32_t flag : {0, 1}) {
        SCOPED_TRACE(flag);
        Load(m_id, "record root\nrecord sprite life=3 child=2\ndrawmode 3\nrecord spin endparent=" +
                       std::to_string(flag) + "\n");
        m_handle = Spawn(m_id++);
        CSfxInstance* instance = Instance(m_handle);
        ASSERT_NE(instance, nullptr);
        CSfxElement* spin = Find(instance, 2);
        ASSERT_NE(spin, nullptr);
        Step(4);  // the parent's life is over in the fourth
        EXPECT_EQ(Find(instance, 1)->GetState(), CSfxElement::kStateEnded);
        EXPECT_EQ(spin->GetState(), flag != 0 ? CSfxElement::kStateEnded : CSfxElement::kStateRunning);
        if (flag == 0) {
            Step(60);
            EXPECT_EQ(spin->GetState(), CSfxElement::kStateRunning);
            EXPECT_GT(spin->GetAge(), 60.0f);
        }
        Player()->Remove(m_handle);
    }
}

}  // namespace
