/*
 * Checks how a cursor moves through an animation's keys and what pose it samples there, along with
 * the separate field-of-view track. A test describes a motion, Bind writes it to bytes, parses it
 * and attaches the cursor to one node; then Seek sets the time, Advance moves it and Sample reads
 * translation, rotation and scale. Many cases run twice, with and without a Hermite cache, because
 * both paths must give the same pose. The parameterised test at the end repeats the reading for
 * each key format and storage choice.
 */
#include "graphics/AniFovTrack.h"
#include "graphics/AniKeyCursor.h"
#include "graphics/Motion.h"

#include "graphics/MotionTestSupport.h"

#include <tuple>

namespace {

class AniKeyCursorTest : public MotionTest
{
protected:
    void TearDown() override
    {
        // The motion was parsed with a heap from the test environment, so it is released before
        // the base class tears down.
        m_motion.reset();
        MotionTest::TearDown();
    }

    // Parses the motion and binds the cursor to node index.
    void Bind(const ani::Motion& motion, int32_t node = 0, CAniHermiteCache* cache = nullptr)
    {
        m_image = WriteMotion(motion);
        m_motion = std::make_unique<CMotion>();
        // A failed ASSERT returns from Bind alone; the calling test goes on.
        ASSERT_TRUE(m_motion->Parse(GetHeap(kHeapGameResource), m_image.data(), static_cast<int32_t>(m_image.size()), 0,
                                    false));
        m_motion->GetNode(node)->InitCursor(&m_cursor);
        m_cursor.SetCache(cache);
    }

    Vector4 SampleTranslation()
    {
        Vector4 t, r, s;
        EXPECT_TRUE(m_cursor.Sample(&t, &r, &s, true));
        return t;
    }

