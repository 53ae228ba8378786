/*
 * Checks how file names are queued ahead of time for the casts placed on a map, and which queue is
 * worked on as a position moves. A test attaches a cat table, pushes cast members into the global
 * resident list and attaches a map written from text; a list, or a set of lists, is then filled
 * from the points of type 1. Cats and cast members must be in place before the filling, because
 * the queued names come from both.
 */
#include "app/CastPreload.h"

#include "fs/FsTestSupport.h"
#include "fs/SmallFileCache.h"
#include "msb/MsbWriter.h"
#include "param/ParamWriter.h"
#include "resource/ParamManager.h"
#include "village/ResidentActivityList.h"
#include "world/MsbMap.h"

#include <string>

namespace {

using fstest::FileSystemTest;

// The cast that a point names in its data. Member rows carry it in their thousands: row 7001
// belongs to cast 7, row 8001 to cast 8.
constexpr int32_t kCast = 7;

// Cats 1..n, cat i with head 100 + i, body 200 + i and, for the first 30,
// talk file 700 + i (the others 600: no talker).
class CastPreloadTest : public FileSystemTest
{
protected:
    int32_t PollsBeforeDone() const override { return 3; }
    bool WithFileCache() const override { return true; }

    void SetUp() override
    {
        FileSystemTest::SetUp();
        ASSERT_TRUE(CParamManager::Create());
        CreateResidentActivityList();
        ASSERT_NE(g_residentActivityList, nullptr);
    }

    void TearDown() override
    {
        // The set goes first, while the resource heap that holds its block still exists.
        m_set.Clear();
        DestroyResidentActivityList();
        CParamManager::Destroy();
        FileSystemTest::TearDown();
    }

    void AttachCats(int32_t count, bool withParts)
    {
        CParamWriter cats;
        for (int32_t i = 1; i <= count; ++i) {
            CParamRowBuilder row(164);
            row.S16(4, -1).S16(16, -1).S16(44, -1);
            // Without parts the row holds -1 for head and body, which leaves just the talk files
            // to be queued.
            row.S16(30, static_cast<int16_t>(withParts ? 100 + i : -1));
            row.S16(28, static_cast<int16_t>(withParts ? 200 + i : -1));
            row.U16(8, static_cast<uint16_t>(i <= 30 ? 700 + i : 600));
            cats.AddRow(static_cast<uint32_t>(i), row.Bytes());
        }
        m_catTable = cats.Build();
        ASSERT_TRUE(GetParamManager()->AttachTable(GetHeap(kHeapGameResource), 2, m_catTable.data(),
                                                   static_cast<uint32_t>(m_catTable.size())));
    }

    static void CastCat(int32_t cat, int32_t castRow)
    {
        CResidentEntry entry;
        entry.catId = static_cast<int16_t>(cat);
        entry.castRowId = static_cast<int16_t>(castRow);
        g_residentActivityList->m_castList.Push(entry);
    }

    void LoadMap(const std::string& source)
    {
        std::string error;
        // A second call writes over the image of the first, so points taken from the map earlier
        // must be fetched again.
        ASSERT_TRUE(msbtool::WriteFromText(source, &m_mapImage, &error)) << error;
        ASSERT_TRUE(m_map.Attach(m_mapImage.data(), static_cast<uint32_t>(m_mapImage.size())));
    }

