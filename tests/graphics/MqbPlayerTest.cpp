/*
 * Checks how a player turns the tracks of a cut into samples: local frames, track choice, key
 * interpolation, noise, parent chains, cameras and collections. A test describes a scene with the
 * writer's types, Load serialises it and opens a reader on the bytes, and a CMqbPlayer built on
 * that reader is asked for values that are worked out by hand or recomputed from the shared math
 * functions. The reader depends on both the image buffer and the game resource heap, so these must
 * outlive it, and each Load ends the use of the reader before it.
 */
#include "GraphicsTestSupport.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/util/RandomGenerator.h"
#include "graphics/ModelDrawData.h"
#include "graphics/MqbPlayer.h"
#include "mqb/MqbWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace mqbw;

// Copies each list to the front of its array, so a list must not exceed the three components.
// Scale keeps its default unless a test sets it afterwards.
TransformKey Key(float time, std::initializer_list<float> t, std::initializer_list<float> r = {0, 0, 0})
{
    TransformKey k;
    k.time = time;
    std::copy(t.begin(), t.end(), k.translation);
    std::copy(r.begin(), r.end(), k.rotation);
    return k;
}

// The track covers start up to, but not including, start + count: with start 0 and count 100 its
// last frame is 99.
Track MakeTrack(int32_t resource, int32_t start, int32_t count, std::vector<TransformKey> keys)
{
    Track t;
    t.resource = resource;
    t.start = start;
    t.frameCount = count;
    t.keys = std::move(keys);
    return t;
}

class MqbPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_heaps.Build();
        // A fixed seed fills the same noise tables before each test. They sit in one shared
        // object, so a test that changes them, as a new fractal exponent does, leaves nothing for
        // the next.
        CRandomGenerator random(1234);
        InitNoiseTables(&GetMqbNoiseTables(), random);
    }
    void TearDown() override
    {
        // The reader was given the game resource heap, so it has to go while that heap still
        // exists.
        m_reader.reset();
        m_heaps.Destroy();
    }
    const CMqbReader& Load(const File& file)
    {
        // The old reader points into m_image and must go before the bytes are replaced.
        // References, tracks and players obtained from an earlier Load are therefore dead after
        // the next one; tests that load twice build a new player each time.
        m_reader.reset();
        m_image = Write(file);
        m_reader = std::make_unique<CMqbReader>(m_image.data(), uint32_t(m_image.size()), GetHeap(kHeapGameResource));
        // Only recorded, since ASSERT_TRUE cannot be used in a function that returns a value.
        EXPECT_TRUE(m_reader->IsAccepted());
        return *m_reader;
    }
    // Resources: 0 a root-transform actor, 1 the camera, 2 a prop held by 0.
    static File Scene(std::vector<Track> tracks, std::vector<ActorBinding> bindings = {}, uint32_t firstFrame = 0)
    {
        File f;
        // Each entry starts with name, parent, index and kind: the actor is kind 1, the camera
        // kind 3 and the prop kind 7 with resource 0 as its parent. The kind and parent arguments
        // in the tests refer to these numbers.
        f.resources = {{"actor", -1, 0, 1, {}, u""}, {"camera", -1, 1, 3, {}, u""}, {"prop", 0, 2, 7, {}, u""}};
        Cut cut;
        cut.name = "cut";
        cut.firstFrame = firstFrame;
        cut.tracks = std::move(tracks);
        cut.bindings = std::move(bindings);
        f.cuts = {cut};
        return f;
    }

    GraphicsHeaps m_heaps;
    std::vector<uint8_t> m_image;
    std::unique_ptr<CMqbReader> m_reader;
};

