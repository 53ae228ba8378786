/*
 * Tests the two ways a CMotion comes by its data. A resident motion is parsed straight from an
 * image, and the malformed cases each damage a valid image and expect a refusal with one message
 * and no trace in the set. A streamed motion keeps its packed bytes and is inflated through the
 * resource cache when it is acquired; these tests follow the cache entry through sharing, release,
 * eviction and the end of the set. Data stays loaded while somebody holds the entry or the cache
 * keeps it, and is gone when neither does.
 */
#include "graphics/Motion.h"

#include "foundation/memory/HeapRegistry.h"
#include "graphics/MotionController.h"
#include "graphics/MotionSet.h"
#include "graphics/MotionTrack.h"

#include "graphics/MotionTestSupport.h"

#include <bit>
#include <functional>

namespace {

using Mutation = std::function<void(std::vector<uint8_t>&)>;

// These helpers do no bounds checks: the offset must leave room for the whole value inside the
// image.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) { return LoadLe32(b.data() + at); }
void SetLe32(std::vector<uint8_t>& b, size_t at, uint32_t v) { StoreLe32(b.data() + at, v); }
void SetLe16(std::vector<uint8_t>& b, size_t at, int16_t v) { StoreLe16(b.data() + at, static_cast<uint16_t>(v)); }

// The node table starts right behind a 64-byte header and a record takes 64 bytes, so node 1 is at
// 64 + 64 = 128. The mutations write at these fixed places.
constexpr size_t kNode0 = 64;
constexpr size_t kNode1 = 128;

// Two nodes (short records), format-3 keys, a field-of-view block on node 0.
ani::Motion ValidMotion()
{
    ani::Motion motion = ChainMotion(2, 30, {TranslationKey(0, 0), TranslationKey(30, 1)});
    motion.nodes[0].hasFov = true;
    motion.nodes[0].fovKeys = {{0, 1, 0, 0}};
    return motion;
}

// One way to damage the image, with the name under which the test is listed.
struct MalformedCase
{
    const char* name;
    Mutation mutate;
};

class MotionParseTest : public MotionTest, public ::testing::WithParamInterface<MalformedCase>
{};

// The baseline for the malformed cases: if the untouched image did not parse, their refusals would
// prove nothing.
TEST_F(MotionTest, TheValidImageParses)
{
    const std::vector<uint8_t> image = WriteMotion(ValidMotion());
    // Confirms that the writer puts the node table where kNode0 expects it.
    ASSERT_EQ(Le32(image, 12), kNode0);
    CMotion motion;
    ASSERT_TRUE(motion.Parse(GetHeap(kHeapGameResource), image.data(), static_cast<int32_t>(image.size()), 3, false));
    EXPECT_EQ(motion.GetNodeCount(), 2);
    EXPECT_STREQ(motion.GetNode(1)->GetName(), "bone1");
    EXPECT_EQ(motion.GetNode(1)->GetParent(), 0);
    EXPECT_TRUE(motion.GetNode(0)->HasFov());
    EXPECT_EQ(motion.GetFrameCount(), 30);
    EXPECT_EQ(motion.GetNode(2), nullptr);
}

TEST_P(MotionParseTest, IsRefusedWithOneLine)
{
    std::vector<uint8_t> image = WriteMotion(ValidMotion());
    GetParam().mutate(image);
    CMotion motion;
    ::testing::internal::CaptureStderr();
    const bool parsed =
        motion.Parse(GetHeap(kHeapGameResource), image.data(), static_cast<int32_t>(image.size()), 3, false);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(parsed);
    EXPECT_FALSE(motion.IsLoaded());
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(said.rfind("ani: motion 3 refused: ", 0), 0u) << said;
    // Exactly one line, so a single defect is not reported several times.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

    // The same image is refused through a set as well, and its only slot stays free with id -1.
    CMotionSet set(GetHeap(kHeapGameResource));
    ASSERT_TRUE(set.Reserve(1));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(set.AddAniById(image.data(), static_cast<int32_t>(image.size()), 3, false));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(set.GetSlotId(0), -1);
}

// Offsets are read from the image and not fixed, because the key data lies wherever the writer put
// it. The word at node + 56 leads to the key header, whose first word leads to the keys and whose
// second is their count.
size_t KeyHeader(const std::vector<uint8_t>& b, size_t node) { return Le32(b, node + 56); }
size_t Keys(const std::vector<uint8_t>& b, size_t node) { return Le32(b, KeyHeader(b, node)); }
size_t FovBlock(const std::vector<uint8_t>& b) { return Le32(b, kNode0 + 60); }

// Each case breaks one rule and leaves the rest of the image valid, so the refusal can be put down
// to that rule. Offsets, counts, links and float values are all covered. For the links,
// ChildLinksFormACycle makes node 0 the child of node 1, which is already the child of node 0, so
// a walk down the tree would not end. ParentDisagreesWithTheChildLinks clears node 1's parent
// while node 0 still lists it as a child.
const MalformedCase kMalformed[] = {
    {"HeaderCut", [](auto& b) { b.resize(40); }},
    {"NodeTablePastTheImage", [](auto& b) { SetLe32(b, 12, static_cast<uint32_t>(b.size())); }},
    {"NoNodeTable", [](auto& b) { SetLe32(b, 12, 0); }},
    {"NodeRecordsPastTheImage", [](auto& b) { SetLe32(b, 16, 100000); }},
    {"NodeCountZero", [](auto& b) { SetLe32(b, 16, 0); }},
    {"NodeCountNegative", [](auto& b) { SetLe32(b, 16, 0xFFFFFFFF); }},
    {"FrameCountZero", [](auto& b) { SetLe32(b, 8, 0); }},
    {"FrameCountNegative", [](auto& b) { SetLe32(b, 8, static_cast<uint32_t>(-3)); }},
    {"NamePastTheImage", [](auto& b) { SetLe32(b, kNode0, static_cast<uint32_t>(b.size() + 4)); }},
    {"NameWithoutTerminator",
     [](auto& b) {
         // The name starts at the image's last byte, which is made a letter, so the image ends
         // before a terminating zero comes.
         b.back() = 'x';
         SetLe32(b, kNode1, static_cast<uint32_t>(b.size() - 1));
     }},
    {"KeyHeaderPastTheImage", [](auto& b) { SetLe32(b, kNode0 + 56, static_cast<uint32_t>(b.size() - 4)); }},
    {"KeysPastTheImage", [](auto& b) { SetLe32(b, KeyHeader(b, kNode1) + 4, 1000000); }},
    {"KeyCountNegative", [](auto& b) { SetLe32(b, KeyHeader(b, kNode1) + 4, 0xFFFFFFFF); }},
    {"PoolEntryPastTheImage", [](auto& b) { SetLe32(b, Keys(b, kNode1) + 4, 100000); }},
    {"PoolIndexNegative", [](auto& b) { SetLe32(b, Keys(b, kNode1) + 16, 0xFFFFFFFF); }},
    {"ShortPoolPastTheImage",
     [](auto& b) {
         b[44] = 1;
         // Two bytes before the end there is room for a single 16-bit value, too little for the
         // pool.
         SetLe32(b, 24, static_cast<uint32_t>(b.size() - 2));
     }},
    {"FovBlockPastTheImage", [](auto& b) { SetLe32(b, kNode0 + 60, static_cast<uint32_t>(b.size() - 8)); }},
    {"FovKeysPastTheImage", [](auto& b) { SetLe32(b, FovBlock(b) + 8, 1000); }},
    {"ParentOutsideTheNodes", [](auto& b) { SetLe16(b, kNode1 + 12, 2); }},
    {"ChildBelowMinusOne", [](auto& b) { SetLe16(b, kNode0 + 14, -2); }},
    {"SiblingOutsideTheNodes", [](auto& b) { SetLe16(b, kNode1 + 16, 5); }},
    {"TargetOutsideTheNodes", [](auto& b) { SetLe16(b, kNode1 + 18, 2); }},
    {"ChildLinksFormACycle", [](auto& b) { SetLe16(b, kNode1 + 14, 0); }},
    {"NodeIsItsOwnSibling", [](auto& b) { SetLe16(b, kNode1 + 16, 1); }},
    {"ParentDisagreesWithTheChildLinks", [](auto& b) { SetLe16(b, kNode1 + 12, -1); }},
    {"PoolValueNotFinite",
     [](auto& b) { SetLe32(b, Le32(b, 20), std::bit_cast<uint32_t>(std::numeric_limits<float>::quiet_NaN())); }},
    {"BasePoseNotFinite",
     [](auto& b) { SetLe32(b, kNode0 + 32, std::bit_cast<uint32_t>(std::numeric_limits<float>::infinity())); }},
    {"FovValueNotFinite",
     [](auto& b) { SetLe32(b, FovBlock(b) + 12, std::bit_cast<uint32_t>(-std::numeric_limits<float>::infinity())); }},
};

// The case names become part of the test names, so they have to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Malformed, MotionParseTest, ::testing::ValuesIn(kMalformed),
                         [](const auto& info) { return std::string(info.param.name); });

