#include "screens/village/HandoverRequests.h"

#include "menu/UiSystem.h"
#include "screens/village/BoardMenuRequest.h"

#include "field/TalkManager.h"
#include "field/TalkTestScripts.h"
#include "gamedata/VillageTestFixture.h"
#include "gamedata/items/ItemStorage.h"
#include "graphics/FadeSet.h"
#include "sound/SePlayer.h"
#include "village/VillageServices.h"

#include <utility>
#include <vector>

namespace {

// The map objects the requests show, in order.
class CShownObjects : public CVillageServices
{
public:
    void SetMapObjectDisplayFlags(int32_t objectId, uint32_t flags) override { shown.emplace_back(objectId, flags); }
    std::vector<std::pair<int32_t, uint32_t>> shown;
};

constexpr uint8_t kCostume = 21, kGallery = 24, kObject = 25;

class HandoverRequestsTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        m_params.AttachWorkplaces();
        CParamWriter items;
        for (uint32_t id = 6101; id <= 6104; ++id)
            AddItem(items, id, 0, kCostume, 99);
        AddItem(items, 6201, 0, kGallery, 99);
        for (uint32_t id = 6301; id <= 6312; ++id)
            AddItem(items, id, 0, kObject, 99);
        m_params.Attach(kItemKey, items);
        Boot();
        CreateTalkManager();
        ASSERT_NE(g_talkManager, nullptr);
        g_talkManager->CreateWindows();
        ASSERT_TRUE(g_talkManager->AttachScript(GetHeap(kHeapGameResource), 900, m_talks.data(),
                                                static_cast<uint32_t>(m_talks.size())));
        ASSERT_NE(CRequestQueue::Create(), nullptr);
    }
    void TearDown() override
    {
        CRequestQueue::Destroy();
        DestroyFadeSet();
        DestroyTalkManager();
        VillageTestFixture::TearDown();
    }
    static void Give(int32_t item, uint32_t count)
    {
        // Separate calls make separate stacks once one is full; a stack of
        // its own per call is what the storage keeps for special items.
        ASSERT_TRUE(ItemStorageAdd(GetGameData()->GetItemStorage(), CItemId(item), count, kItemPoolSpecial, false));
    }
    static uint32_t InPool4(int32_t item)
    {
        return ItemStorageCount(GetGameData()->GetItemStorage(), CItemId(item), kItemPoolSpecial);
    }
    // Runs the queue until it empties, the talk ending each frame.
    void RunToEnd()
    {
        for (int32_t frame = 0; frame < 200 && Queue().GetCount() > 0; ++frame) {
            RunTalksToEnd();
            if (GetFadeSet() != nullptr)
                GetFadeSet()->Update(1.0f / 30);
            Queue().Update(1.0f / 30);
        }
        EXPECT_EQ(Queue().GetCount(), 0u);
    }

    static CRequestQueue& Queue() { return *GetRequestQueue(); }

    std::vector<uint8_t> m_talks = EndingTalkImage(900, {1350, 1352});
};

TEST_F(HandoverRequestsTest, CostumesAreHandedOneTalkEachAndLeavePool4)
{
    Give(6101, 2);
    Give(6102, 1);
    Give(6101, 1);                                      // the same item again
    Give(6201, 1);                                      // a gallery item stays
    ASSERT_TRUE(Village().GetSpecialSetA().Add(6102));  // already listed
    CCostumeHandoverRequest* request = CreateCostumeHandoverRequest();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(g_talkManager->GetOpenCount(), 1u);
    EXPECT_EQ(g_talkManager->GetLastOpenedTalkId(), CHandoverRequest::kHandedTalk);
    EXPECT_EQ(GetLastSeId(), CHandoverRequest::kHandedSound);
    // The next item waits for the talk to end.
    Queue().Update(1.0f / 30);
    EXPECT_EQ(g_talkManager->GetOpenCount(), 1u);
    ASSERT_TRUE(RunTalksToEnd());
    Queue().Update(1.0f / 30);
    EXPECT_EQ(g_talkManager->GetOpenCount(), 2u);
    RunToEnd();
    // Two items, two talks 90001350 and no 90001352 after the last.
    EXPECT_EQ(g_talkManager->GetOpenCount(), 2u);
    EXPECT_EQ(g_talkManager->GetLastOpenedTalkId(), CHandoverRequest::kHandedTalk);
    EXPECT_EQ(InPool4(6101), 0u);
    EXPECT_EQ(InPool4(6102), 0u);
    EXPECT_EQ(InPool4(6201), 1u);
    EXPECT_TRUE(Village().GetSpecialSetA().Contains(6101));
}

