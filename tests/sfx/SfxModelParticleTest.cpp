/*
 * Spawns effects written as source text, each a root with one model particle, and checks what the
 * element passes on to its model instance: render bucket, flags, scale matrix, colour word,
 * texture offset and motion. A case hands its own lines to the spawning helper, gets the live
 * element back and reads the instance through it. Bucket, scale and colour are checked straight
 * after the spawn, while the scrolling test steps the effect first.
 */
#include "SfxSampleDiscFixture.h"

#include "graphics/MapPartModel.h"
#include "graphics/ModelInstance.h"
#include "sfx/SfxInstance.h"
#include "sfx/elements/SfxModelParticle.h"

#include <cmath>

namespace {

// Model particles of the sample disc's model set sm0001 (with its motion).
class SfxModelParticleTest : public SfxSampleDiscTest
{
protected:
    // Returns null if the spawn failed or the root's first child is of another type. The pointer
    // belongs to the spawned instance and dies with it.
    CSfxModelParticle* Make(const std::string& lines)
    {
        // The case's lines come last, so a "modelset 77" among them takes the place of the 1 given
        // here.
        Load(m_id, "record root\nrecord modelparticle\nmodelset 1\n" + lines);
        const Vector4 at{0, 0, 0, 1}, rotation{0, 0, 0, 1};
        // The id rises only after it has been loaded and spawned, so each call makes an effect of
        // its own beside the earlier ones.
        m_handle = GetSfxManager()->SpawnAt(m_id++, &at, &rotation);
        CSfxInstance* instance = Player()->Find(m_handle);
        return instance != nullptr ? dynamic_cast<CSfxModelParticle*>(instance->GetFirstChild()) : nullptr;
    }
    // Follows both pointers unchecked: the particle must have its model.
    static const CModelInstance& Instance(const CSfxModelParticle& particle)
    {
        return *particle.GetModel()->GetInstance();
    }