// Streamed motions: inflated into heap 8 by the resource cache while played.
class StreamedMotionTest : public MotionTest
{
protected:
    // The set gets only the packed bytes, and nothing is inflated yet. Both images are members:
    // the packed one has to last while the motion can still be inflated, and the plain one gives
    // the size to expect.
    void SetUp() override
    {
        MotionTest::SetUp();
        m_image = WriteMotion(ChainMotion(3, 30, {TranslationKey(0, 0), TranslationKey(30, 3)}));
        m_packed = CompressMotion(m_image);
        m_set = std::make_unique<CMotionSet>(GetHeap(kHeapGameResource));
        ASSERT_TRUE(m_set->Reserve(4));
        ASSERT_TRUE(m_set->AddStreamedById(m_packed.data(), static_cast<int32_t>(m_packed.size()), 1, false));
    }
    // Destroying the set also removes its entry from the cache, so it is done before the base
    // fixture is taken down.
    void TearDown() override
    {
        m_set.reset();
        MotionTest::TearDown();
    }

    CResourceCache* Cache() { return GetResourceCache(); }

    std::vector<uint8_t> m_image;
    std::vector<uint8_t> m_packed;
    std::unique_ptr<CMotionSet> m_set;
};

TEST_F(StreamedMotionTest, TwoControllersShareOneCacheEntryInTheAnimationHeap)
{
    CMotion* motion = m_set->FindMotion(1);
    ASSERT_NE(motion, nullptr);
    EXPECT_FALSE(motion->IsLoaded());
    {
        // The inner block ends both controllers, and with them their references, before the counts
        // below are read.
        CMotionController a, b;
        ASSERT_TRUE(a.BindMotion(m_set.get(), 1, false));
        ASSERT_TRUE(b.BindMotion(m_set.get(), 1, true));
        ASSERT_EQ(Cache()->GetEntryCount(), 1u);
        const CResourceCacheEntry* entry = Cache()->GetEntry(0);
        // The inflated data lies in the animation heap, although the set itself was made with the
        // game resource heap.
        EXPECT_EQ(FindOwnerHeap(entry->GetData()), GetHeap(kHeapAnimationUnpack));
        EXPECT_EQ(entry->GetSize(), static_cast<int32_t>(m_image.size()));
        EXPECT_EQ(motion->GetCacheEntry(), entry);
        // One reference belongs to the cache and at least one to each controller, which makes
        // three. How many more a controller takes is left open.
        EXPECT_GT(entry->GetRefCount(), 2);
        EXPECT_TRUE(a.Play(1, true, 0, 0, 1));
        EXPECT_TRUE(b.Play(1, true, 0, 0, 1));
        a.Update(1.0f / 30);
        b.Update(1.0f / 30);
        EXPECT_EQ(Cache()->GetEntryCount(), 1u);
    }
    // Unbinding gave every reference back: only the cache holds the entry.
    ASSERT_EQ(Cache()->GetEntryCount(), 1u);
    EXPECT_EQ(Cache()->GetEntry(0)->GetRefCount(), 1);
    // Nobody plays the motion now, but the cache still keeps its data, so the next user need not
    // inflate it again.
    EXPECT_TRUE(motion->IsLoaded());
}

