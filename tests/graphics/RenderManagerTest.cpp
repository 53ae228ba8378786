/*
 * Submits items to the render manager, flushes, and checks what is drawn and in which order, which
 * command words reach the list, and how depth keys and box tests follow the camera. Drawing a test
 * item logs its id and arguments in static vectors and sends a no-op word carrying the id, so a
 * test can compare either the log or the recorded list. The fixture builds heaps, recorder and
 * manager first; submissions then stay pending until Flush.
 */
#include "GraphicsTestSupport.h"

#include "graphics/Camera.h"
#include "graphics/GeStateCache.h"
#include "graphics/RenderManager.h"
#include "platform/display/GeCommands.h"
#include "platform/display/GeExecute.h"

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Records its id when drawn and leaves a marker word in the list.
class MarkerItem : public CRenderItem
{
public:
    explicit MarkerItem(int32_t id = 0) : m_id(id) {}
    void Draw(const uintptr_t* arguments) override
    {
        s_drawn.push_back(m_id);
        // One sum proves both words arrived whole: a pointer and 1 must come back as pointer + 1.
        s_arguments.push_back(arguments[0] + arguments[1]);
        plat::GuSendCommand(plat::kGeNop, uint32_t(m_id));
    }
    static inline std::vector<int32_t> s_drawn;
    static inline std::vector<uintptr_t> s_arguments;

private:
    int32_t m_id;
};

class RenderManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_heaps.Build();
        plat::GuInit();
        m_list.Start();
        ResetGeState();
        // Marked after the state reset, because tests expect Count and Words to show just what a
        // flush records, down to zero for empty buckets.
        m_list.Mark();
        m_manager = CreateRenderManager();
        ASSERT_NE(m_manager, nullptr);
        ASSERT_TRUE(m_manager->IsValid());
        MarkerItem::s_drawn.clear();
        MarkerItem::s_arguments.clear();
    }
    void TearDown() override
    {
        DestroyRenderManager();
        m_heaps.Destroy();
    }
    // The items submitted as (bucket, id, key), flushed; the ids drawn.
    struct Submission
    {
        int32_t bucket, id, key;
    };
    std::vector<int32_t> FlushOf(const std::vector<Submission>& submissions)
    {
        m_items.clear();
        // The manager draws through addresses into m_items at Flush, so the vector must not
        // reallocate between submissions; without the reserve, growth would leave earlier
        // addresses dangling.
        m_items.reserve(submissions.size());
        for (const Submission& s : submissions) {
            m_items.emplace_back(s.id);
            m_manager->Submit(s.bucket, &m_items.back(), 0, 0, s.key);
        }
        m_manager->Flush();
        return MarkerItem::s_drawn;
    }

    GraphicsHeaps m_heaps;
    ListRecorder m_list;
    CRenderManager* m_manager = nullptr;
    std::vector<MarkerItem> m_items;
};

