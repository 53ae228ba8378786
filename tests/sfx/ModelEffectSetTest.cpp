/*
 * Checks how a CModelEffectSet starts, follows and stops one effect on a model's dummy. The test
 * model can move its dummy or lose it, and the set picks this up in Update, so a change to the
 * model is followed by an Update before anything is checked. The tests watch the entry's state and
 * handle, and reach the playing instance through the handle.
 */
#include "SfxEffectFixture.h"

#include "SfxTestEffects.h"
#include "graphics/GameModel.h"
#include "sfx/ModelEffectSet.h"

namespace {

constexpr int32_t kEffect = 7;
constexpr int32_t kDummy = 3;

// A model with one dummy, which can be taken away.
class CDummyModel final : public CGameModel
{
public:
    int32_t GetDummyWorldMatrix(int32_t id, Matrix44* out) const override
    {
        // A missing dummy returns 0 and leaves *out as it was; otherwise x goes into row 3, the
        // translation row.
        if (!hasDummy || id != kDummy)
            return 0;
        *out = Matrix44{};
        (*out)(3, 0) = x;
        return 1;
    }
    bool hasDummy = true;
    float x = 2.0f;
};

class ModelEffectSetTest : public SfxEffectTest
{
protected:
    void SetUp() override
    {
        SfxEffectTest::SetUp();
        AddLastingEffect(m_sfx->GetBinder(), kEffect);
        m_model.SetLayerMask(0x10);
    }
    void TearDown() override
    {
        // The set lets go of its effect here, before the base class takes down the system that
        // plays it.
        m_set.SetEnabled(false);
        SfxEffectTest::TearDown();
    }
    bool Alive(SfxHandle handle) const { return Player()->IsAlive(handle); }

    CDummyModel m_model;
    CModelEffectSet m_set;
};

TEST_F(ModelEffectSetTest, OneEntryFollowsItsDummyWhileEnabled)
{
    EXPECT_EQ(m_set.AddEffect(kEffect, kDummy), 0);
    EXPECT_EQ(m_set.AddEffect(kEffect, kDummy), -1);  // the set holds one
    m_set.Update(&m_model, 0);
    EXPECT_EQ(m_set.GetState(0), CModelEffectSet::kToStart);  // disabled: nothing
    m_set.SetEnabled(true);
    m_set.Update(&m_model, 0);
    ASSERT_EQ(m_set.GetState(0), CModelEffectSet::kPlaying);
    const SfxHandle handle = m_set.GetHandle(0);
    EXPECT_TRUE(Alive(handle));
    EXPECT_EQ(Instance(handle)->GetLocalPosition().x, 2.0f);
    // Following: the dummy moved, the model's draw mask and alpha come along.
    m_model.x = 5.0f;
    m_set.Update(&m_model, 0);
    EXPECT_EQ(Instance(handle)->GetLocalPosition().x, 5.0f);
    EXPECT_EQ(Instance(handle)->GetDrawMask(), 0x10u);
    EXPECT_EQ(Instance(handle)->GetAlpha(), 1.0f);
    // Enabling an enabled set restarts nothing.
    m_set.SetEnabled(true);
    m_set.Update(&m_model, 0);
    EXPECT_EQ(m_set.GetHandle(0), handle);
    // Disabling stops the effect; enabling starts a new one.
    m_set.SetEnabled(false);
    EXPECT_EQ(m_set.GetState(0), CModelEffectSet::kToStart);
    EXPECT_EQ(m_set.GetHandle(0), kSfxHandleEmpty);
    // Disabling empties the handle at once, but the instance is given two steps to end before it
    // is checked.
    Step(2);
    EXPECT_FALSE(Alive(handle));
    m_set.SetEnabled(true);
    m_set.Update(&m_model, 0);
    EXPECT_EQ(m_set.GetState(0), CModelEffectSet::kPlaying);
    EXPECT_NE(m_set.GetHandle(0), handle);
}

// The three blocks build on each other: the first ends with a playing effect whose handle the
// second takes over, and the second leaves the set disabled, ready to be enabled in the third.
TEST_F(ModelEffectSetTest, AMissingDummyLeavesTheEntryDeadUntilTheSetIsEnabledAgain)
{
    {
        SCOPED_TRACE("a start without the dummy");
        m_model.hasDummy = false;
        m_set.AddEffect(kEffect, kDummy);
        m_set.SetEnabled(true);
        m_set.Update(&m_model, 0);
        EXPECT_EQ(m_set.GetState(0), CModelEffectSet::kFailed);
        m_model.hasDummy = true;
        m_set.Update(&m_model, 0);
        // kFailed holds even with the dummy back; it takes disabling and enabling to give the
        // entry another start.
        EXPECT_EQ(m_set.GetState(0), CModelEffectSet::kFailed);
        m_set.SetEnabled(false);
        m_set.SetEnabled(true);
        m_set.Update(&m_model, 0);
        EXPECT_EQ(m_set.GetState(0), CModelEffectSet::kPlaying);
    }
    {
        SCOPED_TRACE("the dummy goes while the effect plays");
        const SfxHandle handle = m_set.GetHandle(0);
        m_model.hasDummy = false;
        m_set.Update(&m_model, 0);
        EXPECT_EQ(m_set.GetState(0), CModelEffectSet::kFailed);
        // The dummy comes back at a new place, 9, so an effect that was still following would be
        // seen there.
        m_model.x = 9.0f;
        m_model.hasDummy = true;
        m_set.Update(&m_model, 0);
        EXPECT_NE(Instance(handle)->GetLocalPosition().x, 9.0f);  // no longer followed
        m_set.SetEnabled(false);                                  // a dead entry's effect is stopped with the rest
        Step(2);
        EXPECT_FALSE(Alive(handle));
    }
    {
        SCOPED_TRACE("an effect that ended by itself");
        m_set.SetEnabled(true);
        m_set.Update(&m_model, 0);
        ASSERT_EQ(m_set.GetState(0), CModelEffectSet::kPlaying);
        // The effect is removed without the set being told; the next Update finds it gone and
        // marks the entry failed instead of starting it again.
        Player()->Remove(m_set.GetHandle(0));
        m_set.Update(&m_model, 0);
        EXPECT_EQ(m_set.GetState(0), CModelEffectSet::kFailed);
    }
}

}  // namespace