TEST_F(StreamedMotionTest, EvictionEmptiesTheMotionUntilItIsAcquiredAgain)
{
    CMotion* motion = m_set->FindMotion(1);
    // Acquire and release in a row leave the entry in the cache with no holder, which is the state
    // in which it can be evicted.
    ASSERT_TRUE(motion->Acquire());
    ASSERT_TRUE(motion->ReleaseData());
    ASSERT_TRUE(motion->IsLoaded());
    Cache()->Clear();  // tells the owner, as an eviction does
    EXPECT_FALSE(motion->IsLoaded());
    EXPECT_EQ(motion->GetNodeCount(), 0);
    EXPECT_EQ(motion->GetCacheEntry(), nullptr);

    CMotionTrack track;
    track.Bind(0, m_set.get(), nullptr, nullptr, nullptr, 1, false);
    // A track on its own does not fetch the data. Played on an empty motion it fails and counts as
    // finished, so whoever uses a bare track has to acquire the motion first.
    EXPECT_FALSE(track.Play(1, true, 0, 0, 1));
    EXPECT_TRUE(track.IsFinished());

    // Inflates the data anew from the packed bytes; the track is then bound again, since its first
    // Bind found an empty motion.
    ASSERT_TRUE(motion->Acquire());
    EXPECT_TRUE(motion->IsLoaded());
    track.Bind(0, m_set.get(), nullptr, nullptr, nullptr, 1, false);
    EXPECT_TRUE(track.Play(1, true, 0, 0, 1));
    EXPECT_TRUE(motion->ReleaseData());
}

