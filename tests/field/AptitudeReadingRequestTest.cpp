/*
 * Steps the aptitude reading request through the request queue by hand, one Update per frame.
 * Submitting it casts a scene into the scene holder; destroying the holder stands for the scene's
 * end and lets the talk open; after the talk the request waits for its item and then leaves the
 * queue. A second fixture swaps in another roster to check who accompanies the cat.
 */
#include "field/VillageRequests.h"

#include "field/RequestQueue.h"
#include "field/TalkManager.h"
#include "field/TalkTestScripts.h"
#include "gamedata/VillageTestFixture.h"
#include "gamedata/items/ItemId.h"
#include "gamedata/items/ItemStack.h"
#include "gamedata/items/ItemStorage.h"
#include "world/SceneHolder.h"

namespace {

class AptitudeReadingRequestTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        m_params.AttachWorkplaces();
        // Virtual and called before Boot, so a derived fixture can supply other cats and keep the
        // rest of this setup.
        AttachRoster();
        m_data = &Boot();
        ASSERT_TRUE(CreateSceneHolder());
        ASSERT_NE(CRequestQueue::Create(), nullptr);
        CreateTalkManager();
        ASSERT_NE(g_talkManager, nullptr);
        g_talkManager->CreateWindows();
        // Talk 90100 in script 950 is reported under the combined id 950 * 100000 + 90100 =
        // 95090100.
        m_script = EndingTalkImage(950, {90100});
        ASSERT_TRUE(g_talkManager->AttachScript(GetHeap(kHeapGameResource), 950, m_script.data(),
                                                static_cast<uint32_t>(m_script.size())));
    }
    void TearDown() override
    {
        CRequestQueue::Destroy();
        DestroyTalkManager();
        DestroySceneHolder();
        VillageTestFixture::TearDown();
    }
    virtual void AttachRoster() { AttachCats({{.id = 0, .resident = true}, {.id = 10, .resident = true}}); }
    uint32_t Medals() const
    {
        return ItemStorageCount(m_data->GetItemStorage(), CItemId(CAptitudeReadingRequest::kItem), kItemPoolSpecial);
    }

    CGameData* m_data = nullptr;
    std::vector<uint8_t> m_script;
};

// The scene casts the cat with its company, the talk follows, and the
// request stays on its item step until an item 4600 is in pool 4, which it
// then uses up.
TEST_F(AptitudeReadingRequestTest, TheReadingWaitsForItsItemAndUsesOneUp)
{
    ASSERT_TRUE(SubmitAptitudeReading(10));
    GetRequestQueue()->Update(0.0f);
    const CSceneHolder* holder = GetSceneHolder();
    EXPECT_EQ(holder->GetNextScene(), CAptitudeReadingRequest::kScene);
    // The chosen cat is in slot 1. It has no group mates in this roster, so 1010 and 1290 fill
    // slots 2 and 3, and the unused slots hold -1.
    const int32_t cast[] = {0, 10, 1010, 1290, -1, -1, -1, -1};
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(holder->GetParam(i), cast[i]) << i;
    DestroySceneHolder();  // the scene is over
    GetRequestQueue()->Update(0.0f);
    EXPECT_EQ(g_talkManager->GetLastOpenedTalkId(), 95090100);
    ASSERT_TRUE(RunTalksToEnd());
    // The talk is over but the item is missing, so further frames must neither finish nor drop the
    // request.
    for (int frame = 0; frame < 5; ++frame)
        GetRequestQueue()->Update(0.0f);
    EXPECT_EQ(GetRequestQueue()->GetCount(), 1u);

    CFixedVector<CItemStack>& pool = *m_data->GetItemStorage().GetPool(kItemPoolSpecial);
    ASSERT_GT(pool.Count(), 0u);
    // Written straight into the pool as a stack of two, so that using up exactly one leaves a
    // visible 1.
    pool[0] = CItemStack(CItemId(CAptitudeReadingRequest::kItem), 2);
    GetRequestQueue()->Update(0.0f);
    GetRequestQueue()->Update(0.0f);
    EXPECT_EQ(Medals(), 1u);
    EXPECT_EQ(GetRequestQueue()->GetCount(), 0u);
}

// Cat 10's group 3 in the village's cat-group grid: 20 and 40 may join a
// meal scene, 30 is no resident and 100 never comes along; cat 50's group 4
// holds one more cat.
class AptitudeReadingCompanyTest : public AptitudeReadingRequestTest
{
protected:
    void AttachRoster() override
    {
        const struct
        {
            uint32_t id;
            bool resident;
            int32_t group, member;
        } cats[] = {{0, true, 0, 0},   {10, true, 3, 1}, {20, true, 3, 0}, {30, false, 3, 2},
                    {100, true, 3, 3}, {40, true, 3, 5}, {50, true, 4, 0}, {60, true, 4, 1}};
        CParamWriter writer;
        for (const auto& cat : cats)
            writer.AddRow(
                cat.id,
                CatRow({.id = cat.id, .resident = cat.resident}).S32(144, cat.group).S32(148, cat.member).Bytes());
        m_params.Attach(kCharacterKey, writer);
    }
};

TEST_F(AptitudeReadingCompanyTest, TheCatsGroupMatesComeAlongAndStandInsFillTheRest)
{
    const struct
    {
        int32_t cat, second, third;
    } cases[] = {{10, 20, 40}, {50, 60, 1010}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cat);
        ASSERT_TRUE(SubmitAptitudeReading(c.cat));
        GetRequestQueue()->Update(0.0f);
        const CSceneHolder* holder = GetSceneHolder();
        EXPECT_EQ(holder->GetParam(1), c.cat);
        EXPECT_EQ(holder->GetParam(2), c.second);
        EXPECT_EQ(holder->GetParam(3), c.third);
        // The queue and the holder start afresh for the next case, so its parameters can't be left
        // over from this cast.
        GetRequestQueue()->Clear();
        DestroySceneHolder();
        ASSERT_TRUE(CreateSceneHolder());
    }
}

// The talk ids don't rise with the aptitude: 10 gives 95002990 but 14 gives 95002960. Aptitudes
// without a reading, and -1, give -1.
TEST_F(AptitudeReadingRequestTest, EachReadAptitudeHasItsTalk)
{
    const struct
    {
        int32_t aptitude, talk;
    } rows[] = {{0, 95002940}, {6, 95002950}, {7, -1}, {10, 95002990}, {14, 95002960}, {15, -1}, {-1, -1}};
    for (const auto& row : rows)
        EXPECT_EQ(CAptitudeReadingRequest::ReadingTalk(row.aptitude), row.talk) << row.aptitude;
}

}  // namespace