TEST_F(MqbPlayerTest, LocalFramesLoopClampOrRunOn)
{
    struct Case
    {
        int32_t mode, localStart, loop;
        float x, expected;
    };
    // Mode 1 wraps between localStart and loopLength, not over loopLength frames: start 5, loop 30
    // and x 40 give 45, less the span of 25, which is 20. Mode 0 stops at loopLength - 1, so 45
    // gives 29. Mode 2 ignores the loop but still ends at the track's last frame, 150 giving 99. A
    // loop length of 0 leaves mode 1 unwrapped, and an x of -5 holds localStart.
    for (Case c : {Case{1, 0, 30, 0, 0}, Case{1, 0, 30, 29, 29}, Case{1, 0, 30, 45, 15}, Case{1, 5, 30, 40, 20},
                   Case{0, 0, 30, 45, 29}, Case{0, 5, 30, 10, 15}, Case{2, 0, 30, 45, 45}, Case{1, 0, 0, 45, 45},
                   Case{1, 3, 30, -5, 3}, Case{2, 0, 30, 150, 99}}) {
        Track t = MakeTrack(0, 0, 100, {});
        t.loopMode = c.mode;
        t.localStart = c.localStart;
        t.loopLength = c.loop;
        const CMqbReader& reader = Load(Scene({t}));
        EXPECT_FLOAT_EQ(CMqbPlayer::GetLocalFrame(reader.GetTrack(reader.GetCut(0), 0, 0), c.x), c.expected)
            << "mode " << c.mode << " x " << c.x;
    }
}

TEST_F(MqbPlayerTest, ActiveTrackIsTheLowestBindingElseTheFallbacks)
{
    Track early = MakeTrack(0, 10, 20, {Key(0, {1, 0, 0})});  // 10..30
    Track late = MakeTrack(0, 40, 20, {Key(0, {2, 0, 0})});   // 40..60
    Track overlap = MakeTrack(0, 15, 10, {Key(0, {3, 0, 0})});
    early.binding = 2;
    overlap.binding = 1;
    Track camera = MakeTrack(1, 0, 100, {Key(0, {9, 0, 0})});
    Track prop = MakeTrack(2, 0, 100, {Key(0, {8, 0, 0})});
    const CMqbReader& reader = Load(Scene({early, late, overlap, camera, prop}));
    CMqbPlayer player(reader, 0, nullptr, nullptr);
    MqbCut cut = reader.GetCut(0);
    // Looks tracks up by their place in the list given to Scene: 0 early, 1 late, 2 overlap, 3
    // camera, 4 prop.
    auto track = [&](int32_t i) { return reader.GetTrack(cut, 0, i); };
    EXPECT_EQ(player.FindActiveTrack(1, -1, false, 12), track(0));
    EXPECT_EQ(player.FindActiveTrack(1, -1, false, 20), track(2));  // lower binding index
    // Frame 35 lies in the gap between 30 and 40, so without the fallback flag the result is the
    // empty track.
    EXPECT_EQ(player.FindActiveTrack(1, -1, false, 35), MqbTrack());
    // With the flag set, an ended track is preferred to one still to come: overlap ended at 25 and
    // early at 30, while late begins only at 40.
    EXPECT_EQ(player.FindActiveTrack(1, -1, true, 35), track(2));  // ended first (at 25)
    EXPECT_EQ(player.FindActiveTrack(1, -1, true, 5), track(0));   // starts first
    EXPECT_EQ(player.FindActiveTrack(1, -1, true, 99), track(2));
    EXPECT_EQ(player.FindActiveTrack(3, -1, false, 50), track(3));
    // Kind 0 does not restrict the search here: the prop of kind 7 is found through its parent 0,
    // although late and camera also cover frame 50.
    EXPECT_EQ(player.FindActiveTrack(0, 0, false, 50), track(4));  // parent filter
    // The fallbacks obey the filters too, so a parent that no resource has gives the empty track
    // even with the flag set.
    EXPECT_EQ(player.FindActiveTrack(7, 5, true, 50), MqbTrack());
}