// Clearing the cache takes away its own reference only. The holder's reference keeps the data
// until ReleaseData gives it back, and then the motion becomes empty.
TEST_F(StreamedMotionTest, AHeldEntryOutlivesTheCachesNotice)
{
    CMotion* motion = m_set->FindMotion(1);
    ASSERT_TRUE(motion->Acquire());
    Cache()->Clear();
    EXPECT_TRUE(motion->IsLoaded());  // still held: the data stays
    EXPECT_TRUE(motion->ReleaseData());
    EXPECT_FALSE(motion->IsLoaded());
}

TEST_F(StreamedMotionTest, WithoutTheAnimationHeapNothingPlays)
{
    // With the heap gone there is nowhere to inflate to. The bind fails with a message and leaves
    // no tracks, so Play fails too and the controller counts as finished.
    ASSERT_TRUE(GetHeapManager()->DropHeap(kHeapAnimationUnpack));
    CMotionController controller;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(controller.BindMotion(m_set.get(), 1, false));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("ani: motion 1 cannot be inflated"), std::string::npos) << said;
    EXPECT_EQ(controller.GetTrackCount(), 0);
    EXPECT_FALSE(controller.Play(1, true, 0, 0, 1));
    EXPECT_TRUE(controller.IsFinished());
}

TEST_F(StreamedMotionTest, DataInflatingPastTheCacheLimitNeverPlays)
{
    // The largest size that is accepted and the first that is not.
    for (size_t size : {size_t{51200}, size_t{51201}}) {
        std::vector<uint8_t> padded = m_image;
        // Zeros behind the image do not disturb parsing, as the first size shows, so only the
        // length decides.
        padded.resize(size, 0);
        const std::vector<uint8_t> packed = CompressMotion(padded);
        CMotionSet set(GetHeap(kHeapGameResource));
        ASSERT_TRUE(set.Reserve(1));
        ASSERT_TRUE(set.AddStreamedById(packed.data(), static_cast<int32_t>(packed.size()), 2, false));
        // Declared after the set, so it is destroyed first and lets go of the motion while the set
        // still exists.
        CMotionController controller;
        ::testing::internal::CaptureStderr();
        const bool bound = controller.BindMotion(&set, 2, false);
        // A second attempt on the same motion, to show that a failed one is remembered and not
        // reported again.
        const bool again = controller.Play(2, true, 0, 0, 1);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(bound, size == 51200) << size;
        EXPECT_EQ(again, size == 51200) << size;
        // Reported once, not at every attempt.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), size == 51200 ? 0 : 1) << said;
    }
}