    int32_t m_id = 9001;
    // Names the latest spawn only; when a case makes two particles, the first is reached just
    // through its pointer.
    SfxHandle m_handle = kSfxHandleEmpty;
};

TEST_F(SfxModelParticleTest, TheBlendByteChoosesTheBucket)
{
    {
        SCOPED_TRACE("blend 1: bucket 2, the alpha test left alone");
        CSfxModelParticle* particle = Make("blend 1\n");
        ASSERT_NE(particle, nullptr);
        ASSERT_NE(particle->GetModel(), nullptr);
        EXPECT_EQ(Instance(*particle).GetRenderBucket(), 2);
        EXPECT_EQ(Instance(*particle).GetDefaultRenderBucket(), 2);
        EXPECT_EQ(Instance(*particle).flags & kInstanceKeepBlend, 0u);
        // Comparing with the whole mask demands both bits; a test against 0 would pass with either
        // one.
        EXPECT_EQ(Instance(*particle).flags & (kInstanceOwnColours | kInstanceOneColour),
                  kInstanceOwnColours | kInstanceOneColour);
    }
    {
        SCOPED_TRACE("blend 0: the effects' bucket 6, flag 0x40, alpha test from 1; -2 at 95: no fog");
        CSfxModelParticle* particle = Make("blend 0\nfog -2\n");
        ASSERT_NE(particle, nullptr);
        EXPECT_EQ(Instance(*particle).GetRenderBucket(), 6);
        EXPECT_EQ(Instance(*particle).GetDefaultRenderBucket(), 6);
        EXPECT_NE(Instance(*particle).flags & kInstanceKeepBlend, 0u);
        EXPECT_EQ(Instance(*particle).GetAlphaReference(), 1);
        EXPECT_NE(Instance(*particle).flags & kInstanceNoFog, 0u);
    }
    {
        SCOPED_TRACE("byte 31 0: the instance draws without the depth test; not 0: with it");
        CSfxModelParticle* plain = Make("");
        CSfxModelParticle* kept = Make("instanceoption 1\n");
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(plain->GetModel()->GetMapPartInstance()->GetDepthTestOff(), 1);
        EXPECT_EQ(kept->GetModel()->GetMapPartInstance()->GetDepthTestOff(), 0);
    }
    {
        SCOPED_TRACE("a set not loaded, or a factor of 0: no particle");
        CSfxModelParticle* missing = Make("modelset 77\n");
        ASSERT_NE(missing, nullptr);
        // The spawn still yields an element, but one that has ended before the first step.
        EXPECT_EQ(missing->GetState(), CSfxElement::kStateEnded);
    }
}

TEST_F(SfxModelParticleTest, ScaleFacingAndColour)
{
    {
        SCOPED_TRACE("facing 0 without spin: the world rotation scaled per axis");
        CSfxModelParticle* particle = Make("facing 0\ntrack scalex 0 0 2\ntrack scaley 0 0 3\ntrack scalez 0 0 4\n");
        ASSERT_NE(particle, nullptr);
        // The spawn rotation is the identity, so the diagonal shows the three scales alone and the
        // rest stays 0.
        const Matrix44 m = particle->ModelMatrix();
        EXPECT_FLOAT_EQ(m(0, 0), 2.0f);
        EXPECT_FLOAT_EQ(m(1, 1), 3.0f);
        EXPECT_FLOAT_EQ(m(2, 2), 4.0f);
        EXPECT_FLOAT_EQ(m(0, 1), 0.0f);
    }
    {
        SCOPED_TRACE("byte 84: one factor in [1, 2] for the three axes");
        // Repeated because the factor may differ from spawn to spawn. The maxima of 9 for y and z
        // would tend to show if those axes drew factors of their own.
        for (int32_t i = 0; i < 5; ++i) {
            CSfxModelParticle* particle = Make("samefactor 1\nmaxx 2\nmaxy 9\nmaxz 9\n");
            ASSERT_NE(particle, nullptr);
            const float x = particle->GetSizeFactor(0);
            EXPECT_GE(x, 1.0f);
            EXPECT_LE(x, 2.0f);
            EXPECT_EQ(particle->GetSizeFactor(1), x);
            EXPECT_EQ(particle->GetSizeFactor(2), x);
            Player()->Remove(m_handle);
        }
    }
    {
        SCOPED_TRACE("brightness 0.5 halves red 200; 1 leaves it");
        CSfxModelParticle* half = Make("track red 0 0 200\ntrack brightness 0 0 0.5\n");
        CSfxModelParticle* plain = Make("track red 0 0 200\n");
        ASSERT_NE(half, nullptr);
        ASSERT_NE(plain, nullptr);
        // Red is the lowest byte of the word: 200 x 0.5 = 100.
        EXPECT_EQ(half->ColourWord() & 0xFF, 100u);
        EXPECT_EQ(plain->ColourWord() & 0xFF, 200u);
    }
}

TEST_F(SfxModelParticleTest, TheTextureScrollsAndTheSetsMotionPlays)
{
    CSfxModelParticle* particle = Make("motion 0\nmotionloop 1\ntrack uscroll 0 0 0.5\n");
    ASSERT_NE(particle, nullptr);
    ASSERT_NE(particle->GetController(), nullptr);
    // Thirty steps add the track's 0.5 once, so sixty make a whole turn of the texture.
    Step(30);
    EXPECT_NEAR(Instance(*particle).GetTextureOffset(0)[0], 0.5f, 1e-4f);
    Step(30);
    // A whole turn: the offset is kept within 0 .. 1.
    const float u = Instance(*particle).GetTextureOffset(0)[0];
    // Rounding can leave the offset just above 0 or just below 1, and both mean a whole turn:
    // 0.99999 gives a distance of 0.00001.
    EXPECT_NEAR(std::fmin(u, 1.0f - u), 0.0f, 1e-4f);
    // Motion -1 plays none, so no controller is made.
    CSfxModelParticle* still = Make("motion -1\n");
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->GetController(), nullptr);
}

}  // namespace
