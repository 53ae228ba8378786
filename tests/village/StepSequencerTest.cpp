/*
 * Runs the village step chain against a fake whose fields say whether scene, notices, requests and
 * talk are busy, and checks where each Update stops. SetUp writes the quest and item tables that
 * the rewards come from, then hands the fake over through SetVillageServices. A test sets the
 * quest id, calls Start and then Update, changing the fake between updates. Results are read from
 * the chain's step, from the calls the fake recorded and from the item box.
 */
#include "village/StepSequencer.h"

#include "gamedata/VillageTestFixture.h"
#include "gamedata/items/ItemStorage.h"
#include "save/PlayerProfile.h"
#include "village/VillageServices.h"

#include <vector>

namespace {

// The sequencer's collaborators, each answering as the test sets it.
class FakeServices : public CVillageServices
{
public:
    int32_t GetSceneHolderBusy() const override { return holder; }
    int32_t GetItemNoticeBusy() const override { return noticeBusy; }
    void StartItemNotice(int32_t item, int32_t count) override { notices.push_back({item, count}); }
    bool HasRequestQueue() const override { return true; }
    bool SubmitPartyRequest(const int32_t (&cats)[24], int32_t flag, int32_t) override
    {
        // The 24 values are copied because the array belongs to the caller and may be gone once
        // the call returns.
        partyCats.assign(cats, cats + 24);
        partyFlag = flag;
        return true;
    }
    int32_t CountBlockingRequests() const override { return blocking; }
    void SubmitClosingRequest() override { ++closings; }
    bool StartTalk(int32_t talk) override { return talks.push_back(talk), true; }
    bool IsTalkBusy() const override { return talkBusy; }
    bool TriggerVillageEvent(int32_t number, int32_t group) override
    {
        // Packs both arguments into one number so that a single comparison checks the pair: 6121
        // and 100 become 6121100.
        events.push_back(number * 1000 + group);
        return true;
    }
    bool IsMultiplayerSessionActive() const override { return multiplayer; }

    int32_t holder = 0;
    int32_t noticeBusy = 0;
    int32_t blocking = 0;
    bool talkBusy = false;
    bool multiplayer = false;
    int32_t partyFlag = 0;
    int32_t closings = 0;
    std::vector<std::pair<int32_t, int32_t>> notices;
    std::vector<int32_t> partyCats, talks, events;
};

// Quest 1001 with rewards 101 x 2 (entry 3), 102 x 1 (entry 7) and 201 x 4
// (entry 19); entry 5 has an item but no count, entry 6 a count but no item.
// Quest 1002 rewards nothing.
class StepSequencerTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        CParamWriter quests;
        // A row keeps twenty 16-bit item ids from byte 48 and twenty one-byte counts from byte 88,
        // so entry i lies at 48 + 2 * i and 88 + i.
        CParamRowBuilder rewards(112);
        for (uint32_t i = 0; i < 20; ++i)
            rewards.S16(48 + 2 * i, -1);
        rewards.S16(48 + 6, 101).U8(88 + 3, 2).S16(48 + 14, 102).U8(88 + 7, 1).S16(48 + 38, 201).U8(88 + 19, 4);
        rewards.S16(48 + 10, 101).S16(48 + 12, -1).U8(88 + 6, 3);
        quests.AddRow(1001, rewards.Bytes());
        CParamRowBuilder none(112);
        for (uint32_t i = 0; i < 20; ++i)
            none.S16(48 + 2 * i, -1);
        quests.AddRow(1002, none.Bytes());
        m_params.Attach(CVillageStepSequencer::kQuestTableKey, quests);
        CParamWriter items;
        for (uint32_t id : {101u, 102u, 201u})
            AddItem(items, id, 0, 1, 99);
        m_params.Attach(kItemKey, items);
        Boot();
        SetVillageServices(&m_services);
    }
    void TearDown() override
    {
        // The fake is a member of the fixture, so the village must let go of it before the fixture
        // is destroyed.
        SetVillageServices(nullptr);
        VillageTestFixture::TearDown();
    }
    uint32_t Held(int32_t item)
    {
        return ItemStorageCount(GetGameData()->GetItemStorage(), CItemId(item), kItemPoolBox);
    }

    FakeServices m_services;
    CVillageStepSequencer m_chain;
};