TEST_F(MqbPlayerTest, TransformKeysInterpolateAndHoldTheEnds)
{
    // Halfway between the keys, at 15, x is 5, the y rotation 2 and the x scale 2. Before frame 10
    // and after frame 20 the nearest key holds unchanged.
    TransformKey a = Key(10, {0, 0, 0}, {0, 1, 0}), b = Key(20, {10, 0, 0}, {0, 3, 0});
    a.scale[0] = 1;
    b.scale[0] = 3;
    for (uint32_t version : {144u, 145u}) {
        File f = Scene({MakeTrack(0, 0, 100, {a, b})});
        f.version = version;
        const CMqbReader& reader = Load(f);
        CMqbPlayer player(reader, 0, nullptr, nullptr);
        MqbTrackData data = reader.GetTrackData(reader.GetTrack(reader.GetCut(0), 0, 0));
        CMqbKeySource keys(reader, data, false);
        float t[3], r[3], s[3];
        struct Case
        {
            float x, tx, ry, sx;
        };
        // Keys carry a scale only from version 145 on; at 144 the same scene must sample a scale
        // of 1 throughout.
        const bool scaled = version >= 145;
        for (Case c :
             {Case{0, 0, 1, 1}, Case{10, 0, 1, 1}, Case{15, 5, 2, 2}, Case{20, 10, 3, 3}, Case{50, 10, 3, 3}}) {
            ASSERT_TRUE(player.SampleTransformKeys(keys, c.x, t, r, s));
            EXPECT_FLOAT_EQ(t[0], c.tx) << c.x;
            EXPECT_FLOAT_EQ(r[1], c.ry) << c.x;
            EXPECT_FLOAT_EQ(s[0], scaled ? c.sx : 1) << c.x << " version " << version;
        }
    }
    const CMqbReader& reader = Load(Scene({MakeTrack(0, 0, 100, {})}));
    CMqbPlayer player(reader, 0, nullptr, nullptr);
    MqbSample sample;
    // A track without keys fails to evaluate, yet the sample still has unit scale rather than zero
    // or garbage.
    EXPECT_FALSE(player.EvaluateTrackAt(reader.GetTrack(reader.GetCut(0), 0, 0), &sample, 5));
    EXPECT_FLOAT_EQ(sample.scale[1], 1);
}

TEST_F(MqbPlayerTest, EulerAnglesComeBackFromTheirMatrix)
{
    // The largest r gives angles of 2.5, 1.75 and -1.0. The z angle is the one that must stay
    // within a quarter turn for the angles to be unique, and -0.4 * r keeps it there.
    for (const float r : {0.3f, -1.2f, 2.5f}) {
        const float t[3] = {1, 2, 3}, angles[3] = {r, 0.7f * r, -0.4f * r};
        float out[3];
        EulerFromMatrix(MqbTransform(t, angles), out);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(out[c], angles[c], 1e-5f) << r;
    }
    // Turned a quarter about z: M01 is ±1, the gimbal case, and y is 0.
    for (const float z : {1.5707964f, -1.5707964f}) {
        // At a quarter turn about z, the x and y turns act about the same axis, so only their
        // combination is determined. That is why the x result is not compared.
        const float t[3] = {}, angles[3] = {0.5f, 0, z};
        float out[3];
        EulerFromMatrix(MqbTransform(t, angles), out);
        EXPECT_EQ(out[1], 0.0f);
        EXPECT_NEAR(std::fabs(out[2]), 1.5707964f, 1e-6f);
    }
}

