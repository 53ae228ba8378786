/*
 * Serializes small hand-made motions into a motion set, binds a CMotionController to it, plays
 * them and compares the poses with values worked out by hand. The usual path is Add, Bind, Play,
 * then one Update per frame; Apply comes last where world matrices are read, since those are built
 * from the tracks' local poses. The fixture shares one set, one controller and the serialized
 * images between its helpers, and takes them down in the reverse of the order in which they depend
 * on each other. The later tests join the controller to a bone map, a library and a streamed
 * motion, as one character would use them.
 */
#include "graphics/MotionController.h"

#include "foundation/memory/HeapAlloc.h"
#include "graphics/MotionBoneMap.h"
#include "graphics/MotionLibrary.h"
#include "graphics/TaeData.h"
#include "tae/TaeWriter.h"
#include "graphics/MotionSet.h"
#include "graphics/MotionTrack.h"

#include "graphics/MotionTestSupport.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

// One frame at 30 frames per second, in seconds. A single Update(kFrame) moves a playing motion on
// by one frame, so step counts in the tests can be read as frame numbers.
constexpr float kFrame = 1.0f / 30;

class MotionControllerTest : public MotionTest
{
protected:
    void SetUp() override
    {
        MotionTest::SetUp();
        m_set = std::make_unique<CMotionSet>(GetHeap(kHeapGameResource));
        ASSERT_TRUE(m_set->Reserve(8));
    }
    // The controller lets go of the set first, then the set goes, and the image bytes its motions
    // were made from go after it.
    void TearDown() override
    {
        m_controller.Unbind();
        m_set.reset();
        m_images.clear();
        MotionTest::TearDown();
    }

    // The image is stored before it is handed over, so its bytes last as long as the fixture needs
    // them. Growing m_images moves the inner vectors but not their buffers, so earlier data()
    // pointers stay good. A failed assertion here ends this helper only, and the calling test runs
    // on.
    void Add(int32_t id, const ani::Motion& motion)
    {
        m_images.push_back(WriteMotion(motion));
        const auto& image = m_images.back();
        ASSERT_TRUE(m_set->AddAniById(image.data(), static_cast<int32_t>(image.size()), id, false));
    }

    // A motion holding translation x (and rotation y) constant over 60 frames.
    static ani::Motion Constant(float x, float rotationY = 0, int32_t nodes = 1)
    {
        // Two equal keys at both ends make the sampled value x at whatever frame the test stops,
        // so a change in the pose comes from blending or switching and not from playback.
        ani::Key a = TranslationKey(0, x), b = TranslationKey(60, x);
        a.value[ani::kRotation] = b.value[ani::kRotation] = {0, rotationY, 0};
        return ChainMotion(nodes, 60, {a, b});
    }

    // Dereferences without a check: call it only while the controller is bound, because GetTrack
    // answers null for an index without a track.
    const CMotionTrack& Root() const { return *m_controller.GetTrack(0); }

    std::vector<std::vector<uint8_t>> m_images;
    std::unique_ptr<CMotionSet> m_set;
    CMotionController m_controller;
};

TEST_F(MotionControllerTest, BindMakesOneTrackPerNodeOfTheDefaultMotion)
{
    Add(0, Constant(0, 0, 3));
    ASSERT_TRUE(m_controller.Bind(m_set.get(), 0, false));
    EXPECT_EQ(m_controller.GetTrackCount(), 3);
    // The nodes form a chain, so track 1 hangs under track 0 and is its first child.
    EXPECT_EQ(m_controller.GetTrack(1)->GetParent(), m_controller.GetTrack(0));
    EXPECT_EQ(m_controller.GetTrack(0)->GetFirstChild(), m_controller.GetTrack(1));
    // Tracks start on a 64-byte boundary.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(m_controller.GetTrack(0)) % 64, 0u);
    EXPECT_EQ(m_controller.GetTrack(3), nullptr);
    EXPECT_EQ(m_controller.GetTrack(-1), nullptr);
    // Id 5 is not in the set. A failed bind also drops the three tracks of the earlier one, so the
    // controller ends up empty and does not stay on its old motion.
    EXPECT_FALSE(m_controller.BindMotion(m_set.get(), 5, false));
    EXPECT_EQ(m_controller.GetTrackCount(), 0);
    EXPECT_FALSE(m_controller.Apply());
}

