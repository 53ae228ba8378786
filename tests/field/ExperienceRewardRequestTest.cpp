/*
 * Submits gains of experience for lists of cats and checks which rewards arrive, in what order,
 * and when the talk lock is let go. A gain that raises a level opens a talk and parks the request,
 * so the tests drive it by hand: end the talk, then update the queue once. Rewards are read back
 * as item counts in the box pool. The talk manager's open count keeps rising as talks start, so it
 * tells how many there have been, not how many are on screen.
 */
#include "field/ExperienceRewardRequest.h"

#include "field/TalkTestScripts.h"
#include "gamedata/VillageTestFixture.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/items/ItemStack.h"
#include "gamedata/items/ItemStorage.h"

namespace {

constexpr int32_t kLevel9Item = 2001;
constexpr int32_t kMarkItem = 2002;

// Residents 10..13 whose Character rows name items 2001 (level 9) and 2002
// (3,000) as their rewards; the level-up talk 90001150 ends at once.
class ExperienceRewardRequestTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        CParamWriter items;
        for (const int32_t item : {kLevel9Item, kMarkItem})
            AddItem(items, uint32_t(item), 0, 0, 99);
        m_params.Attach(kItemKey, items);
        CParamWriter cats;
        cats.AddRow(0, CatRow({.id = 0, .kind = 1, .resident = true}).Bytes());
        for (const uint32_t id : {10u, 11u, 12u, 13u})
            cats.AddRow(id, CatRow({.id = id, .resident = true}).S32(152, kLevel9Item).S32(156, kMarkItem).Bytes());
        m_params.Attach(kCharacterKey, cats);
        Boot();
        CreateTalkManager();
        g_talkManager->CreateWindows();
        // A talk id is the file number times 100,000 plus the entry, so entry 1150 of file 900 is
        // talk 90001150.
        m_script = EndingTalkImage(900, {1150});
        ASSERT_TRUE(g_talkManager->AttachScript(GetHeap(kHeapGameResource), 900, m_script.data(),
                                                static_cast<uint32_t>(m_script.size())));
        ASSERT_NE(CRequestQueue::Create(), nullptr);
    }

    void TearDown() override
    {
        CRequestQueue::Destroy();
        DestroyTalkManager();
        VillageTestFixture::TearDown();
    }

    CCatRecord& Cat(int32_t id) { return *Roster().FindById(id); }
    uint32_t Held(int32_t item)
    {
        return ItemStorageCount(GetGameData()->GetItemStorage(), CItemId(item), kItemPoolBox);
    }
    // Ends the talk on screen, then lets the request go on.
    void NextTalk()
    {
        ASSERT_TRUE(RunTalksToEnd());
        GetRequestQueue()->Update(0.0f);
    }

    std::vector<uint8_t> m_script;
};

TEST_F(ExperienceRewardRequestTest, LevelUpsAreAnnouncedOneAfterAnotherEachWithItsLevel9Check)
{
    Cat(10).SetExperience(990);
    Cat(10).SetFatigue(3);
    Cat(11).SetFatigue(50);
    // The -1 and the 0 sit between two real cats to show that such entries draw no talk and do not
    // stop the list: cat 11 still gets its turn.
    const int16_t ids[] = {10, -1, 0, 11};
    ASSERT_TRUE(SubmitExperienceRewardRequest(ids, 4, 60, 5));
    // Cat 10 reaches level 9 and is announced; cat 11 waits for its turn.
    EXPECT_EQ(Cat(10).GetLevel(), 9);
    // Fatigue drops by 5 but stops at zero: 3 becomes 0 here, while 50 becomes 45 for cat 11
    // below.
    EXPECT_EQ(Cat(10).GetFatigue(), 0);
    EXPECT_EQ(g_talkManager->GetOpenCount(), 1u);
    EXPECT_EQ(Cat(11).GetExperience(), 0);
    EXPECT_EQ(CTalkLock::GetHeldCount(), 1u);

    // After its talk: the level-9 reward, then cat 11's level-up.
    NextTalk();
    EXPECT_EQ(Held(kLevel9Item), 1u);
    EXPECT_EQ(Cat(11).GetExperience(), 60);
    EXPECT_EQ(Cat(11).GetFatigue(), 45);
    EXPECT_EQ(g_talkManager->GetOpenCount(), 2u);

    // Level 1 brings nothing; the request ends and frees the talk.
    NextTalk();
    EXPECT_EQ(Held(kLevel9Item), 1u);
    EXPECT_EQ(Held(kMarkItem), 0u);
    EXPECT_EQ(CTalkLock::GetHeldCount(), 0u);
    GetRequestQueue()->Update(0.0f);
    EXPECT_EQ(GetRequestQueue()->GetCount(), 0u);
}

TEST_F(ExperienceRewardRequestTest, AGainThatLevelsUpAndCrossesThreeThousandTakesOnlyTheLevelUpPath)
{
    Village().GetProgress().SetStoryCleared();
    Cat(12).SetExperience(900);
    const int16_t levelling[] = {12};
    // 900 + 2,200 = 3,100 passes level 9 and 3,000 in one step; the level-up branch takes it, so
    // item 2002 is not given.
    ASSERT_TRUE(SubmitExperienceRewardRequest(levelling, 1, 2200, 0));
    EXPECT_EQ(Cat(12).GetExperience(), 3100);
    NextTalk();
    EXPECT_EQ(Held(kLevel9Item), 1u);
    EXPECT_EQ(Held(kMarkItem), 0u);

    // Crossing 3,000 at level 9 already: the 3,000 reward, no talk.
    Cat(13).SetExperience(2990);
    const int16_t crossing[] = {13};
    ASSERT_TRUE(SubmitExperienceRewardRequest(crossing, 1, 20, 0));
    GetRequestQueue()->Update(0.0f);
    EXPECT_EQ(Held(kMarkItem), 1u);
    // Still the one talk of cat 12, so going from 2,990 to 3,010 opened none.
    EXPECT_EQ(g_talkManager->GetOpenCount(), 1u);
    // Above 3,000 already: nothing more.
    const int16_t again[] = {13};
    ASSERT_TRUE(SubmitExperienceRewardRequest(again, 1, 20, 0));
    GetRequestQueue()->Update(0.0f);
    EXPECT_EQ(Held(kMarkItem), 1u);
}

}  // namespace