    std::vector<uint8_t> m_catTable;
    std::vector<uint8_t> m_mapImage;
    CMsbMap m_map;
    CCastPreloadSet m_set;
};

TEST_F(CastPreloadTest, FortyMembersAndThirtyTalkersQueueSixtyFourNames)
{
    AttachCats(40, true);
    for (int32_t i = 1; i <= 40; ++i)
        CastCat(i, kCast * 1000 + i);
    CastCat(1, 8001);  // another cast
    LoadMap("section POINT_PARAM_ST\npoint cast type=1 data=s32:7\n");
    CCastPreloadList list;
    list.Fill(m_map.GetPointOfType(1, 0));
    EXPECT_EQ(list.GetCastId(), kCast);
    // Cast 7 would give 40 heads, 40 bodies and 30 times 2 talk files, 140 names; the queue stops
    // at 64.
    EXPECT_EQ(list.GetQueuedCount(), 64u);
    EXPECT_STREQ(list.GetHeadName(), "game:\\model\\head\\hp0101.bnd");
}

TEST_F(CastPreloadTest, TalkersQueueScriptThenMessagesOnceEach)
{
    AttachCats(3, false);
    CastCat(1, 7001);
    CastCat(2, 7002);
    CastCat(-1, 7003);
    LoadMap("section POINT_PARAM_ST\npoint cast type=1 data=s32:7\n");
    CCastPreloadList list;
    list.Fill(m_map.GetPointOfType(1, 0));
    // Two talkers give two names each. The member without a cat adds none, and cat 3 is in the
    // table but not in the cast.
    ASSERT_EQ(list.GetQueuedCount(), 4u);
    EXPECT_STREQ(list.GetHeadName(), "game:/talk/tc701.ziptks");

    // Another type of point keeps nothing.
    LoadMap("section POINT_PARAM_ST\npoint other type=2 data=s32:7\n");
    // The list still holds four names here, so the fill has to empty it even when the point is of
    // the wrong type.
    list.Fill(m_map.GetPointOfType(2, 0));
    EXPECT_EQ(list.GetQueuedCount(), 0u);
    EXPECT_FALSE(list.GetPlacement());
}

TEST_F(CastPreloadTest, NearestPlacementWithinFifteenUnitsAdvances)
{
    AttachCats(2, true);
    CastCat(1, 1001);
    CastCat(2, 2001);
    LoadMap("section POINT_PARAM_ST\n"
            "point a type=1 pos=10,0,0 data=s32:1\n"
            "point b type=1 pos=-10,0,0 data=s32:2\n"
            "point c type=1 pos=0,0,40\n");
    m_set.Build(m_map);
    ASSERT_EQ(m_set.GetCount(), 3);
    // Point c carries no data, so its list exists but stays empty.
    EXPECT_EQ(m_set.GetList(2).GetQueuedCount(), 0u);

    // Equal distances: the first in map order. Without a "game:" device
    // its head name cannot start and is dropped.
    ASSERT_EQ(m_set.GetList(0).GetQueuedCount(), 4u);  // head, body, talk script, messages
    m_set.Update(Vector4{0, 0, 0, 1}, 1.0f / 30);
    EXPECT_EQ(m_set.GetList(0).GetQueuedCount(), 3u);
    EXPECT_EQ(m_set.GetList(1).GetQueuedCount(), 4u);

    // Exactly 15 units from b and farther from a: no list scores.
    EXPECT_FLOAT_EQ(m_set.Score(1, Vector4{-10, 15, 0, 1}), -1.0f);
    // From (-10, 15, 0) point a is 20 away in x and 15 in y, a distance of 25. The limit of 15 is
    // itself outside, so b scores again just below it, at 14.9.
    EXPECT_LT(m_set.Score(0, Vector4{-10, 15, 0, 1}), 0.0f);
    EXPECT_GT(m_set.Score(1, Vector4{-10, 14.9f, 0, 1}), 0.0f);
    m_set.Update(Vector4{-10, 15, 0, 1}, 1.0f / 30);
    EXPECT_EQ(m_set.GetList(0).GetQueuedCount(), 3u);
    EXPECT_EQ(m_set.GetList(1).GetQueuedCount(), 4u);

    // The heap block goes back whole.
    CHeap* heap = GetHeap(kHeapGameResource);
    const uint32_t used = heap->GetUsedSize();
    m_set.Clear();
    EXPECT_EQ(m_set.GetCount(), 0);
    EXPECT_LT(heap->GetUsedSize(), used);
}

}  // namespace