TEST_F(MotionControllerTest, WorldMatricesChainDownTheNodes)
{
    Add(0, Constant(1, 0, 4));
    ASSERT_TRUE(m_controller.Bind(m_set.get(), 0, false));
    m_controller.Play(0, true, 0, 0, 1);
    m_controller.Update(kFrame);
    ASSERT_TRUE(m_controller.Apply());
    // Every node carries the local translation 1, and a world matrix adds its parents' to its own:
    // tracks 0 to 3 stand at 1, 2, 3 and 4. Element (3, 0) is the x translation.
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ((*m_controller.GetTrackWorldMatrix(i))(3, 0), static_cast<float>(i + 1)) << i;
    // The root's own translation now stays out of the matrices, so track 3 loses one of its four
    // units and stands at 3. Apply has to run again for the switch to show.
    m_controller.SetRootMotionApplied(false);
    m_controller.Apply();
    EXPECT_FLOAT_EQ((*m_controller.GetTrackWorldMatrix(3))(3, 0), 3);
}

TEST_F(MotionControllerTest, NoBlendSnapsAtTheNextStep)
{
    Add(0, Constant(0));
    Add(1, Constant(10));
    ASSERT_TRUE(m_controller.Bind(m_set.get(), 0, false));
    // The third argument is the number of blend frames; with 0 the new pose is taken whole at the
    // next Update.
    ASSERT_TRUE(m_controller.Play(1, true, 0, 0, 1));
    EXPECT_TRUE(m_controller.Update(kFrame));
    EXPECT_EQ(Root().GetTranslation().x, 10);
}

// Step k closes k tenths of the gap that is left, not of the first gap. From 0 towards 10 the
// first steps give 1, then 1 + 0.2 * 9 = 2.8, then 2.8 + 0.3 * 7.2 = 4.96.
TEST_F(MotionControllerTest, TenBlendFramesPullByATenthMoreEachStep)
{
    Add(0, Constant(0));
    Add(1, Constant(10));
    ASSERT_TRUE(m_controller.Bind(m_set.get(), 0, false));
    m_controller.Play(1, true, 10, 0, 1);
    // Read after Play, because a change of motion already resets the root's pose.
    float held = Root().GetTranslation().x;
    for (int step = 1; step <= 9; ++step) {
        m_controller.Update(kFrame);
        const float now = Root().GetTranslation().x;
        EXPECT_NEAR((now - held) / (10 - held), 0.1f * static_cast<float>(step), 1e-5f) << step;
        held = now;
    }
    // After nine steps about 0.004 of the gap is left. Only the tenth step, with weight 1, lands
    // exactly on 10.
    EXPECT_NE(held, 10);
    m_controller.Update(kFrame);
    EXPECT_EQ(Root().GetTranslation().x, 10);
    EXPECT_EQ(Root().GetBlendWeight(), 1);
}

TEST_F(MotionControllerTest, BlendModeZeroIgnoresTheBlendFrames)
{
    Add(0, Constant(0));
    Add(1, Constant(10));
    ASSERT_TRUE(m_controller.Bind(m_set.get(), 0, false));
    // Mode 0 switches blending off: one step reaches 10, where ten blend frames would have given
    // 1.
    m_controller.SetBlendMode(0);
    m_controller.Play(1, true, 10, 0, 1);
    m_controller.Update(kFrame);
    EXPECT_FLOAT_EQ(Root().GetTranslation().x, 10);
}