    std::vector<uint8_t> m_image;
    std::unique_ptr<CMotion> m_motion;
    CAniKeyCursor m_cursor;
};

TEST_F(AniKeyCursorTest, LoopWrapsPastTheFrameCountAndSearchesFromKeyZero)
{
    Bind(OneNodeMotion(60, {TranslationKey(0, 0), TranslationKey(30, 3), TranslationKey(60, 6)}));
    // Frame 58 lies between the keys at 30 and 60, so the next key is 2. Five frames on is 63,
    // which wraps to 3, between keys 0 and 1.
    m_cursor.Seek(true, 58);
    EXPECT_EQ(m_cursor.GetNextKey(), 2);
    EXPECT_TRUE(m_cursor.Advance(true, 5));
    EXPECT_FLOAT_EQ(m_cursor.GetFrame(), 3);
    EXPECT_EQ(m_cursor.GetNextKey(), 1);
    EXPECT_TRUE(m_cursor.SegmentChanged());
    // A step of many loops wraps in one bounded move.
    EXPECT_TRUE(m_cursor.Advance(true, 60.0f * 1e6f + 1));
    // Around 6e7 neighbouring floats are 4 apart, so the added 1 is lost and no exact frame can be
    // expected; the range is what must hold.
    EXPECT_GE(m_cursor.GetFrame(), 0);
    EXPECT_LT(m_cursor.GetFrame(), 60);
}

TEST_F(AniKeyCursorTest, WithoutLoopTheTimeStopsAtTheFrameCount)
{
    Bind(OneNodeMotion(60, {TranslationKey(0, 0), TranslationKey(60, 6)}));
    m_cursor.Seek(false, 58);
    // 58 + 5 is cut to 60 but still counts as a move; with no time left, the next call returns
    // false.
    EXPECT_TRUE(m_cursor.Advance(false, 5));
    EXPECT_EQ(m_cursor.GetFrame(), 60);
    EXPECT_FALSE(m_cursor.Advance(false, 5));
    EXPECT_EQ(m_cursor.GetFrame(), 60);
}

TEST_F(AniKeyCursorTest, StepsNotAboveZeroDoNotMove)
{
    Bind(OneNodeMotion(60, {TranslationKey(0, 0), TranslationKey(60, 6)}));
    m_cursor.Seek(true, 10);
    // Infinity is above zero but has no remainder to wrap to, and NaN fails every ordered
    // comparison, so both must be refused too.
    for (float step : {0.0f, -1.0f, std::nanf(""), INFINITY})
        EXPECT_FALSE(m_cursor.Advance(true, step)) << step;
    EXPECT_EQ(m_cursor.GetFrame(), 10);
}

TEST_F(AniKeyCursorTest, BeforeTheFirstKeyTheBasePoseHolds)
{
    ani::Motion motion = OneNodeMotion(30, {TranslationKey(10, 1), TranslationKey(20, 2)});
    // These values differ from the keys' 1 and 2, so a first key applied too early would show at
    // frame 5.
    motion.nodes[0].translation = {5, 6, 7};
    for (bool cached : {false, true}) {
        CAniHermiteCache cache;
        Bind(motion, 0, cached ? &cache : nullptr);
        m_cursor.Seek(false, 5);
        const Vector4 t = SampleTranslation();
        EXPECT_EQ(t.x, 5) << cached;
        EXPECT_EQ(t.z, 7) << cached;
    }
}

TEST_F(AniKeyCursorTest, EqualTranslationIndicesHoldTheValueWithoutOvershoot)
{
    ani::Key a = TranslationKey(0, 2);
    ani::Key b = TranslationKey(20, 2);
    // Both keys hold 2, but the tangents point away from it. Scaled by the span of 20 they become
    // 1000 and -1000, so a plain Hermite curve would reach 2 + 125 + 125 = 252 at frame 10.
    a.value[ani::kTranslationOut] = {50, 0, 0};
    b.value[ani::kTranslationIn] = {-50, 0, 0};
    for (bool cached : {false, true}) {
        CAniHermiteCache cache;
        Bind(OneNodeMotion(20, {a, b}), 0, cached ? &cache : nullptr);
        m_cursor.Seek(false, 0);
        // Nineteen steps stay between the keys; frame 20 would be the last key itself.
        for (int step = 0; step < 19; ++step) {
            m_cursor.Advance(false, 1);
            EXPECT_EQ(SampleTranslation().x, 2) << "frame " << m_cursor.GetFrame() << " cached " << cached;
        }
    }
}

TEST_F(AniKeyCursorTest, TargetNodeKeepsBaseRotationInsideTheKeysAndTakesTheLastAfter)
{
    ani::Motion motion = OneNodeMotion(40, {RotationKey(0, 1), RotationKey(20, 2)});
    // The copy is made before nextSibling is set below; taken afterwards, it would name itself as
    // its own sibling.
    ani::Node aimed = motion.nodes[0];
    aimed.name = "aimed";
    aimed.target = 0;
    aimed.rotation = {0, 0.25f, 0};
    motion.nodes[0].nextSibling = 1;
    motion.nodes.push_back(aimed);
    for (bool cached : {false, true}) {
        CAniHermiteCache cache;
        Bind(motion, 1, cached ? &cache : nullptr);
        Vector4 t, r, s;
        m_cursor.Seek(false, 10);
        m_cursor.Sample(&t, &r, &s, true);
        EXPECT_EQ(r.y, 0.25f) << cached;
        // Frame 30 is past the last key at 20, so the rotation key's 2 replaces the base value
        // 0.25 that held at frame 10.
        m_cursor.Advance(false, 20);
        m_cursor.Sample(&t, &r, &s, true);
        EXPECT_EQ(r.y, 2) << cached;
    }
}

TEST_F(AniKeyCursorTest, TwoKeysOnOneFrameTakeTheLaterKey)
{
    Bind(
        OneNodeMotion(30, {TranslationKey(0, 0), TranslationKey(10, 1), TranslationKey(10, 5), TranslationKey(20, 5)}));
    // The two keys at frame 10 span zero frames, so dividing by that span would give no finite
    // value. The later key's 5 has to win over 1.
    m_cursor.Seek(false, 10);
    const Vector4 t = SampleTranslation();
    EXPECT_TRUE(std::isfinite(t.x));
    EXPECT_EQ(t.x, 5);
}

TEST_F(AniKeyCursorTest, SpansOfExtremeFramesDoNotOverflow)
{
    // The span from INT32_MIN to 15 is 2147483663 frames, more than a signed 32-bit integer holds.
    ani::Key first = TranslationKey(INT32_MIN, 0);
    first.value[ani::kTranslationOut] = {1, 0, 0};
    for (bool cached : {false, true}) {
        CAniHermiteCache cache;
        Bind(OneNodeMotion(30, {first, TranslationKey(15, 1)}), 0, cached ? &cache : nullptr);
        m_cursor.Seek(false, 10);
        EXPECT_TRUE(std::isfinite(SampleTranslation().x)) << cached;
    }
}

TEST_F(AniKeyCursorTest, HermiteFollowsTheTangentsAndTheCacheAgrees)
{
    ani::Key a = TranslationKey(0, 0);
    ani::Key b = TranslationKey(10, 1);
    a.value[ani::kTranslationOut] = {0.5f, 0, 0};
    b.value[ani::kTranslationIn] = {-0.25f, 0, 0};
    a.value[ani::kRotation] = {0, 0, 0};
    b.value[ani::kRotation] = {0, 1, 0};
    const ani::Motion motion = OneNodeMotion(10, {a, b});
    std::vector<float> direct;
    Bind(motion);
    m_cursor.Seek(false, 0);
    for (int step = 0; step < 10; ++step) {
        m_cursor.Advance(false, 1);
        direct.push_back(SampleTranslation().x);
    }
    const float u = 0.3f;
    // Tangents are per frame, so the span of 10 turns them into 5 and -2.5. At u = 0.3 the terms
    // are 0.147 * 5 + 0.216 * 1 + 0.063 * 2.5 = 1.1085. Index 2 is the third step, frame 3.
    const float expected = HermiteScalar(0, 0.5f * 10, 1, -0.25f * 10, u);
    EXPECT_NEAR(direct[2], expected, 1e-6f);
    // The helper is checked against the polynomial written out, so the test does not rest on the
    // helper alone.
    EXPECT_EQ(expected, (2 * u * u * u - 3 * u * u + 1) * 0 + (u * u * u - 2 * u * u + u) * 5 +
                            (-2 * u * u * u + 3 * u * u) * 1 + (u * u * u - u * u) * -2.5f);
    CAniHermiteCache cache;
    Bind(motion, 0, &cache);
    m_cursor.Seek(false, 0);
    for (int step = 0; step < 10; ++step) {
        m_cursor.Advance(false, 1);
        EXPECT_NEAR(SampleTranslation().x, direct[static_cast<size_t>(step)], 1e-6f) << step;
    }
}

TEST_F(AniKeyCursorTest, FovTrackWithOneKeyGivesTheDefaultBeforeItAndItsValueFromIt)
{
    ani::Motion motion = OneNodeMotion(30, {TranslationKey(0, 0)});
    motion.nodes[0].hasFov = true;
    motion.nodes[0].fovInitial = 0.7f;
    motion.nodes[0].fovDefault = 0.5f;
    motion.nodes[0].fovKeys = {{10, 1.0f, 0, 0}};
    Bind(motion);
    CAniFovTrack fov;
    ASSERT_TRUE(m_motion->GetNode(0)->BindFov(&fov));
    // The initial value holds after binding, until the first Evaluate; from then on the default or
    // the key decides.
    EXPECT_EQ(fov.GetValue(), 0.7f);
    for (auto [time, value] : {std::pair{5.0f, 0.5f}, {10.0f, 1.0f}, {25.0f, 1.0f}}) {
        fov.SetTime(time);
        fov.Evaluate();
        EXPECT_EQ(fov.GetValue(), value) << time;
    }
    EXPECT_FALSE(fov.Bind(nullptr, m_motion->GetNode(0)->GetRecord()));
}

TEST_F(AniKeyCursorTest, FovTrackInterpolatesBetweenKeys)
{
    ani::Motion motion = OneNodeMotion(30, {TranslationKey(0, 0)});
    motion.nodes[0].hasFov = true;
    // A key lists frame, value, incoming and outgoing tangent; the segment uses the first key's
    // outgoing 0.1 and the second's incoming 0.2.
    motion.nodes[0].fovKeys = {{0, 1.0f, 0, 0.1f}, {10, 2.0f, 0.2f, 0}};
    Bind(motion);
    CAniFovTrack fov;
    ASSERT_TRUE(m_motion->GetNode(0)->BindFov(&fov));
    fov.SetTime(4);
    fov.Evaluate();
    // Frame 4 of 10 is u = 0.4: 0.648 * 1 + 0.144 * 1 + 0.352 * 2 - 0.096 * 2 = 1.304.
    EXPECT_FLOAT_EQ(fov.GetValue(), HermiteScalar(1, 0.1f * 10, 2, 0.2f * 10, 0.4f));
}

// Every key format and both pools give back the written values at the key
// frames, with and without the cache and for both node sizes.
class AniKeyFormatTest : public AniKeyCursorTest,
                         public ::testing::WithParamInterface<std::tuple<int32_t, bool, bool, bool>>
{};

TEST_P(AniKeyFormatTest, KeyFramesReadBackTheWrittenValues)
{
    const auto [format, shortPool, cached, shortNodes] = GetParam();
    ani::Motion motion;
    motion.frameCount = 20;
    motion.shortNodes = shortNodes;
    motion.encoding.fill(shortPool ? 1 : 0);
    ani::Node node;
    node.name = "n";
    node.format = format;
    // The base values 9 and 7 appear in no key, so a channel that the format does not carry is
    // easy to tell.
    node.translation = {9, 9, 9};
    node.scale = {7, 7, 7};
    const float values[3] = {1.25f, -0.5f, 2.0f};
    for (int32_t k = 0; k < 3; ++k) {
        ani::Key key;
        key.frame = k * 10;
        key.value[ani::kTranslation] = {values[k], 0.125f, -values[k]};
        key.value[ani::kRotation] = {0.5f, values[k], 0};
        key.value[ani::kScale] = {1, values[k] + 2, 1};
        node.keys.push_back(key);
    }
    motion.nodes.push_back(node);
    CAniHermiteCache cache;
    Bind(motion, 0, cached ? &cache : nullptr);
    m_cursor.Seek(false, 0);
    for (int32_t k = 0; k < 3; ++k) {
        // Seek has already put the cursor on key 0.
        if (k > 0) {
            ASSERT_TRUE(m_cursor.Advance(false, 10));
        }
        Vector4 t, r, s;
        ASSERT_TRUE(m_cursor.Sample(&t, &r, &s, true));
        // Formats 1 to 3 carry translation and 2 and 3 also scale; rotation is expected from all
        // five.
        const bool hasTranslation = format <= 3;
        const bool hasScale = format == 2 || format == 3;
        EXPECT_NEAR(t.x, hasTranslation ? values[k] : 9, 1e-6f) << "key " << k;
        EXPECT_NEAR(t.y, hasTranslation ? 0.125f : 9, 1e-6f) << "key " << k;
        EXPECT_NEAR(t.z, hasTranslation ? -values[k] : 9, 1e-6f) << "key " << k;
        EXPECT_NEAR(r.x, 0.5f, 1e-6f) << "key " << k;
        EXPECT_NEAR(r.y, values[k], 1e-6f) << "key " << k;
        EXPECT_NEAR(s.y, hasScale ? values[k] + 2 : 7, 1e-6f) << "key " << k;
    }
    EXPECT_EQ(m_cursor.GetKeyCount(), 3);
    EXPECT_EQ(m_cursor.GetKeyFrame(2), 20);
    // The lookup wants an exact frame: 15 lies between two keys and gives -1.
    EXPECT_EQ(m_cursor.FindKeyAtFrame(20), 2);
    EXPECT_EQ(m_cursor.FindKeyAtFrame(15), -1);
}

// Range leaves out its end, so the formats are 1 to 5; with three flags that makes 40 cases.
INSTANTIATE_TEST_SUITE_P(Formats, AniKeyFormatTest,
                         ::testing::Combine(::testing::Range(1, 6), ::testing::Bool(), ::testing::Bool(),
                                            ::testing::Bool()));

TEST_F(AniKeyCursorTest, OtherKeyFormatsHaveNoKeys)
{
    // The last argument is the key format; 9 is outside the five that have keys, so the key
    // written here is not seen.
    ani::Motion motion = OneNodeMotion(20, {TranslationKey(0, 1)}, 9);
    motion.nodes[0].translation = {4, 0, 0};
    Bind(motion);
    EXPECT_EQ(m_cursor.GetKeyCount(), 0);
    EXPECT_EQ(m_cursor.GetKeyFrame(0), 0);
    Vector4 t, r, s;
    EXPECT_FALSE(m_cursor.Sample(&t, &r, &s, true));
    EXPECT_EQ(t.x, 4);  // base pose written before the refusal
}

TEST(AniKeyCursorUnbound, ReportsFalseAndWritesNothing)
{
    CAniKeyCursor cursor;
    // The 3s show that an unbound cursor, unlike a bound one without keys, leaves the output
    // alone.
    Vector4 t{3, 3, 3, 3}, r, s;
    EXPECT_FALSE(cursor.Advance(true, 1));
    EXPECT_FALSE(cursor.Sample(&t, &r, &s, true));
    EXPECT_EQ(t.x, 3);
    EXPECT_EQ(cursor.GetKeyCount(), 0);
}

}  // namespace