TEST_F(MqbPlayerTest, NoiseFadesFromItsStartAndADisabledChannelGivesNothing)
{
    MqbNoiseTables& tables = GetMqbNoiseTables();
    // The permutation holds every value once, then repeats.
    std::vector<int32_t> seen(256, 0);
    for (int32_t i = 0; i < 256; ++i)
        ++seen[size_t(tables.perm[i])];
    // 256 values, each counted exactly once, make a full permutation of 0 to 255.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 256);
    EXPECT_EQ(tables.perm[256 + 7], tables.perm[7]);
    EXPECT_FLOAT_EQ(PerlinNoise(tables, 3.0f), 0.0f);  // lattice points are 0
    // An infinite position has no lattice cell, and the result must be 0 rather than NaN.
    EXPECT_EQ(PerlinNoise(tables, INFINITY), 0.0f);
    EXPECT_FLOAT_EQ(FractalNoise(tables, 0.37f, 0.5f), [&] {
        // The expected sum has six octaves: each doubles the frequency, and octave k is weighted
        // by (2^k)^-0.5.
        float sum = 0;
        for (int k = 0; k < 6; ++k)
            sum += PerlinNoise(tables, 0.37f * float(1 << k)) * std::pow(float(1 << k), -0.5f);
        return sum;
    }());
    EXPECT_FLOAT_EQ(tables.weights[1], std::pow(2.0f, -0.5f));
    // Called only for its effect on the tables: the cached weights belong to the last exponent
    // used, so 2^-0.5, about 0.707, must give way to 2^-1.
    FractalNoise(tables, 0.37f, 1.0f);
    EXPECT_FLOAT_EQ(tables.weights[1], 0.5f);  // recomputed for the new exponent

    NoiseChannel instant, faded, off;
    instant.start = faded.start = off.start = 10;
    instant.amplitude[0] = faded.amplitude[0] = off.amplitude[0] = 2;
    instant.seed = faded.seed = off.seed = 3;
    instant.frequency = faded.frequency = off.frequency = 37;
    faded.fadeIn = 20;
    off.flags = 0;
    Track t = MakeTrack(0, 0, 100, {Key(0, {0, 0, 0})});
    t.multiChannel = true;
    // The index is the noise type: type 0 ends up in translationOffset and type 1 in
    // rotationOffset, which lets one sample show both channels.
    t.noise[0] = {instant};
    t.noise[1] = {faded};
    Track disabled = t;
    // The disabled channel, with flags 0, comes last on purpose: its zero vector replaces the
    // instant channel's instead of being added to it.
    disabled.noise[0] = {instant, off};  // the last channel's vector remains
    const CMqbReader& reader = Load(Scene({t, disabled}));
    CMqbPlayer player(reader, 0, nullptr, nullptr);
    MqbCut cut = reader.GetCut(0);
    MqbTrackData data = reader.GetTrackData(reader.GetTrack(cut, 0, 0));
    MqbSample at, later;
    ASSERT_TRUE(player.EvaluateTrack(reader.GetTrack(cut, 0, 0), data, &at, 10.5f));
    // The phase uses the track's frame itself, not the frames since the channel's start: 10.5 *
    // 0.005 * 37 = 1.9425, shifted by the permutation entry of seed 3.
    const float expected = 2 * PerlinNoise(tables, 10.5f * 0.005f * 37 + float(tables.perm[3]));
    EXPECT_FLOAT_EQ(at.translationOffset[0], expected);  // fade-in 0: full strength at once
    EXPECT_NE(at.translationOffset[0], 0.0f);
    EXPECT_EQ(at.translationOffset[1], 0.0f);  // no amplitude in y
    // The fade-in is a smoothstep over 20 frames. Half a frame after the start, t is 0.025, and t
    // * t * (3 - 2 * t) is about 0.0018.
    const float fade = 0.5f / 20 * (0.5f / 20) * (3 - 2 * (0.5f / 20));
    EXPECT_FLOAT_EQ(at.rotationOffset[0], fade * expected);
    player.EvaluateTrack(reader.GetTrack(cut, 0, 0), data, &later, 10.0f);
    EXPECT_EQ(later.rotationOffset[0], 0.0f);  // fading in from nothing
    MqbSample none;
    ASSERT_TRUE(player.EvaluateTrack(reader.GetTrack(cut, 0, 1), reader.GetTrackData(reader.GetTrack(cut, 0, 1)), &none,
                                     10.5f));
    EXPECT_EQ(none.translationOffset[0], 0.0f);
}

// Root transform callback that counts its calls through the argument. It lifts resource 0 by 100
// and leaves the others at the identity, so a y of 100 shows whose transform was applied.
// Translation sits in row 3 of the matrix.
void Lift(Matrix44* out, MqbResource resource, void* argument, float)
{
    ++*static_cast<int*>(argument);
    *out = Matrix44();
    (*out)(3, 1) = resource.GetIndex() == 0 ? 100.0f : 0.0f;
}