// 170 and -170 degrees lie 20 apart through 180 but 340 apart through 0. A plain average of the
// two numbers would give 0 and swing the bone the long way round.
TEST_F(MotionControllerTest, RotationBlendsTheShortWayThroughHalfATurn)
{
    // Track 1: a motion change zeroes the root track's own pose.
    Add(0, Constant(0, Degrees(170), 2));
    Add(1, Constant(0, Degrees(-170), 2));
    ASSERT_TRUE(m_controller.Bind(m_set.get(), 0, false));
    const CMotionTrack& track = *m_controller.GetTrack(1);
    m_controller.Play(0, true, 0, 0, 1);
    m_controller.Update(kFrame);
    ASSERT_FLOAT_EQ(track.GetRotation().y, Degrees(170));
    m_controller.Play(1, true, 2, 0, 1);
    m_controller.Update(kFrame);  // half way: 180, not 0
    EXPECT_NEAR(track.GetRotation().y, Degrees(180), 1e-5f);
    m_controller.Update(kFrame);
    // The blend may end on 190 instead of -170. Both are the same angle, so the difference is
    // compared modulo a full turn.
    EXPECT_NEAR(std::remainder(track.GetRotation().y - Degrees(-170), 2 * kPi), 0, 1e-5f);
}

TEST_F(MotionControllerTest, ReplayingTheMotionResetsTheRootOnlyAfterItFinished)
{
    Add(0, OneNodeMotion(10, {TranslationKey(0, 0), TranslationKey(10, 10)}));
    ASSERT_TRUE(m_controller.Bind(m_set.get(), 0, false));
    m_controller.Play(0, false, 0, 0, 1);
    for (int i = 0; i < 5; ++i)
        m_controller.Update(kFrame);
    const float midway = Root().GetTranslation().x;
    ASSERT_GT(midway, 0);
    // The same motion is still running, so Play succeeds but leaves the root where it is.
    EXPECT_TRUE(m_controller.Play(0, false, 0, 0, 1));
    EXPECT_EQ(Root().GetTranslation().x, midway);
    // Twelve steps are enough to pass the end of a 10-frame motion even if the Play above started
    // it from frame 0.
    for (int i = 0; i < 12; ++i)
        m_controller.Update(kFrame);
    ASSERT_TRUE(m_controller.IsFinished());
    // Now the motion has finished, and Play itself puts the root and the frame back to 0, with no
    // Update in between.
    EXPECT_TRUE(m_controller.Play(0, false, 0, 0, 1));
    EXPECT_EQ(Root().GetTranslation().x, 0);
    EXPECT_EQ(m_controller.GetFrame(), 0);
}

TEST_F(MotionControllerTest, FinishedAtTheStepThatReachesTheEndAndNeverWhileLooping)
{
    Add(0, OneNodeMotion(10, {TranslationKey(0, 0), TranslationKey(10, 10)}));
    ASSERT_TRUE(m_controller.Bind(m_set.get(), 0, false));
    m_controller.Play(0, false, 0, 0, 1);
    for (int step = 1; step <= 10; ++step) {
        m_controller.Update(kFrame);
        // The flag comes up in the very step that reaches frame 10, not one step later.
        EXPECT_EQ(m_controller.IsFinished(), step == 10) << step;
    }
    // One step past the end: the frame stays clamped at 10.
    m_controller.Update(kFrame);
    EXPECT_EQ(m_controller.GetFrame(), 10);
    EXPECT_NEAR(m_controller.GetDuration(), 10 * 0.033333335f, 1e-7f);
    m_controller.Play(0, true, 0, 0, 1);
    // 35 steps take a 10-frame loop round its end three times, and no wrap may look like a finish.
    for (int step = 1; step <= 35; ++step) {
        m_controller.Update(kFrame);
        EXPECT_FALSE(m_controller.IsFinished()) << step;
    }
    // The motion still has to play out its current pass. At most 10 frames of it are left, so ten
    // steps reach the end from wherever the loop stands.
    m_controller.StopLooping();
    for (int step = 1; step <= 10; ++step)
        m_controller.Update(kFrame);
    EXPECT_TRUE(m_controller.IsFinished());
}