// The field of view comes from motion 1, motion 2 has none to replace it, and then the data of
// motion 1 is evicted. A track that kept a pointer to the old keys would read freed memory at the
// next Update; it has to hold on to the value 0.9 instead.
TEST_F(StreamedMotionTest, FieldOfViewKeysOfAnEvictedMotionAreNotReadAgain)
{
    auto camera = [](float fov, bool withFov) {
        ani::Motion motion = OneNodeMotion(30, {TranslationKey(0, 0), TranslationKey(30, 1)});
        motion.nodes[0].hasFov = withFov;
        motion.nodes[0].fovKeys = {{0, fov, 0, 0}};
        return motion;
    };
    // The default motion has a field of view, and its 0.5 differs from the streamed 0.9, so the
    // final check shows which motion the value came from.
    const std::vector<uint8_t> resident = WriteMotion(camera(0.5f, true));
    const std::vector<uint8_t> plain = WriteMotion(camera(0, false));
    const std::vector<uint8_t> streamed = CompressMotion(WriteMotion(camera(0.9f, true)));
    CMotionSet set(GetHeap(kHeapGameResource));
    ASSERT_TRUE(set.Reserve(3));
    ASSERT_TRUE(set.AddAniById(resident.data(), static_cast<int32_t>(resident.size()), 0, false));
    ASSERT_TRUE(set.AddStreamedById(streamed.data(), static_cast<int32_t>(streamed.size()), 1, false));
    ASSERT_TRUE(set.AddAniById(plain.data(), static_cast<int32_t>(plain.size()), 2, false));
    CMotionController controller;
    ASSERT_TRUE(controller.Bind(&set, 0, false));
    ASSERT_TRUE(controller.Play(1, true, 0, 0, 1));
    controller.Update(1.0f / 30);
    ASSERT_TRUE(controller.Play(2, true, 0, 0, 1));  // no field-of-view block of its own
    Cache()->Clear();                                // the walk's data goes
    // Makes sure that the data is really gone and that playing motion 2 gave up the references to
    // motion 1; otherwise the check below would prove little.
    ASSERT_FALSE(set.FindMotion(1)->IsLoaded());
    controller.Update(1.0f / 30);
    float fov = 0;
    ASSERT_TRUE(controller.GetCameraFov(&fov));
    EXPECT_EQ(fov, 0.9f);  // the last value stays
}

TEST_F(StreamedMotionTest, DestroyingTheSetDropsTheCacheEntry)
{
    ASSERT_TRUE(m_set->FindMotion(1)->Acquire());
    ASSERT_TRUE(m_set->FindMotion(1)->ReleaseData());
    ASSERT_EQ(Cache()->GetEntryCount(), 1u);
    // The cache tells a motion when its entry is evicted, so an entry left behind would later
    // notify an object that no longer exists.
    m_set.reset();
    EXPECT_EQ(Cache()->GetEntryCount(), 0u);
}

TEST_F(MotionTest, ResidentMotionsNeedNoCache)
{
    const std::vector<uint8_t> image = WriteMotion(ValidMotion());
    CMotion motion;
    // The last argument asks for a copy of the image, which is why the header lies at another
    // address than the input.
    ASSERT_TRUE(motion.Parse(GetHeap(kHeapGameResource), image.data(), static_cast<int32_t>(image.size()), 0, true));
    EXPECT_NE(motion.GetHeader(), image.data());  // the copy
    // A resident motion has its data at all times, so Acquire succeeds without doing any work in
    // the cache, and ReleaseData answers false because there is nothing to give back.
    EXPECT_TRUE(motion.Acquire());
    EXPECT_FALSE(motion.ReleaseData());
    EXPECT_EQ(GetResourceCache()->GetEntryCount(), 0u);
}

}  // namespace
