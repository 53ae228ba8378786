#include "SfxEffectFixture.h"

#include "sfx/elements/SfxLocators.h"

#include <cmath>

namespace {

class SfxLocatorsTest : public SfxEffectTest
{
protected:
    CSfxElement* Make(const std::string& source)
    {
        Load(m_id, source);
        CSfxInstance* instance = Instance(Spawn(m_id++));
        return instance != nullptr ? Find(instance, 1) : nullptr;
    }
    void StepToAge(const CSfxElement& element, float age)
    {
        while (element.GetAge() < age)
            Step();
        Step();
    }
    // The angle of a rotation about one axis.
    static float AngleAbout(const Vector4& q, float component) { return 2.0f * std::atan2(component, q.w); }

    int32_t m_id = 1;
};

TEST_F(SfxLocatorsTest, SingleKeyCurvesAreAppliedOnce)
{
    auto* locator =
        dynamic_cast<CSfxLocator*>(Make("record root\nrecord locator\nbasex 1\ntrack x 0 0 2\ntrack roty 0 0 0.5\n"));
    ASSERT_NE(locator, nullptr);
    EXPECT_EQ(locator->GetMode(), CSfxLocator::kModeOnce);
    Step();
    EXPECT_EQ(locator->GetMode(), CSfxLocator::kModeDone);
    EXPECT_NEAR(locator->GetLocalPosition().x, 3.0f, 1e-6f);
    EXPECT_NEAR(AngleAbout(locator->GetLocalRotation(), locator->GetLocalRotation().y), 0.5f, 1e-5f);
    // Later updates leave what is set alone.
    locator->SetLocalPosition(Vector4{9, 9, 9, 1});
    Step(5);
    EXPECT_EQ(locator->GetLocalPosition().x, 9.0f);
}

TEST_F(SfxLocatorsTest, TheRotationFollowsTheXTrackEasingAndJumpsAtOtherKeys)
{
    {
        SCOPED_TRACE("three X keys, ease in: a quarter of the way half-way through");
        auto* locator =
            dynamic_cast<CSfxLocator*>(Make("record root\nrecord locator\ntrack rotx 0 1 0 10 1 1 20 0 0\n"));
        ASSERT_NE(locator, nullptr);
        EXPECT_EQ(locator->GetMode(), CSfxLocator::kModeAnimated);
        EXPECT_FALSE(locator->IsPositionAnimated());
        EXPECT_TRUE(locator->IsRotationAnimated());
        StepToAge(*locator, 5);
        EXPECT_NEAR(AngleAbout(locator->GetLocalRotation(), locator->GetLocalRotation().x), 0.25f, 1e-4f);
        StepToAge(*locator, 15);  // easing back from key 1: mode 1 again
        EXPECT_NEAR(AngleAbout(locator->GetLocalRotation(), locator->GetLocalRotation().x), 0.75f, 1e-4f);
    }
    {
        SCOPED_TRACE("one X key, three Y keys: Y jumps from key to key");
        CSfxElement* locator = Make("record root\nrecord locator\ntrack roty 0 0 0 10 0 1 20 0 2\n");
        ASSERT_NE(locator, nullptr);
        for (const auto& [age, angle] : {std::pair{0.0f, 0.0f},
                                         {5.0f, 0.0f},
                                         {9.0f, 0.0f},
                                         {10.0f, 1.0f},
                                         {19.0f, 1.0f},
                                         {20.0f, 2.0f},
                                         {40.0f, 2.0f}}) {
            StepToAge(*locator, age);
            EXPECT_NEAR(AngleAbout(locator->GetLocalRotation(), locator->GetLocalRotation().y), angle, 1e-4f) << age;
        }
    }
}

TEST_F(SfxLocatorsTest, TheCameraAnchorStandsInFrontOfTheCamera)
{
    CCamera camera;  // at the origin, looking along -z
    g_graphicsSystem.SetCurrentCamera(&camera);
    CSfxElement* anchor = Make("record root\nrecord cameraanchor\nbasedistance 10\ntrack height 0 0 0 60 0 2\n");
    ASSERT_NE(anchor, nullptr);
    EXPECT_NEAR(anchor->GetLocalPosition().z, -10.0f, 1e-6f);
    EXPECT_NEAR(anchor->GetLocalPosition().y, 0.0f, 1e-6f);
    for (const auto& [age, height] : {std::pair{30.0f, 1.0f}, {60.0f, 2.0f}}) {
        StepToAge(*anchor, age);
        EXPECT_NEAR(anchor->GetLocalPosition().y, height, 1e-5f) << age;
        EXPECT_NEAR(anchor->GetWorldPosition().z, -10.0f, 1e-5f) << age;
    }
    // The camera goes: the anchor keeps its last place.
    camera.cameraToWorld(3, 0) = 4.0f;
    g_graphicsSystem.SetCurrentCamera(nullptr);
    Step(3);
    EXPECT_NEAR(anchor->GetLocalPosition().x, 0.0f, 1e-6f);
    EXPECT_NEAR(anchor->GetLocalPosition().y, 2.0f, 1e-5f);
}

}  // namespace