TEST_F(StepSequencerTest, EachRewardWaitsForItsNotice)
{
    m_chain.SetQuestId(1001);
    m_chain.Start();
    m_services.holder = 1;  // a scene request is pending: the chain waits
    m_chain.Update(0.016f);
    EXPECT_EQ(m_chain.GetStep(), 2);
    m_services.holder = 0;
    // One Update passes through as many steps as it can and stops where it has to wait: here it
    // goes from 2 to 6 and shows the first notice.
    m_chain.Update(0.016f);  // on to the first reward in the same frame
    EXPECT_EQ(m_chain.GetStep(), 6);
    EXPECT_EQ(m_services.notices.size(), 1u);
    // While a notice is busy the count stays at shown - 1; the first Update after it closes gives
    // the next reward, still in step 6.
    for (int32_t shown = 2; shown <= 3; ++shown) {
        m_services.noticeBusy = 1;
        m_chain.Update(0.016f);
        EXPECT_EQ(int32_t(m_services.notices.size()), shown - 1);
        m_services.noticeBusy = 0;
        m_chain.Update(0.016f);
        ASSERT_EQ(int32_t(m_services.notices.size()), shown);
        EXPECT_EQ(m_chain.GetStep(), 6);
    }
    EXPECT_EQ(m_services.notices, (std::vector<std::pair<int32_t, int32_t>>{{101, 2}, {102, 1}, {201, 4}}));
    // Entry 5 names item 101 too, but without a count it adds nothing, so the box holds just the 2
    // from entry 3.
    EXPECT_EQ(Held(101), 2u);
    EXPECT_EQ(Held(201), 4u);
    // No reward is left and nothing is busy, so a single Update goes from step 6 to 14 and submits
    // the closing request.
    m_chain.Update(0.016f);
    EXPECT_EQ(m_chain.GetStep(), 14);
    EXPECT_EQ(m_services.closings, 1);
    m_chain.Update(0.016f);
    EXPECT_TRUE(m_chain.IsIdle());
    EXPECT_EQ(m_chain.GetQuestId(), -1);
}

TEST_F(StepSequencerTest, AQuestWithoutRewardsGoesOnInTheSameFrameToTheBlockingRequests)
{
    GetGameData()->SetQuestReturned(true);
    m_chain.SetQuestId(1002);
    m_chain.SetNoticeIndex(3);
    m_chain.Start();
    // The blocking request is set before the first Update, so the chain gets past the rewards and
    // the party request and then stands at step 8.
    m_services.blocking = 1;
    m_chain.Update(0.016f);
    EXPECT_EQ(m_chain.GetStep(), 8);
    EXPECT_TRUE(m_services.notices.empty());
    EXPECT_EQ(m_services.partyFlag, 1);
    EXPECT_TRUE(GetGameData()->IsPartyRequestSent());
    m_services.blocking = 0;
    // The talk is busy before it is even started, which holds the chain at step 10 long enough to
    // look at it.
    m_services.talkBusy = true;
    m_chain.Update(0.016f);
    EXPECT_EQ(m_chain.GetStep(), 10);
    EXPECT_EQ(m_services.talks, std::vector<int32_t>{90001850});
    EXPECT_EQ(m_chain.GetNoticeIndex(), -1);
    m_services.talkBusy = false;
    m_chain.Update(0.016f);
    EXPECT_EQ(m_chain.GetStep(), 14);
}

TEST_F(StepSequencerTest, TheVillageEventStartsOnceAndNeverInMultiplayer)
{
    GameDataPlayer()->SetMode(1);
    m_services.multiplayer = true;
    m_chain.Start();
    m_chain.Update(0.016f);
    m_chain.Update(0.016f);
    EXPECT_TRUE(m_services.events.empty());
    m_services.multiplayer = false;
    // Two complete rounds leave one recorded event, and flag 935 is set afterwards.
    for (int32_t round = 0; round < 2; ++round) {
        m_chain.Start();
        m_chain.Update(0.016f);
        m_chain.Update(0.016f);
    }
    EXPECT_EQ(m_services.events, std::vector<int32_t>{6121 * 1000 + 100});
    EXPECT_TRUE(Village().GetProgress().GetFlags().Test(935));
}

TEST_F(StepSequencerTest, WithoutCollaboratorsOrInStepsThreeAndFourNothingHappens)
{
    for (int32_t step : {3, 4}) {
        m_chain.SetStep(step);
        m_chain.Update(0.016f);
        EXPECT_EQ(m_chain.GetStep(), step);
    }
    // A negative answer is not a wait: -1 from the scene holder, and later from the notice, ends
    // the chain at once and no item is given.
    m_services.holder = -1;
    m_chain.SetQuestId(1001);
    m_chain.Start();
    m_chain.Update(0.016f);
    EXPECT_TRUE(m_chain.IsIdle());
    m_services.holder = 0;
    m_services.noticeBusy = -1;
    m_chain.SetQuestId(1001);
    m_chain.Start();
    m_chain.Update(0.016f);
    EXPECT_TRUE(m_chain.IsIdle());
    EXPECT_EQ(Held(101), 0u);
}

}  // namespace