TEST_F(MqbPlayerTest, WorldSamplesComposeTheParentBindingsAndMirror)
{
    TransformKey parentKey = Key(0, {10, 0, 0}, {0, 1.5707964f, 0});
    parentKey.scale[1] = 2;
    Track parent = MakeTrack(0, 0, 100, {parentKey});
    Track child = MakeTrack(2, 0, 100, {Key(0, {1, 0, 0})});
    child.parentBinding = 2;  // redirects to binding 0
    Track loose = MakeTrack(2, 0, 100, {Key(0, {1, 2, 3}, {0.1f, 0.2f, 0.3f})});
    loose.parentBinding = 3;  // a redirect cycle
    // Binding 0 holds the parent track and binding 1 the child; 2 redirects to 0, while 3 and 4
    // redirect to each other. The cut's first frame is 5.
    const CMqbReader& reader =
        Load(Scene({parent, child, loose}, {{{0}, {}, -1}, {{1}, {}, -1}, {{}, {}, 0}, {{}, {}, 4}, {{}, {}, 3}}, 5));
    int calls = 0;
    CMqbPlayer player(reader, 0, Lift, &calls);
    MqbCut cut = reader.GetCut(0);
    MqbSample raw, mirrored;
    ASSERT_TRUE(player.EvaluateTrackAtRaw(reader.GetTrack(cut, 0, 1), &raw, 0));
    // The child's x turned a quarter about y lands on -z, then the parent's
    // place and the root transform's lift.
    EXPECT_NEAR(raw.translation[0], 10, 1e-5f);
    EXPECT_NEAR(raw.translation[1], 100, 1e-5f);
    EXPECT_NEAR(raw.translation[2], -1, 1e-5f);
    EXPECT_NEAR(raw.rotation[1], 1.5707964f, 1e-5f);
    EXPECT_FLOAT_EQ(raw.scale[1], 2);
    EXPECT_FLOAT_EQ(raw.localFrame, 5);  // cut frame 0 is track frame 5
    EXPECT_EQ(raw.track, reader.GetTrack(cut, 0, 1));
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(player.EvaluateTrackAt(reader.GetTrack(cut, 0, 1), &mirrored, 0));
    EXPECT_FLOAT_EQ(mirrored.translation[2], -raw.translation[2]);
    EXPECT_FLOAT_EQ(mirrored.rotation[1], -raw.rotation[1]);
    EXPECT_FLOAT_EQ(mirrored.translation[0], raw.translation[0]);
    // Cut frame 95 is track frame 100, one past the last frame of a track that has 100.
    EXPECT_FALSE(player.EvaluateTrackAt(reader.GetTrack(cut, 0, 1), &mirrored, 95));  // past its frames
    // A cycle of redirects ends; the track keeps its own transform.
    ASSERT_TRUE(player.EvaluateTrackAtRaw(reader.GetTrack(cut, 0, 2), &raw, 0));
    EXPECT_NEAR(raw.translation[2], 3, 1e-5f);
    EXPECT_NEAR(raw.rotation[0], 0.1f, 1e-5f);

    // Below version 130 there is no chain: the world sample is the local one.
    File old = Scene({parent, child});
    // The child still names a parent binding, but a file of version 129 has no bindings to follow,
    // so its x stays 1 instead of being carried to the parent's place.
    old.version = 129;
    const CMqbReader& oldReader = Load(old);
    CMqbPlayer oldPlayer(oldReader, 0, Lift, &calls);
    ASSERT_TRUE(oldPlayer.EvaluateTrackAtRaw(oldReader.GetTrack(oldReader.GetCut(0), 0, 1), &raw, 0));
    EXPECT_FLOAT_EQ(raw.translation[0], 1);
    Matrix44 out;
    float scale[3] = {1, 1, 1};
    EXPECT_FALSE(oldPlayer.ApplyParentChain(&out, scale, Matrix44(), oldReader.GetTrack(oldReader.GetCut(0), 0, 1), 0));
}