// The last Update goes from frame 9 to 12, which wraps to 2. With linear keys the bare difference
// is 2 - 9 = -7. A key on frame 10 tells how far one pass travels, so 10 is added and the delta
// becomes 3, the true distance of three frames. When the last key lies on frame 9 there is no such
// correction and the delta stays -7.
TEST_F(MotionControllerTest, RootMotionDeltaAcrossAWrapCorrectsOnlyByAKeyOnTheFrameCount)
{
    for (bool keyOnEnd : {true, false}) {
        // The controller is unbound before the set is cleared, since its tracks work on the set's
        // motions. The set then needs new slots for the second round.
        m_controller.Unbind();
        m_set->Clear();
        ASSERT_TRUE(m_set->Reserve(1));
        const int32_t lastKey = keyOnEnd ? 10 : 9;
        Add(0, OneNodeMotion(10, {TranslationKey(0, 0), TranslationKey(lastKey, static_cast<float>(lastKey))}));
        ASSERT_TRUE(m_controller.Bind(m_set.get(), 0, false));
        m_controller.SetRootMotionApplied(false);
        // A controller that was never bound has no delta to give.
        EXPECT_FALSE(CMotionController().GetRootMotionDelta(nullptr, nullptr, nullptr));
        m_controller.Play(0, true, 0, 0, 1);
        for (int i = 0; i < 3; ++i)
            m_controller.Update(3 * kFrame);  // frames 3, 6, 9
        const float before = Root().GetTranslation().x;
        m_controller.Update(3 * kFrame);  // wraps to frame 2
        ASSERT_NEAR(m_controller.GetFrame(), 2, 1e-4f);
        Vector4 delta;
        // Outputs the caller does not want may be null.
        ASSERT_TRUE(m_controller.GetRootMotionDelta(&delta, nullptr, nullptr));
        const float plain = Root().GetTranslation().x - before;
        EXPECT_FLOAT_EQ(delta.x, keyOnEnd ? plain + 10 : plain) << keyOnEnd;
        EXPECT_EQ(delta.w, 1);
    }
    m_controller.SetRootMotionApplied(true);
    // While root motion goes into the matrices there is no delta to hand out, so it cannot be
    // counted twice.
    EXPECT_FALSE(m_controller.GetRootMotionDelta(nullptr, nullptr, nullptr));
}

TEST_F(MotionControllerTest, CameraQueriesNeedAFieldOfViewTrack)
{
    Add(0, Constant(0, 0, 2));
    // Only node 1 of this motion has a field of view, which makes it the camera, and its target is
    // node 0.
    ani::Motion camera = Constant(4, 0, 2);
    camera.nodes[1].hasFov = true;
    camera.nodes[1].fovDefault = 0.5f;
    camera.nodes[1].fovKeys = {{0, 0.75f, 0, 0}};
    camera.nodes[1].target = 0;
    Add(1, camera);
    Vector4 eye;
    float fov = 0;
    ASSERT_TRUE(m_controller.Bind(m_set.get(), 0, false));
    m_controller.Update(kFrame);
    // Motion 0 has no field-of-view track, so the camera queries answer false.
    EXPECT_EQ(m_controller.GetCameraTrackIndex(), CMotionController::kNoCameraTrack);
    EXPECT_FALSE(m_controller.GetCameraEye(&eye));
    EXPECT_FALSE(m_controller.GetCameraFov(&fov));

    ASSERT_TRUE(m_controller.Bind(m_set.get(), 0, false) && m_controller.BindMotion(m_set.get(), 1, false));
    m_controller.Play(1, true, 0, 0, 1);
    m_controller.Update(kFrame);
    m_controller.Apply();
    ASSERT_TRUE(m_controller.GetCameraEye(&eye));
    // The eye is the camera node's world position: 4 from the root plus 4 of its own.
    EXPECT_FLOAT_EQ(eye.x, 8);
    ASSERT_TRUE(m_controller.GetCameraFov(&fov));
    // The key's value is used, not the default of 0.5.
    EXPECT_EQ(fov, 0.75f);
    Vector4 target, direction;
    ASSERT_TRUE(m_controller.GetCameraTarget(&target));
    EXPECT_FLOAT_EQ(target.x, 4);
    ASSERT_TRUE(m_controller.GetCameraDirection(&direction));
    // The direction comes from the node's own orientation, which is unrotated and looks along -z.
    // Going from eye to target would have given a vector along x, from 8 to 4.
    EXPECT_FLOAT_EQ(direction.z, -1);
    float roll = 0;
    EXPECT_FALSE(m_controller.GetCameraRoll(&roll));
}