struct OrderCase
{
    const char* name;
    std::vector<int32_t> bucketsIdsKeys;  // triples
    std::vector<int32_t> drawn;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class RenderManagerOrderTest : public RenderManagerTest, public ::testing::WithParamInterface<OrderCase>
{};

TEST_P(RenderManagerOrderTest, BucketsDrawInTheirOrder)
{
    std::vector<Submission> submissions;
    const std::vector<int32_t>& t = GetParam().bucketsIdsKeys;
    // Adding to i instead of subtracting from the unsigned size keeps an empty vector from
    // wrapping round.
    for (size_t i = 0; i + 2 < t.size(); i += 3)
        submissions.push_back({t[i], t[i + 1], t[i + 2]});
    EXPECT_EQ(FlushOf(submissions), GetParam().drawn);
}

// Bucket 5 draws from the lowest key up and bucket 10 from the highest down: keys 900, 3, 2047 and
// 256 on items 1 to 4 give 2, 4, 1, 3 and the exact reverse. Equal keys keep submission order in
// bucket 3 and reverse it in bucket 9. Bucket 2 goes ahead of 0 and 1. Keys -1 and 2048 fall just
// outside the accepted range.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderManagerOrderTest,
    ::testing::Values(
        // Fade layers 0, 1, 3 at key 0 in a nearest-first bucket: the last submitted first.
        OrderCase{"FadesInBucketNine", {9, 0, 0, 9, 1, 0, 9, 3, 0}, {3, 1, 0}},
        OrderCase{"EqualKeysFarthestFirstKeepSubmissionOrder", {3, 1, 5, 3, 2, 5}, {1, 2}},
        OrderCase{"FarthestFirstFromTheLowestKey", {5, 1, 900, 5, 2, 3, 5, 3, 2047, 5, 4, 256}, {2, 4, 1, 3}},
        OrderCase{"NearestFirstFromTheHighestKey", {10, 1, 900, 10, 2, 3, 10, 3, 2047, 10, 4, 256}, {3, 1, 4, 2}},
        OrderCase{"BucketsInProcessingOrder", {10, 10, 0, 0, 0, 0, 2, 2, 0, 1, 1, 0, 7, 7, 0}, {2, 0, 1, 7, 10}},
        OrderCase{
            "KeysOutsideTheRangeAndBadBucketsAreDropped", {8, 1, -1, 8, 2, 2048, 11, 3, 0, -1, 4, 0, 8, 5, 2047}, {5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderManagerTest, FullBucketsDropTheSeventeenthAndTheThousandTwentyFifth)
{
    // The observer sees the accepted submissions only.
    static int32_t s_seen = 0;
    s_seen = 0;
    SetRenderSubmitObserver([](int32_t bucket, const RenderSubmission&) { s_seen += bucket == 7 ? 1 : 0; });
    std::vector<MarkerItem> items(1025);
    for (int32_t i = 0; i < 17; ++i)
        EXPECT_EQ(m_manager->Submit(7, &items[size_t(i)], 0, 0, 0), i < 16) << i;
    for (int32_t i = 0; i < 1025; ++i)
        EXPECT_EQ(m_manager->Submit(2, &items[size_t(i)], 0, 0, 0), i < 1024) << i;
    EXPECT_EQ(m_manager->GetCount(7), 16);
    EXPECT_EQ(m_manager->GetCount(2), 1024);
    // The observer is set through a free function, not on the manager, so it is removed here. It
    // counts bucket 7 alone: 17 tries, 16 calls.
    SetRenderSubmitObserver(nullptr);
    EXPECT_EQ(s_seen, 16);
    m_manager->Flush();
    EXPECT_EQ(MarkerItem::s_drawn.size(), 16u + 1024u);
    EXPECT_EQ(m_manager->GetCount(2), 0);
}

TEST_F(RenderManagerTest, EmptyBucketsCallNoStateOperation)
{
    m_manager->Flush();
    EXPECT_EQ(m_list.Count(), 0);
}

TEST_F(RenderManagerTest, ArgumentsArePointerSizedWords)
{
    MarkerItem item;
    static int32_t instance = 0;
    const auto pointer = reinterpret_cast<uintptr_t>(&instance);
    ASSERT_TRUE(m_manager->Submit(2, &item, pointer, 1, 0));
    m_manager->Flush();
    ASSERT_EQ(MarkerItem::s_arguments.size(), 1u);
    EXPECT_EQ(MarkerItem::s_arguments[0], pointer + 1);
}

TEST_F(RenderManagerTest, DepthKeysRunFromTheNearPlaneToTheFarPlane)
{
    CCamera camera;  // at the origin looking along −z, near 6, far 4000
    // The key falls linearly from 2048 at the near plane to 0 at the far plane: at distance 2003
    // it is (4000 - 2003) / 3994 * 2048 = 1024. A bias of -10 acts like 10 more units of distance:
    // 1987 / 3994 * 2048 = 1018.9, cut to 1018.
    m_manager->BeginFrame(&camera);
    EXPECT_EQ(m_manager->DepthKey(Vector4{0, 0, -6, 0}, 0), 2047);       // 2048 held to 2047
    EXPECT_EQ(m_manager->DepthKey(Vector4{0, 0, -5000, 0}, 0), 0);       // beyond the far plane
    EXPECT_EQ(m_manager->DepthKey(Vector4{0, 0, 10, 0}, 0), 2047);       // behind the camera
    EXPECT_EQ(m_manager->DepthKey(Vector4{0, 0, -2003, 0}, 0), 1024);    // halfway
    EXPECT_EQ(m_manager->DepthKey(Vector4{0, 0, -2003, 0}, -10), 1018);  // bias moves it away
    EXPECT_EQ(m_manager->DepthKey(Vector4{0, 0, NAN, 0}, 0), 2047);
    // Flush also ends the camera's use, so the frustum then rejects even a box around z -10, well
    // inside the near and far planes.
    m_manager->Flush();
    MarkerItem item;
    EXPECT_FALSE(m_manager->SubmitByDepth(3, &item, 0, 0, Vector4{0, 0, -10, 0}, 0));  // no camera after a flush
    EXPECT_EQ(m_manager->GetFrustum().TestBox(Matrix44{}, Vector4{-1, -1, -11, 0}, Vector4{1, 1, -9, 0}), 0);
}

TEST_F(RenderManagerTest, FrustumKeepsBoxesInViewAndRejectsTheOthers)
{
    CCamera camera;
    m_manager->BeginFrame(&camera);
    const CViewFrustum& frustum = m_manager->GetFrustum();
    const Matrix44 identity;
    // The half extent applies to z too, so the box at z -6 with half 2 spans -8 to -4. TestBox
    // gives 255 when at least part of the box is in view.
    auto box = [&](float x, float y, float z, float half) {
        return frustum.TestBox(identity, Vector4{x - half, y - half, z - half, 0},
                               Vector4{x + half, y + half, z + half, 0});
    };
    EXPECT_EQ(box(0, 0, -100, 1), 255);
    EXPECT_EQ(box(0, 0, -6, 2), 255);    // straddles the near plane
    EXPECT_EQ(box(0, 0, 50, 1), 0);      // behind the camera
    EXPECT_EQ(box(0, 0, -5000, 1), 0);   // beyond the far plane
    EXPECT_EQ(box(500, 0, -100, 1), 0);  // far to the right
    EXPECT_EQ(box(0, -500, -100, 1), 0);
    Matrix44 moved;
    // Row 3 holds the translation: x 499..501 becomes -1..1.
    moved(3, 0) = -500;  // the model matrix brings it back into view
    EXPECT_EQ(frustum.TestBox(moved, Vector4{499, -1, -101, 0}, Vector4{501, 1, -99, 0}), 255);
    m_manager->Flush();
}

TEST(ViewFrustumTest, AFieldOfViewOutsideTheOpenHalfTurnRejectsEveryBox)
{
    CCamera camera;
    CViewFrustum frustum;
    const Vector4 boxMin{-1, -1, -101, 0}, boxMax{1, 1, -99, 0};
    for (float fov : {0.0f, -10.0f, 180.0f, 200.0f, NAN}) {
        camera.fieldOfView = fov;
        frustum.SetCamera(&camera);
        frustum.Setup();
        EXPECT_EQ(frustum.TestBox(Matrix44{}, boxMin, boxMax), 0) << fov;
    }
    camera.fieldOfView = 60.0f;
    // SetCamera is not called again, so Setup has to read the new angle through the camera given
    // earlier. That camera must still be alive, and a refused angle must not leave the frustum
    // rejecting for good.
    frustum.Setup();
    EXPECT_EQ(frustum.TestBox(Matrix44{}, boxMin, boxMax), 255);
}

// The list a flush records with one item in buckets 2, 7 and 9, each
// bracketed by its bucket's state and the blend reset after it.
TEST_F(RenderManagerTest, FlushOfThreeBucketsRecordsTheKnownList)
{
    MarkerItem opaque(2), overlay(7), fade(9);
    // Submitted in reverse, so the order 2, 7, 9 in the list comes from Flush and not from the
    // calls.
    m_manager->Submit(9, &fade, 0, 0, 0);
    m_manager->Submit(7, &overlay, 0, 0, 0);
    m_manager->Submit(2, &opaque, 0, 0, 100);
    m_manager->Flush();
    std::string dump;
    for (int i = 0; i < m_list.Count(); ++i)
        dump += plat::GeDecodeCommand(m_list.Words()[i]) + "\n";
    // Bucket 7 ends with blend 0 and alphatest 1, while depthtest, fog and lighting are still 0.
    // Bucket 9 wants the same overlay state, so just alphatest and blend are sent again. Its
    // ending has no texture word because texture is already 0.
    const char* expected = "fog 0x000001\n"        // opaque state: fog on
                           "texfilter 0x000107\n"  // trilinear, sent directly
                           "nop 0x000002\n"        // bucket 2's item
                           "depthtest 0x000000\n"  // overlay state
                           "alphatest 0x000000\n"
                           "fog 0x000000\n"
                           "lighting 0x000000\n"
                           "blend 0x000001\n"
                           "nop 0x000007\n"    // bucket 7's item
                           "blend 0x000000\n"  // overlay end
                           "texture 0x000000\n"
                           "alphatest 0x000001\n"
                           "alphatest 0x000000\n"  // overlay state again: only what differs
                           "blend 0x000001\n"
                           "nop 0x000009\n"  // bucket 9's item
                           "blend 0x000000\n"
                           "alphatest 0x000001\n";
    EXPECT_EQ(dump, expected);
}

}  // namespace
