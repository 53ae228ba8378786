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
        AttachCats({{.id = 0, .resident = true}, {.id = 10, .resident = true}});
        m_data = &Boot();
        ASSERT_TRUE(CreateSceneHolder());
        ASSERT_NE(CRequestQueue::Create(), nullptr);
        CreateTalkManager();
        ASSERT_NE(g_talkManager, nullptr);
        g_talkManager->CreateWindows();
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
    const int32_t cast[] = {0, 10, 1010, 1290, -1, -1, -1, -1};
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(holder->GetParam(i), cast[i]) << i;
    DestroySceneHolder();  // the scene is over
    GetRequestQueue()->Update(0.0f);
    EXPECT_EQ(g_talkManager->GetLastOpenedTalkId(), 95090100);
    ASSERT_TRUE(RunTalksToEnd());
    for (int frame = 0; frame < 5; ++frame)
        GetRequestQueue()->Update(0.0f);
    EXPECT_EQ(GetRequestQueue()->GetCount(), 1u);

    CFixedVector<CItemStack>& pool = *m_data->GetItemStorage().GetPool(kItemPoolSpecial);
    ASSERT_GT(pool.Count(), 0u);
    pool[0] = CItemStack(CItemId(CAptitudeReadingRequest::kItem), 2);
    GetRequestQueue()->Update(0.0f);
    GetRequestQueue()->Update(0.0f);
    EXPECT_EQ(Medals(), 1u);
    EXPECT_EQ(GetRequestQueue()->GetCount(), 0u);
}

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