TEST_F(HandoverRequestsTest, NothingToHandGivesOneTalkAndSound16)
{
    Give(6101, 1);  // a costume, not a gallery item
    CGalleryHandoverRequest* request = CreateGalleryHandoverRequest();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(Queue().GetPendingRemovalCount(), 1u);  // done within the submission
    EXPECT_EQ(g_talkManager->GetOpenCount(), 1u);
    EXPECT_EQ(g_talkManager->GetLastOpenedTalkId(), CHandoverRequest::kNothingTalk);
    EXPECT_EQ(GetLastSeId(), CHandoverRequest::kNothingSound);
}

TEST_F(HandoverRequestsTest, AQueueThatRefusesDeletesTheRequest)
{
    CRequestQueue::Destroy();
    Give(6101, 1);
    EXPECT_EQ(CreateCostumeHandoverRequest(), nullptr);
    EXPECT_EQ(InPool4(6101), 1u);
    EXPECT_EQ(g_talkManager->GetOpenCount(), 0u);
}

TEST_F(HandoverRequestsTest, EachObjectFadesOutAndIn)
{
    ASSERT_NE(CreateFadeSet(), nullptr);
    CShownObjects objects;
    SetVillageServices(&objects);
    Give(6301, 1);
    Give(6302, 1);
    COrnamentSetupRequest* request = CreateOrnamentSetupRequest();
    ASSERT_NE(request, nullptr);
    // The fade out runs once the talk has ended.
    EXPECT_EQ(request->GetStep(), 2);
    ASSERT_TRUE(RunTalksToEnd());
    Queue().Update(1.0f / 30);
    EXPECT_EQ(request->GetStep(), 4);
    EXPECT_TRUE(IsFading(0));
    int32_t fadesOut = 0;
    int32_t previous = request->GetStep();
    for (int32_t frame = 0; frame < 200 && Queue().GetCount() > 0; ++frame) {
        RunTalksToEnd();
        GetFadeSet()->Update(1.0f / 30);
        Queue().Update(1.0f / 30);
        if (Queue().GetCount() > 0 && request->GetStep() == 4 && previous != 4)
            ++fadesOut;
        if (Queue().GetCount() > 0)
            previous = request->GetStep();
    }
    EXPECT_EQ(Queue().GetCount(), 0u);
    EXPECT_EQ(fadesOut, 1);  // the second object's; the first began in the submission
    EXPECT_EQ(g_talkManager->GetOpenCount(), 2u);
    EXPECT_TRUE(Village().GetSpecialSetB().Contains(6301));
    EXPECT_TRUE(Village().GetSpecialSetB().Contains(6302));
    // Each placed ornament's map object shows while the screen is covered.
    const std::vector<std::pair<int32_t, uint32_t>> shown = {{6301, 7u}, {6302, 7u}};
    EXPECT_EQ(objects.shown, shown);
    SetVillageServices(nullptr);
}

TEST_F(HandoverRequestsTest, AFullListLeavesTheItemAndEnds)
{
    for (int32_t id = 6301; id <= 6310; ++id)
        ASSERT_TRUE(Village().GetSpecialSetB().Add(id));
    Give(6311, 1);  // refused: the list holds ten
    Give(6305, 1);  // already listed: handed
    ASSERT_NE(CreateOrnamentSetupRequest(), nullptr);
    ASSERT_NE(CreateFadeSet(), nullptr);
    RunToEnd();
    EXPECT_EQ(g_talkManager->GetOpenCount(), 1u);
    EXPECT_EQ(InPool4(6311), 1u);
    EXPECT_EQ(InPool4(6305), 0u);
}

// Without the board object nothing opens and the request ends at once.
TEST_F(HandoverRequestsTest, TheBoardWithoutItsObjectEndsWithoutOpening)
{
    CUiSystem::Create();
    UiFlagSet(CBoardMenuRequest::kBoardFlag, 0);
    ASSERT_NE(CreateBoardMenuRequest(), nullptr);
    Queue().Update(0.0f);
    EXPECT_EQ(Queue().GetCount(), 0u);
    EXPECT_EQ(UiFlagGet(CBoardMenuRequest::kBoardFlag), 0);
    CUiSystem::Destroy();
}

}  // namespace
