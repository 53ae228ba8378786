#include "sfx/SfxKeyTrack.h"
#include "sfx/SfxParamFixup.h"
#include "sfx/SfxWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A sprite whose width (float) and alpha (u8) tracks carry the keys.
struct Tracks
{
    std::vector<uint8_t> file;
    SfxKeyTrack width;
    SfxKeyTrack alpha;
};

Tracks Make(const std::string& widthKeys, const std::string& alphaKeys = "0 0 255")
{
    Tracks t;
    std::string error;
    t.file = sfx::WriteSource(
        "record root\nrecord sprite\ntrack width " + widthKeys + "\ntrack alpha " + alphaKeys + "\n", &error);
    EXPECT_FALSE(t.file.empty()) << error;
    EXPECT_TRUE(SfxParamFixup(t.file.data(), uint32_t(t.file.size()))) << SfxParamFixupError();
    const SfxRecord sprite = SfxParamRecord(t.file.data(), uint32_t(t.file.size()), 1);
    t.width = sprite.Track(164);
    t.alpha = sprite.TrackU8(196);
    return t;
}

struct EvalCase
{
    const char* name;
    const char* keys;
    float at;
    float expected;
};

void PrintTo(const EvalCase& c, std::ostream* out) { *out << c.name; }

class SfxKeyTrackEvalTest : public ::testing::TestWithParam<EvalCase>
{};

TEST_P(SfxKeyTrackEvalTest, Evaluates)
{
    const EvalCase& c = GetParam();
    const Tracks t = Make(c.keys);
    ASSERT_TRUE(t.width.IsValid());
    EXPECT_NEAR(t.width.Evaluate(c.at), c.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SfxKeyTrackEvalTest,
                         ::testing::Values(EvalCase{"OneKeyBefore", "7 0 3.5", -20.0f, 3.5f},
                                           EvalCase{"OneKeyAfter", "7 0 3.5", 500.0f, 3.5f},
                                           EvalCase{"PastTheLastKey", "0 0 1 10 0 2", 10.0f, 2.0f},
                                           EvalCase{"LinearMiddle", "0 0 0 10 0 1", 5.0f, 0.5f},
                                           EvalCase{"EaseInHalf", "0 1 0 10 0 1", 5.0f, 0.25f},
                                           EvalCase{"EaseOutHalf", "0 2 0 10 0 1", 5.0f, 0.75f},
                                           EvalCase{"EaseBothHalf", "0 4 0 10 0 1", 5.0f, 0.5f},
                                           EvalCase{"HoldInTheSegment", "0 3 10 10 0 20", 9.5f, 10.0f},
                                           EvalCase{"HoldJumpsAtTheNextKey", "0 3 10 10 0 20", 10.0f, 20.0f},
                                           EvalCase{"BeforeTheFirstKeyExtrapolates", "10 0 10 20 0 20", 0.0f, 0.0f},
                                           EvalCase{"EqualTimesGiveTheLaterValue", "0 0 1 0 0 2", -0.5f, 2.0f}),
                         [](const ::testing::TestParamInfo<EvalCase>& info) { return std::string(info.param.name); });

TEST(SfxKeyTrackTest, TheArcsineCurveEndsShortOfTheNextValueAndKeepsItsDomain)
{
    EXPECT_NEAR(SfxShapeWeight(5, 1.0f), 0.99348f, 1e-5f);
    EXPECT_NEAR(SfxShapeWeight(5, 0.5f), 0.5f, 1e-6f);
    // Extrapolated weights lie outside [0, 1]: the curve is held at its ends.
    EXPECT_NEAR(SfxShapeWeight(5, -3.0f), 1.0f - 0.99348f, 1e-5f);
    EXPECT_FALSE(std::isnan(SfxShapeWeight(5, 7.0f)));
}

TEST(SfxKeyTrackTest, AU8TrackNeverLeavesItsRange)
{
    struct Case
    {
        const char* keys;
        float at;
        int expected;
    };
    const Case cases[] = {
        {"10 0 0 20 0 255", 0.0f, 0},    // extrapolated below 0
        {"10 0 255 20 0 0", 0.0f, 255},  // and above 255
        {"0 0 0 10 0 255", 5.0f, 127},   // truncated
        {"0 0 0 10 0 255", 100.0f, 255},
    };
    for (const Case& c : cases) {
        const Tracks t = Make("0 0 1", c.keys);
        EXPECT_EQ(int(t.alpha.EvaluateU8(c.at)), c.expected) << c.keys << " at " << c.at;
    }
}

TEST(SfxKeyTrackTest, ATrackOutsideTheFileIsEmpty)
{
    const Tracks t = Make("0 0 1 10 0 2");
    // Counted from a record offset past the file, nothing resolves.
    const SfxKeyTrack outside(t.file.data(), uint32_t(t.file.size()), uint32_t(t.file.size()) - 8, false);
    EXPECT_FALSE(outside.IsValid());
    EXPECT_EQ(outside.Evaluate(3.0f), 0.0f);
    const SfxKeyTrack none(nullptr, 0, 0, false);
    EXPECT_EQ(none.EvaluateU8(1.0f), 0);
}

}  // namespace