TEST_F(MotionControllerTest, AccumulatedTimeMovesInOneStep)
{
    Add(0, OneNodeMotion(60, {TranslationKey(0, 0), TranslationKey(60, 60)}));
    ASSERT_TRUE(m_controller.Bind(m_set.get(), 0, false));
    m_controller.Play(0, true, 0, 0, 1);
    m_controller.AccumulateTime(2 * kFrame);
    EXPECT_FLOAT_EQ(m_controller.GetFrame(), 2);  // pending frames count already
    m_controller.Update(kFrame);
    EXPECT_FLOAT_EQ(m_controller.GetFrame(), 3);
    // The two pending frames and the new one are taken in a single move from 0 to 3, so the
    // previous frame is 0 and not 2.
    EXPECT_FLOAT_EQ(Root().GetCursor().GetPrevFrame(), 0);  // one move, not three
}

TEST_F(MotionControllerTest, PlayFailuresLeaveTheTracksHoldingTheirPose)
{
    Add(0, Constant(3, 0, 2));
    Add(1, Constant(7, 0, 1));  // fewer nodes than the default motion
    ASSERT_TRUE(m_controller.Bind(m_set.get(), 0, false));
    m_controller.Play(0, true, 0, 0, 1);
    m_controller.Update(kFrame);
    EXPECT_FALSE(m_controller.Play(-1, true, 0, 0, 1));
    EXPECT_FALSE(m_controller.Play(9, true, 0, 0, 1));
    // After a failed Play nothing is running, although motion 0 was looping before, and later
    // Updates hold the last pose.
    EXPECT_TRUE(m_controller.IsFinished());
    m_controller.Update(kFrame);
    EXPECT_EQ(Root().GetTranslation().x, 3);
    ASSERT_TRUE(m_controller.Play(1, true, 0, 0, 1));
    m_controller.Update(kFrame);
    EXPECT_EQ(Root().GetTranslation().x, 7);
    // Motion 1 has one node and so drives track 0 only.
    EXPECT_EQ(m_controller.GetTrack(1)->GetTranslation().x, 3);  // past the motion's nodes: kept
    EXPECT_FALSE(CMotionController().Play(0, true, 0, 0, 1));
}

TEST_F(MotionControllerTest, UnchangedPosesReportNoChange)
{
    Add(0, Constant(3));
    ASSERT_TRUE(m_controller.Bind(m_set.get(), 0, true));
    m_controller.Play(0, false, 0, 0, 1);
    // Update tells whether a pose changed. The first step brings in the motion's x of 3; the
    // second samples the same values and reports false.
    EXPECT_TRUE(m_controller.Update(kFrame));
    EXPECT_FALSE(m_controller.Update(kFrame));
}

TEST_F(MotionControllerTest, BoneMapFindsTheTrackMatricesByName)
{
    Add(0, Constant(1, 0, 3));
    ASSERT_TRUE(m_controller.Bind(m_set.get(), 0, false));
    CMotionBoneMap map;
    EXPECT_EQ(map.AddName("model_only"), 0);
    // The bone names are appended after the one already there: model_only keeps 0, and bone0 to
    // bone2 take 1 to 3.
    m_controller.BindBones(&map);
    ASSERT_EQ(map.GetCount(), 4);
    EXPECT_EQ(map.FindName("bone2", 3), 3);
    // The second argument does not restrict the result: bone0 is found at 1 although 2 is passed.
    EXPECT_EQ(map.FindName("bone0", 2), 1);
    EXPECT_EQ(map.FindName("absent"), -1);
    // The map points at the track's own matrix and holds no copy, so it follows later Apply calls
    // and is good only while the tracks exist.
    EXPECT_EQ(map.GetMatrix(2), m_controller.GetTrackWorldMatrix(1));
    EXPECT_EQ((*map.GetMatrix(0))(0, 0), 1);  // identity for names no track drives
    // Indices past either end share one fallback matrix.
    EXPECT_EQ(map.GetMatrix(99), map.GetMatrix(-1));
    // Adding a known name answers its index and makes no second entry.
    EXPECT_EQ(map.AddName("bone1"), 2);
}

