/*
 * Checks animations from source text to result: the text becomes a file image, the image is
 * relocated, an animation starts on record 0, and its offset, scale, angle and colour are compared
 * at chosen times. Colour and angle go in and come back through pointers, so the incoming value
 * matters as much as the keys. The cubic, curve and colour tests call the maths directly and need
 * no heap or image.
 */
#include "layout/LayoutAnimation.h"

#include "LayoutTestSupport.h"
#include "layout/LayoutCurve.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using namespace layouttest;

constexpr float kPi = 3.1415927f;

// The first animation of a source, read from its image.
class Animation
{
public:
    Animation(CHeap* heap, const std::string& source) : m_image(Image(source)), m_animation(heap)
    {
        // EXPECT rather than ASSERT, since a fatal assertion returns from its function and cannot
        // stand in a constructor; Init therefore still runs after a failed relocation.
        EXPECT_TRUE(RelocateDrb(m_file, m_image.data(), static_cast<uint32_t>(m_image.size())));
        EXPECT_TRUE(m_animation.Init(m_file, m_file.AnimationRecord(0)));
    }
    CLayoutAnimation* operator->() { return &m_animation; }

    // Offset at time over a rectangle 100 × 50 at the origin.
    CLayoutAnimation::Result At(float time, uint32_t* color = nullptr, float* angle = nullptr)
    {
        const float rect[4] = {0, 0, 100, 50}, scale[2] = {1, 1};
        return m_animation.Evaluate(time, rect, scale, color, angle);
    }

private:
    // Declared first, so it is built before and destroyed after the file and the animation that
    // work from its bytes.
    std::vector<uint8_t> m_image;
    CDrbFile m_file;
    CLayoutAnimation m_animation;
};

// Two keys, (0, 0) at frame 0 and (100, 0) at frame 30, so linear x is 100 · time / 30. The
// argument lands right after curve= and can carry further attributes, as the bezier cases do.
std::string Position(const char* firstCurve)
{
    return std::string("animation a length=30\n  track position\n    key frame=0 mode=1 curve=") + firstCurve +
           " value=0,0\n    key frame=30 mode=1 value=100,0\n";
}

class LayoutAnimationTest : public LayoutTest
{};

struct PositionCase
{
    const char* curve;
    float time;
    float x;
};

class AnimationPositionTest : public LayoutAnimationTest, public ::testing::WithParamInterface<PositionCase>
{};

TEST_P(AnimationPositionTest, OffsetAtTime)
{
    Animation a(heap, Position(GetParam().curve));
    EXPECT_NEAR(a.At(GetParam().time).offset[0], GetParam().x, 1e-4f);
    EXPECT_EQ(a.At(GetParam().time).offset[1], 0);
}

// Before the first key the line goes on, 100 · −15 / 30 = −50, but past the last key x stays at
// 100. Hold keeps 0 until frame 30 and jumps there.
INSTANTIATE_TEST_SUITE_P(Curves, AnimationPositionTest,
                         ::testing::Values(PositionCase{"linear", 15, 50}, PositionCase{"linear", 45, 100},
                                           PositionCase{"linear", -15, -50},  // extrapolated before the first key
                                           PositionCase{"hold", 29.9f, 0}, PositionCase{"hold", 30, 100},
                                           PositionCase{"7", 15, 0},  // no curve: held
                                           PositionCase{"bezier bezier=0.25,0.1,0.25,1", 0, 0},
                                           PositionCase{"bezier bezier=0.25,0.1,0.25,1", 30, 100}));

TEST_F(LayoutAnimationTest, ASingleKeyGivesItsValueAtEveryTime)
{
    Animation a(heap, "animation a length=30\n  track position\n    key frame=10 mode=1 value=7,-3\n");
    for (float t : {-100.0f, 0.0f, 10.0f, 1e6f}) {
        EXPECT_EQ(a.At(t).offset[0], 7);
        EXPECT_EQ(a.At(t).offset[1], -3);
    }
}

TEST_F(LayoutAnimationTest, AbsolutePositionIsRelativeToTheAnchorAndSkipsTheOrbit)
{
    // Anchor 8 is the bottom right corner, (100, 50), and the absolute key says where it goes. The
    // orbit track would turn the result by one radian if it were applied, which the exact
    // comparison would show.
    Animation a(heap, "animation a length=30 position-anchor=8\n  track position\n    key frame=0 mode=0 value=40,20\n"
                      "  track orbit\n    key frame=0 mode=1 value=1\n");
    EXPECT_EQ(a.At(0).offset[0], 40 - 100);
    EXPECT_EQ(a.At(0).offset[1], 20 - 50);
}