TEST_F(MqbPlayerTest, CameraAimsAtItsTargetKeys)
{
    // The x rotation of 0.25 serves as the roll about the view direction once the track has target
    // keys; it is not an ordinary turn about x.
    Track camera = MakeTrack(1, 0, 100, {Key(0, {0, 0, 10}, {0.25f, 0, 0})});
    camera.targetKeys = {Key(0, {0, 0, 0})};
    camera.floatKeys = {{0, 45, 0, 0}};
    Track plain = MakeTrack(1, 0, 100, {Key(0, {1, 2, 3}, {0.1f, 0.2f, 0.3f})});
    // Both camera tracks cover frame 0, and the values expected below are all those of the first.
    plain.binding = 1;
    const CMqbReader& reader = Load(Scene({camera, plain}));
    CMqbPlayer player(reader, 0, nullptr, nullptr);
    MqbSample raw, mirrored;
    ASSERT_TRUE(player.EvaluateCameraRaw(&raw, 0));
    EXPECT_FLOAT_EQ(raw.value, 45);  // the view angle
    EXPECT_FLOAT_EQ(raw.translation[2], 10);
    // The camera's matrix: the axis turn times the look at the target, rolled.
    Matrix44 expected = Multiply(GetMqbAxisMatrix(), LookAtWithRoll({0, 0, 10, 1}, {0, 0, 0, 1}, 0.25f));
    float angles[3];
    EulerFromMatrix(expected, angles);
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(raw.rotation[c], angles[c], 1e-5f);
        EXPECT_NEAR(raw.rotationOffset[c], 0, 1e-5f);  // no type-2 noise
    }
    // The mirrored sample negates z and the x rotation of the raw one.
    ASSERT_TRUE(player.EvaluateCamera(&mirrored, 0));
    EXPECT_FLOAT_EQ(mirrored.rotation[0], -raw.rotation[0]);
    EXPECT_FLOAT_EQ(mirrored.translation[2], -10);

    // Without target keys the camera takes its own rotation.
    const CMqbReader& other = Load(Scene({plain}));
    CMqbPlayer plainPlayer(other, 0, nullptr, nullptr);
    ASSERT_TRUE(plainPlayer.EvaluateCameraRaw(&raw, 0));
    EXPECT_NEAR(raw.rotation[2], 0.3f, 1e-5f);
    EXPECT_FLOAT_EQ(raw.translation[1], 2);
    // With only an actor in the scene there is no camera track to choose, so evaluation reports
    // failure.
    const CMqbReader& none = Load(Scene({MakeTrack(0, 0, 100, {Key(0, {0, 0, 0})})}));
    CMqbPlayer nonePlayer(none, 0, nullptr, nullptr);
    EXPECT_FALSE(nonePlayer.EvaluateCamera(&raw, 0));
}

TEST_F(MqbPlayerTest, CollectionsGatherTracksAndResourcesOnce)
{
    Track actor = MakeTrack(0, 0, 10, {Key(0, {0, 0, 0})});
    Track prop = MakeTrack(2, 0, 10, {Key(0, {0, 0, 0})});
    Track camera = MakeTrack(1, 0, 10, {Key(0, {0, 0, 0})});
    // The single binding lists tracks 1 and 3, the prop and the second actor track.
    const CMqbReader& reader = Load(Scene({actor, prop, camera, actor}, {{{1, 3}, {}, -1}}));
    CMqbPlayer player(reader, 0, nullptr, nullptr);
    CPtrVector<MqbTrack> tracks(GetHeap(kHeapGameResource));
    CPtrVector<MqbResource> resources(GetHeap(kHeapGameResource));
    EXPECT_EQ(player.CollectTracksOfKind(1, &tracks), 2);
    // The prop's parent is of kind 1: the actor once.
    EXPECT_EQ(player.CollectResourcesOfKind(1, &resources), 1);
    EXPECT_STREQ(resources[0].GetName(), "actor");
    EXPECT_EQ(player.CollectBindingTracks(0, &tracks), 2);
    EXPECT_EQ(tracks[1], reader.GetTrack(reader.GetCut(0), 0, 3));
    // The cut has no binding 1; an index out of range collects nothing.
    EXPECT_EQ(player.CollectBindingTracks(1, &tracks), 0);
    EXPECT_EQ(player.GetBindingTrackCount(0), 2);

    // Capacities grow by a third (at least what is needed).
    CPtrVector<MqbTrack> grown(GetHeap(kHeapGameResource));
    // Growth rounds up: 4 plus a third is 5.33 and becomes 6, 6 becomes 8, and 8 becomes 10.67, so
    // 11. From 0 the first push takes 1.
    std::vector<int32_t> capacities;
    for (int i = 0; i < 9; ++i) {
        ASSERT_TRUE(grown.Push(MqbTrack()));
        capacities.push_back(grown.GetCapacity());
    }
    EXPECT_EQ(capacities, (std::vector<int32_t>{1, 2, 3, 4, 6, 6, 8, 8, 11}));
}

}  // namespace