// A file that cannot be opened gives an empty string and no failure here; noticing that is left to
// the caller.
std::string ReadSample(const char* name)
{
    std::ifstream in(std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/model/chr/c0100_00/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The sample disc's c0100_00.anibnd content, filled into a set as a character
// does: the idle resident, the walk streamed, the events behind a library.
TEST_F(MotionControllerTest, TheSampleCharacterWalks)
{
    std::string error;
    ani::Motion idle, walk;
    tae::File events;
    ASSERT_TRUE(ani::ParseSource(ReadSample("a0000.ani.txt"), &idle, &error)) << error;
    ASSERT_TRUE(ani::ParseSource(ReadSample("a0001.ani.txt"), &walk, &error)) << error;
    ASSERT_TRUE(tae::ParseSource(ReadSample("c0100.tae.txt"), &events, &error)) << error;
    const std::vector<uint8_t> idleImage = WriteMotion(idle);
    const std::vector<uint8_t> walkImage = WriteMotion(walk);
    const std::vector<uint8_t> packed = CompressMotion(walkImage);
    // 51200 bytes is the largest inflated motion that can be streamed, so a bigger walk could not
    // be played.
    EXPECT_LE(walkImage.size(), 51200u);
    std::vector<uint8_t> taeImage;
    ASSERT_TRUE(tae::Write(events, &taeImage, &error)) << error;

    ASSERT_TRUE(m_set->AddAni(idleImage.data(), static_cast<int32_t>(idleImage.size()), "a0000.ani", false));
    ASSERT_TRUE(m_set->AddStreamed(packed.data(), static_cast<int32_t>(packed.size()), "a0001.zipani", false));
    CTaeData* tae =
        CTaeData::Create(taeImage.data(), static_cast<int32_t>(taeImage.size()), GetHeap(kHeapGameResource), false);
    ASSERT_NE(tae, nullptr);
    CMotionLibrary library;
    // The library lists what the set holds at this moment, so both motions have to be added first.
    ASSERT_TRUE(library.Build(*m_set, tae));
    m_set->SetLibrary(&library);
    EXPECT_EQ(library.FindSourceId(2), 1);

    ASSERT_TRUE(m_controller.Bind(m_set.get(), 0, true));
    CMotionBoneMap bones;
    m_controller.BindBones(&bones);
    const int32_t leg = bones.FindName("L_Leg");
    ASSERT_GE(leg, 0);
    // Id 2 has no motion of its own: the library leads it to motion 1, so this plays the streamed
    // walk, as the frame count of 30 confirms below.
    ASSERT_TRUE(m_controller.Play(2, true, 5, 0, 1));
    // Returns a copy of the matrix, because the next call overwrites the one the map points at.
    auto legAt = [&](int32_t frames) {
        for (int32_t i = 0; i < frames; ++i)
            m_controller.Update(kFrame);
        m_controller.Apply();
        return *bones.GetMatrix(leg);
    };
    const Matrix44 early = legAt(1);
    const Matrix44 later = legAt(19);
    EXPECT_NE(std::vector<float>(early.m, early.m + 16), std::vector<float>(later.m, later.m + 16));
    EXPECT_EQ(m_controller.GetFrameCount(), 30);
    // The order matters: the controller lets go first, then the set forgets the library, which is
    // a local that ends before the fixture's set does, and only then is the event data deleted.
    m_controller.Unbind();
    m_set->SetLibrary(nullptr);
    DeleteInHeap(tae);
}

// The answer for a dropped name, 255, is also the index of the last name that did fit. AddName
// alone therefore does not show that the map was full; FindName does.
TEST(MotionBoneMap, AFullMapDropsTheNameAndAnswersTheLastIndex)
{
    CMotionBoneMap map;
    std::vector<std::string> names;
    // All names are built before the first is added, so growth of the vector cannot move a string
    // the map has already been given.
    for (uint32_t i = 0; i < CMotionBoneMap::kCapacity; ++i)
        names.push_back("b" + std::to_string(i));
    for (const std::string& name : names)
        map.AddName(name.c_str());
    EXPECT_EQ(map.AddName("one too many"), 255);
    EXPECT_EQ(map.FindName("one too many"), -1);
    const Matrix44 m;
    map.SetMatrixByName("one too many", &m);  // ignored
    EXPECT_EQ(map.GetCount(), 256);
}

}  // namespace