TEST_F(LayoutAnimationTest, OrbitTurnsTheAnchorAboutThePivot)
{
    // Anchor 2 is (0, 10) from the pivot, with y pointing down. The quarter turn makes that (−10,
    // 0), the point (90, −10), hence −10 on both axes.
    Animation a(heap, "animation a length=30 position-anchor=2 pivot=100,-10\n  track orbit\n"
                      "    key frame=0 mode=1 value=1.5707964\n");
    // The top-right corner (100, 0) is 10 below the pivot; a quarter turn
    // puts it 10 left of it.
    EXPECT_NEAR(a.At(0).offset[0], -10, 1e-4f);
    EXPECT_NEAR(a.At(0).offset[1], -10, 1e-4f);
}

TEST_F(LayoutAnimationTest, ScaleKeepsItsAnchorFixed)
{
    // Key values are percentages. The offset is anchor · (1 − scale), here 50 · (1 − 2) = −50,
    // which leaves the centre in place.
    Animation centre(heap, "animation a length=30 scale-anchor=4\n  track scale\n    key frame=0 value=200,100\n");
    const CLayoutAnimation::Result r = centre.At(0);
    EXPECT_EQ(r.scale[0], 2);
    EXPECT_EQ(r.scale[1], 1);
    EXPECT_EQ(r.offset[0], -50);
    // The anchor is now (100, 50): 100 · (1 − 0.5) = 50 and 50 · (1 − 3) = −100.
    Animation corner(heap, "animation a length=30 scale-anchor=8\n  track scale\n    key frame=0 value=50,300\n");
    EXPECT_EQ(corner.At(0).offset[0], 50);
    EXPECT_EQ(corner.At(0).offset[1], -100);
    // EvaluateScale searches at the time it is given.
    Animation two(heap, "animation a length=30\n  track scale\n    key frame=0 curve=hold value=100,100\n"
                        "    key frame=10 value=300,300\n");
    // Evaluating past the last key first would expose a search that goes on from the earlier
    // result. Frame 0 scales by 100 percent, so the 1 and 2 passed in must come back as they are.
    two.At(20);
    float x = 1, y = 2;
    two->EvaluateScale(0, &x, &y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
}

TEST_F(LayoutAnimationTest, RotationWrapsAndSpinKeysTurnOverTheLength)
{
    // Both values lie just outside ±π, so one full turn is added or taken away: −3.5 + 2π =
    // 2.7831853.
    for (const auto& [value, wrapped] : {std::pair{-3.5f, 2.7831853f}, std::pair{3.5f, -2.7831853f}}) {
        Animation a(heap, "animation a length=30\n  track rotation\n    key frame=0 type=0 value=" +
                              std::to_string(value) + "\n");
        float angle = 0;
        a.At(0, nullptr, &angle);
        EXPECT_NEAR(angle, wrapped, 1e-5f);
    }
    Animation spin(heap, "animation a length=60 rotation-anchor=5\n  track rotation\n    key frame=0 type=1 value=2\n");
    float angle = 0;
    EXPECT_EQ(spin.At(30, nullptr, &angle).rotationAnchor, 5);
    // Half a turn can come out at either end of the range after rounding, so only the size is
    // compared.
    EXPECT_NEAR(std::fabs(angle), kPi, 1e-5f);
    Animation zero(heap, "animation a length=0\n  track rotation\n    key frame=0 type=1 value=2\n");
    EXPECT_EQ(zero->GetLength(), 1);

    EXPECT_EQ(CLayoutAnimation::WrapAngle(std::numeric_limits<float>::infinity()), 0);
    EXPECT_EQ(CLayoutAnimation::WrapAngle(std::numeric_limits<float>::quiet_NaN()), 0);
    // Neighbouring floats near 1e30 are many turns apart, so no exact angle can be expected, just
    // one inside the range.
    const float huge = CLayoutAnimation::WrapAngle(1e30f);
    EXPECT_LE(std::fabs(huge), kPi);
    EXPECT_EQ(CLayoutAnimation::WrapAngle(kPi), kPi);
}

TEST_F(LayoutAnimationTest, ColourKeysMultiplyOrReplacePerCorner)
{
    // Alpha only, multiplied: white keeps its colour channels.
    Animation alpha(heap, "animation a length=30\n  track colour\n    key frame=0 mode=1 type=0 alpha=128\n");
    uint32_t color = 0xFFFFFFFFu;
    alpha.At(0, &color);
    EXPECT_EQ(color, 0x80FFFFFFu);
    // Absolute colour: the evaluation gives white, each corner the key's
    // colour with the incoming alpha (type 1).
    Animation absolute(heap, "animation a length=30\n  track colour\n    key frame=0 mode=0 type=1 colour=#40102030\n");
    color = 0x12345678u;
    absolute.At(0, &color);
    EXPECT_EQ(color, kLayoutDefaultColor);
    // Source colours read alpha, red, green, blue, while the packed value has red in its lowest
    // byte: #40102030 becomes 302010 under the incoming alpha 7F. The key's own alpha, 40, is not
    // used.
    EXPECT_EQ(absolute->EvaluateCornerColor(0x7F000000u, 2, 0), 0x7F302010u);
    // Four corners, blended half way.
    Animation corners(heap, "animation a length=30\n  track colour\n"
                            "    key frame=0 mode=0 type=3 colours=#FF000000,#FF000000,#FF000000,#FF000000\n"
                            "    key frame=10 mode=0 type=3 colours=#FF640000,#FF006400,#FF000064,#00000000\n");
    // The arguments are the incoming colour, the corner and the time. Red of corner 0 runs from 0
    // to 0x64, so half way it is 50, or 0x32, in the lowest byte.
    EXPECT_EQ(corners->EvaluateCornerColor(0, 0, 5), 0xFE000032u);  // 127 + 127: each half truncated
    EXPECT_EQ(corners->EvaluateCornerColor(0, 2, 5), 0xFE320000u);
    EXPECT_EQ(corners->EvaluateCornerColor(0, 3, 5), 0x7F000000u);
    color = 0x11223344u;
    corners.At(5, &color);
    EXPECT_EQ(color, 0x11223344u);  // type 3 leaves the evaluated colour alone
    // Multiplied keys leave the corners alone.
    EXPECT_EQ(alpha->EvaluateCornerColor(0x01020304u, 1, 0), 0x01020304u);
}

TEST_F(LayoutAnimationTest, AnAnimationWithoutKeysChangesNothing)
{
    Animation a(heap, "animation a length=30\n");
    uint32_t color = 0x12345678u;
    float angle = 1.25f;
    const CLayoutAnimation::Result r = a.At(3, &color, &angle);
    EXPECT_EQ(r.offset[0], 0);
    EXPECT_EQ(r.scale[1], 1);
    EXPECT_EQ(color, 0x12345678u);
    EXPECT_EQ(angle, 1.25f);
}

TEST(LayoutCurveTest, SolveCubicFindsTheRealRoots)
{
    float roots[3];
    // Coefficients run from the cubic term down. The count is asserted before the roots are read,
    // because the array starts uninitialised.
    ASSERT_EQ(SolveCubic(1, -6, 11, -6, roots), 3);  // (x − 1)(x − 2)(x − 3)
    std::vector<float> found(roots, roots + 3);
    std::sort(found.begin(), found.end());
    EXPECT_NEAR(found[0], 1, 1e-4f);
    EXPECT_NEAR(found[1], 2, 1e-4f);
    EXPECT_NEAR(found[2], 3, 1e-4f);
    ASSERT_EQ(SolveCubic(2, 0, 0, -16, roots), 1);  // x³ = 8
    EXPECT_NEAR(roots[0], 2, 1e-4f);
    ASSERT_EQ(SolveCubic(1, -3, 3, -1, roots), 1);  // (x − 1)³
    EXPECT_NEAR(roots[0], 1, 1e-4f);
    // A double root is reported once, after the simple one. Rounding shifts a double root much
    // further than a simple one, hence the wider tolerance.
    ASSERT_EQ(SolveCubic(1, 0, -3, 2, roots), 2);  // (x − 1)²(x + 2)
    EXPECT_NEAR(roots[0], -2, 1e-3f);
    EXPECT_NEAR(roots[1], 1, 1e-3f);
    // Nearly repeated roots: the cosine rounds past 1 and is clamped.
    for (float e : {1e-3f, 1e-4f, 3e-5f}) {
        // Expands (x − 1)²(x − e). Rounded coefficients can change how many roots are found, so
        // the count is left open and just the n reported entries are read.
        const int32_t n = SolveCubic(1, -(2 + e), 1 + 2 * e, -e, roots);
        for (int32_t i = 0; i < n; ++i)
            EXPECT_FALSE(std::isnan(roots[i])) << e;
    }
}

TEST(LayoutCurveTest, CurvesByKind)
{
    EXPECT_EQ(CLayoutCurve::ForKind(3), nullptr);
    // Start and end are both 5. Dividing by that empty span would not give a usable weight, so a
    // finite constant is expected instead.
    EXPECT_EQ(CLayoutCurve::ForKind(0)->Evaluate(nullptr, 5, 5, 0), 1);
    EXPECT_EQ(CLayoutCurve::ForKind(1)->Evaluate(nullptr, 5, 5, 0), 0.5f);
    uint8_t params[16];
    const float p[4] = {0.25f, 0.1f, 0.25f, 1.0f};
    std::memcpy(params, p, sizeof(params));
    const CLayoutCurve* bezier = CLayoutCurve::ForKind(2);
    EXPECT_NEAR(bezier->Evaluate(params, 0, 10, 0), 0, 1e-5f);
    EXPECT_NEAR(bezier->Evaluate(params, 0, 10, 10), 1, 1e-5f);
    const float mid = bezier->Evaluate(params, 0, 10, 5);
    EXPECT_GT(mid, 0.5f);  // eases in fast
    EXPECT_LT(mid, 1.0f);
}

TEST(LayoutColorTest, ProductAndBlend)
{
    EXPECT_EQ(MultiplyColor(0xFF808080u, 0x80FFFFFFu), 0x80808080u);
    // Both shares are cut to integers before they are added: 255 · 0.5 gives 127, or 0x7F, in the
    // channels set on one side.
    EXPECT_EQ(LerpColor(0xFF0000FFu, 0x00FF0000u, 0.5f), 0x7F7F007Fu);
    EXPECT_EQ(LerpColor(0xFFFFFFFFu, 0xFFFFFFFFu, 2.0f), 0xFFFFFFFFu);  // clamped
    // Weights a file's curve can give, far past int's range once multiplied,
    // or not numbers at all: each share is clamped before it becomes an int.
    EXPECT_EQ(LerpColor(0x00000000u, 0xFFFFFFFFu, 2e7f), 0xFFFFFFFFu);
    EXPECT_EQ(LerpColor(0xFFFFFFFFu, 0x00000000u, -2e7f), 0xFFFFFFFFu);
    // Infinity times a zero channel is not a number and counts as 0, while infinity times 255 is
    // held at 255.
    EXPECT_EQ(LerpColor(0xFF00FF00u, 0x00FF00FFu, std::numeric_limits<float>::infinity()), 0x00FF00FFu);
    EXPECT_EQ(LerpColor(0xFFFFFFFFu, 0xFFFFFFFFu, std::numeric_limits<float>::quiet_NaN()), 0u);
    // Far extrapolation stays in range instead of overflowing the integers.
    EXPECT_EQ(LerpColor(0xFF0000FFu, 0x00FF0000u, -1e9f), 0xFF0000FFu);
    EXPECT_EQ(LerpColor(0xFF0000FFu, 0x00FF0000u, 1e30f), 0x00FF0000u);
}

TEST_F(LayoutAnimationTest, ANonFiniteCurveWeightHoldsTheKey)
{
    Animation a(heap, "animation a length=30\n  track colour\n"
                      "    key frame=0 mode=1 curve=bezier bezier=nan,nan,nan,nan type=1 colour=#FF102030\n"
                      "    key frame=10 mode=1 type=1 colour=#FFFFFFFF\n");
    // White is neutral for a multiplied key, so the first key's colour shows as it is. LerpColor
    // alone would turn a weight that is not a number into 0, so the animation has to keep the key
    // before blending.
    uint32_t color = 0xFFFFFFFFu;
    a.At(5, &color);
    EXPECT_EQ(color, 0xFF302010u);
}

}  // namespace
