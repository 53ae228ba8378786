/*
 * Runs a CVillageMenuTask frame by frame and checks what each update leaves in the UI flags, the
 * pad's layers, the overlay manager and the notice queue. The fixture sets flag 1, builds the task
 * and updates it once, so a test body starts with a loaded HUD. A test then raises a UI flag,
 * updates, and finds the child screen under that same flag number; clearing the flag and updating
 * again deletes the screen. Flags, adhoc state and scene requests are globals that outlive the
 * task, so they are reset around every test. The final test leaves the task alone and feeds
 * hand-built images to CDivineData.
 */
#include "screens/village/VillageMenuTask.h"

#include "app/flow/SceneRequests.h"
#include "chr/DivineData.h"
#include "foundation/memory/HeapAlloc.h"
#include "menu/MenuTestSupport.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetSession.h"
#include "screens/village/TimeGauge.h"
#include "village/VillageClock.h"
#include "village/VillageServices.h"
#include "foundation/util/LittleEndian.h"
#include "screens/front/BalloonWindow.h"
#include "screens/village/ActionKeyGuide.h"
#include "screens/village/FortuneTellingMenu.h"
#include "screens/village/NpcTalkMenu.h"

#include <vector>

namespace {

using menutest::TestPad;

constexpr float kDt = 1.0f / 30;

class VillageMenuTaskTest : public menutest::MenuTest
{
protected:
    void SetUp() override
    {
        menutest::MenuTest::SetUp();
        // The globals are reset before the task exists, so its load step sees the default map and
        // no host from an earlier test.
        AdhocLocal() = {};
        g_sceneRequests = SceneRequests{};
        // Flag 1 keeps the task running: once it is cleared, and no notice is held, the task
        // finishes.
        UiFlagSet(1, 1);
        m_task = NewInHeap<CVillageMenuTask>(kHeapGameResource);
        // A failed assert here skips the test body but not TearDown, which then calls DeleteTask
        // with a null task.
        ASSERT_NE(m_task, nullptr);
        m_task->Update(kDt);            // the load step
        g_overlayManager->Update(kDt);  // takes the HUD in
    }
    void TearDown() override
    {
        // SetUp is undone in reverse: DeleteTask still needs g_overlayManager, so it runs before
        // the base fixture is torn down.
        DeleteTask();
        AdhocLocal() = {};
        g_sceneRequests = SceneRequests{};
        menutest::MenuTest::TearDown();
    }
    // Takes the task out of the overlay manager before freeing it, so the manager keeps no pointer
    // to freed memory. A second call does nothing, and a test may call it to replace the fixture's
    // task, as the map 500 test does.
    void DeleteTask()
    {
        if (m_task == nullptr)
            return;
        g_overlayManager->RemoveNow(m_task);
        DeleteInHeap(m_task);
        m_task = nullptr;
    }
    // Publishes the pending notice and answers it with `answer`.
    static void AnswerNotice(int32_t answer)
    {
        // Two queue updates are needed: the first publishes the notice, the second picks up the
        // answer written to value 92 in between.
        g_noticeQueue->Update(false);
        UiValueSet(92, answer);
        g_noticeQueue->Update(false);
        // Back to -1 so that a notice published later does not find this answer waiting.
        UiValueSet(92, -1);
    }
    static bool WindowLayerOn() { return TestPad::Get().on[menupad::kWindowLayer]; }

    // Owned by the fixture; null before SetUp and after DeleteTask.
    CVillageMenuTask* m_task = nullptr;
};

TEST_F(VillageMenuTaskTest, LoadMakesTheHudAndSetsFlag18)
{
    EXPECT_EQ(UiFlagGet(18), 1);
    ASSERT_NE(m_task->GetTimeGauge(), nullptr);
    ASSERT_NE(m_task->GetTalkBalloon(), nullptr);
    ASSERT_NE(m_task->GetSelectBalloon(), nullptr);
    EXPECT_NE(m_task->GetKeyGuide(), nullptr);
    EXPECT_NE(m_task->GetInfoWindow(), nullptr);
    EXPECT_NE(m_task->GetShockNotice(), nullptr);
    EXPECT_EQ(m_task->GetPlayerHud(), nullptr);  // no shared play
    EXPECT_STREQ(m_task->GetTalkBalloon()->GetName(), "Talk01");
    EXPECT_EQ(m_task->GetTalkBalloon()->GetOpenFlag(), 9);
    EXPECT_EQ(m_task->GetSelectBalloon()->GetShownFlag(), 12);
    EXPECT_EQ(m_task->GetTalkBalloon()->GetPartner(), m_task->GetSelectBalloon());
    EXPECT_EQ(m_task->GetSelectBalloon()->GetPartner(), m_task->GetTalkBalloon());
    EXPECT_TRUE(g_overlayManager->Contains(m_task->GetTimeGauge()));
    // Outside map 500 no fortune data; the fortune screen gets none.
    EXPECT_EQ(m_task->GetDivinationData(), nullptr);
    // The fortune screen is made even without data, so it has to cope with a null pointer here.
    UiFlagSet(61, 1);
    m_task->Update(kDt);
    auto* fortune = dynamic_cast<CFortuneTellingMenu*>(m_task->GetChild(61));
    ASSERT_NE(fortune, nullptr);
    EXPECT_EQ(fortune->GetData(), nullptr);
}

// The map must be set before the task is made and loaded. The fixture's task was loaded with a
// default scene request, so it is thrown away and a new one built.
TEST_F(VillageMenuTaskTest, OnMap500TheFortuneScreenGetsTheHolder)
{
    DeleteTask();
    g_sceneRequests.currentMap = CVillageMenuTask::kFortuneMap;
    m_task = NewInHeap<CVillageMenuTask>(kHeapGameResource);
    m_task->Update(kDt);
    ASSERT_NE(m_task->GetDivinationData(), nullptr);
    // The holder exists although nothing was loaded into it. The screen gets this same pointer, so
    // a non-null GetData does not mean that there is data; IsLoaded tells.
    EXPECT_FALSE(m_task->GetDivinationData()->IsLoaded());  // no file
    UiFlagSet(61, 1);
    m_task->Update(kDt);
    auto* fortune = dynamic_cast<CFortuneTellingMenu*>(m_task->GetChild(61));
    ASSERT_NE(fortune, nullptr);
    EXPECT_EQ(fortune->GetData(), m_task->GetDivinationData());
}

// Each case: flags set before a first frame (and UI values), then flags
// changed before a second frame; the window layer after each frame.
struct LayerCase
{
    const char* name;
    // Written before the first flags, because a request looks at them when it is handled: value 54
    // picks the kind of screen for flag 44, and value 58 holds back flag 38 while it is not 0.
    std::vector<std::pair<int32_t, int32_t>> values;
    std::vector<std::pair<int32_t, int32_t>> first;
    std::vector<std::pair<int32_t, int32_t>> second;
    bool layerAfterFirst;
    bool layerAfterSecond;
    int32_t childFlag;  // a flag whose screen exists after the second frame, -1 none
};

// The layer goes on with the first child screen and off when the last one closes, unless flag 16
// is set. For example, with 46 and 48 both open, clearing 48 leaves 46 holding the layer; with 48
// alone, clearing it switches the layer off. A swap in one frame, 64 closed and 60 opened, must
// not let the layer drop.
TEST_F(VillageMenuTaskTest, ChildScreensSwitchTheWindowLayer)
{
    const LayerCase cases[] = {
        {"one opens, then closes", {}, {{64, 1}}, {{64, 0}}, true, false, -1},
        // Kind 1 has no screen: the request is closed at once, so it holds
        // nothing.
        {"44 with kind 1 is closed at once", {{54, 1}}, {{64, 1}}, {{64, 0}, {44, 1}}, true, false, -1},
        {"44 with kind 1 alone opens nothing", {{54, 1}}, {{44, 1}}, {}, false, false, -1},
        {"44 with kind 0 opens the view list", {{54, 0}}, {{44, 1}}, {}, true, true, 44},
        {"38 waits for value 58 = 0", {{58, 1}}, {{38, 1}}, {}, false, false, -1},
        {"opened and closed in one frame keep the layer", {}, {{64, 1}}, {{64, 0}, {60, 1}}, true, true, 60},
        {"48 closed while 46 is set keeps it", {}, {{46, 1}, {48, 1}}, {{48, 0}}, true, true, 46},
        {"48 closed alone releases it", {}, {{48, 1}}, {{48, 0}}, true, false, -1},
        {"a close under flag 16 keeps it", {}, {{64, 1}}, {{64, 0}, {16, 1}}, true, true, -1},
        {"92 opens only at exactly 1", {}, {{92, 2}}, {}, false, false, -1},
        {"92 at 1 opens", {}, {{92, 1}}, {}, true, true, 92},
    };
    for (const LayerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at 2 because clearing flag 1 would end the task that all the cases share.
        for (int32_t flag = 2; flag <= 92; ++flag)
            UiFlagSet(flag, 0);
        // This update lets the task delete the screens of the previous case, whose flags have just
        // been cleared.
        m_task->Update(kDt);
        // The flag 16 case ends with the layer on and no screen left to release it, so the pad is
        // reset by hand.
        TestPad::Get().on[menupad::kWindowLayer] = false;
        // UI values stay set from case to case; without this, the 1 in value 54 or 58 would leak
        // into the next one.
        UiValueSet(54, 0);
        UiValueSet(58, 0);
        for (auto [index, value] : c.values)
            UiValueSet(index, value);
        for (auto [flag, value] : c.first)
            UiFlagSet(flag, value);
        m_task->Update(kDt);
        EXPECT_EQ(WindowLayerOn(), c.layerAfterFirst);
        for (auto [flag, value] : c.second)
            UiFlagSet(flag, value);
        m_task->Update(kDt);
        EXPECT_EQ(WindowLayerOn(), c.layerAfterSecond);
        // With -1 nothing is looked up, so such a case proves only the state of the layer.
        if (c.childFlag >= 0) {
            EXPECT_NE(m_task->GetChild(c.childFlag), nullptr);
        }
    }
}

TEST_F(VillageMenuTaskTest, AnItemListKindWithoutAScreenClosesTheRequestWithoutAChoice)
{
    UiValueSet(54, 1);
    // Flag 45 starts at 1 so that the close can be seen to clear it; from 0 the last check would
    // prove nothing.
    UiFlagSet(45, 1);
    UiFlagSet(44, 1);
    m_task->Update(kDt);
    EXPECT_EQ(m_task->GetChild(44), nullptr);
    EXPECT_EQ(UiFlagGet(44), 0);
    EXPECT_EQ(UiFlagGet(45), 0);
}

// Closing one screen and opening the next fall into a single update. If the close released the
// layer before the open took it, the pad would see it switched off for a moment, which the final
// count guards against.
TEST_F(VillageMenuTaskTest, ATalkChoiceHandsTheLayerToTheNextScreen)
{
    UiFlagSet(64, 1);
    m_task->Update(kDt);
    ASSERT_NE(dynamic_cast<CNpcTalkMenu*>(m_task->GetChild(64)), nullptr);
    EXPECT_TRUE(WindowLayerOn());
    CNpcTalkMenu::Dispatch(10);  // the item shop
    m_task->Update(kDt);
    EXPECT_EQ(m_task->GetChild(64), nullptr);
    EXPECT_NE(m_task->GetChild(57), nullptr);
    EXPECT_TRUE(WindowLayerOn());
    EXPECT_EQ(TestPad::Get().enabled[menupad::kWindowLayer], 2);  // never switched off between
}

TEST_F(VillageMenuTaskTest, AllFlagsInOneFrameCreateInTableOrder)
{
    // The count before the children arrive is also the index of the first child: row 0 sits at
    // before + 0, row 1 at before + 1, and so on.
    const uint32_t before = g_overlayManager->Count();
    // Both values must be 0, or the rows of flags 44 and 38 would open no screen and the count
    // would fall short.
    UiValueSet(54, 0);
    UiValueSet(58, 0);
    for (int32_t row = 0; row < CVillageMenuTask::kChildRowCount; ++row)
        UiFlagSet(CVillageMenuTask::ChildFlagAt(row), 1);
    m_task->Update(kDt);
    // The manager takes new tasks in during its own update, so counting before it would miss the
    // children.
    g_overlayManager->Update(kDt);
    // Fatal, because TaskAt below would otherwise index past the manager's last task.
    ASSERT_EQ(g_overlayManager->Count(), before + CVillageMenuTask::kChildRowCount);
    for (int32_t row = 0; row < CVillageMenuTask::kChildRowCount; ++row) {
        const int32_t flag = CVillageMenuTask::ChildFlagAt(row);
        SCOPED_TRACE(flag);
        EXPECT_EQ(g_overlayManager->TaskAt(before + row), m_task->GetChild(flag));
    }
    // The test screens closed themselves (the talk menu, the quest boards and
    // the screens built since are closed here); the next visit deletes
    // them all and releases the layer.
    for (int32_t flag : {64, 46, 47, 48, 60, 55, 56, 57, 73, 51, 53, 37, 40, 54, 58,
                         59, 50, 52, 68, 74, 63, 41, 62, 67, 69, 70, 92, 61, 71, 72})
        UiFlagSet(flag, 0);
    m_task->Update(kDt);
    for (int32_t row = 0; row < CVillageMenuTask::kChildRowCount; ++row)
        EXPECT_EQ(m_task->GetChild(CVillageMenuTask::ChildFlagAt(row)), nullptr);
    EXPECT_FALSE(WindowLayerOn());
    EXPECT_EQ(g_overlayManager->Count(), before);
}

// The rows follow these rules. Flag 75 is on while the window layer is off. Flag 18 is on when no
// lobby is pending and either flag 19 is set or the window layer is off, the clock runs and the
// field layer is on. Flag 88 is flag 18 in shared play. So in "clock held, flag 19" flag 19
// outweighs the clock: 18 is 1 and, being shared, 88 is 1 too.
TEST_F(VillageMenuTaskTest, HudFlagsFollowTheFourRules)
{
    struct Case
    {
        const char* name;
        // Six inputs, then three expected flags. The rows below fill them by position, so a new
        // member must go into every row.
        bool windowLayer, flag19, clockHeld, fieldLayer, shared, lobby;
        int32_t flag75, flag18, flag88;
    };
    const Case cases[] = {
        {"field, single play", false, false, false, true, false, false, 1, 1, 0},
        {"field, shared play", false, false, false, true, true, false, 1, 1, 1},
        {"menu open", true, false, false, true, true, false, 0, 0, 0},
        {"menu open, flag 19", true, true, false, true, true, false, 0, 1, 1},
        {"clock held", false, false, true, true, true, false, 1, 0, 0},
        {"clock held, flag 19", false, true, true, true, true, false, 1, 1, 1},
        {"field layer off", false, false, false, false, true, false, 1, 0, 0},
        {"lobby pending", false, true, false, true, true, true, 1, 0, 0},
    };
    CreateVillageClock();
    ASSERT_NE(g_villageClock, nullptr);
    NetSessionCreate();
    ASSERT_NE(g_netSession, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPad::Get().on[menupad::kWindowLayer] = c.windowLayer;
        TestPad::Get().fieldLayer = c.fieldLayer;
        UiFlagSet(19, c.flag19 ? 1 : 0);
        // Declared inside the loop so that each case has a hold of its own, and none is left when
        // the clock is destroyed.
        CClockHold hold;
        if (c.clockHeld)
            hold.Acquire();
        g_netSession->SetPlayStarted(c.shared);
        g_netSession->SetLobbyRequested(c.lobby);
        m_task->Update(kDt);
        EXPECT_EQ(UiFlagGet(75), c.flag75);
        EXPECT_EQ(UiFlagGet(18), c.flag18);
        EXPECT_EQ(UiFlagGet(88), c.flag88);
    }
    NetSessionDestroy();
    DestroyVillageClock();
}

// Adds a connected host with its own sync block. The adhoc state points into this fixture, and the
// base TearDown resets that state before the members are destroyed.
class HostNoticeTest : public VillageMenuTaskTest
{
protected:
    void SetUp() override
    {
        VillageMenuTaskTest::SetUp();
        m_host.connected = true;
        m_host.sync = &m_sync;
        AdhocLocal().host = &m_host;
    }
    // Posts, checks the message and answers it so the queue empties.
    static int32_t PostAndAnswer()
    {
        // Calls the posting function directly, without the task, and returns the message id, or -1
        // if nothing was posted. The id is read before Release, while the handle still names its
        // entry.
        CNoticeHandle handle = PostHostStateNotice();
        if (!handle.IsValid())
            return -1;
        const int32_t id = g_noticeQueue->EntryAt(handle.GetIndex()).messageId;
        handle.Release();
        return id;
    }

    CNetMember m_host;
    CNetPlayerSync m_sync;
};

// A notice is posted when the host's state differs from the remembered one, not for the state
// itself: busyB going to 1 gives 7312, asking again gives -1, and going back to 0 gives 7310.
TEST_F(HostNoticeTest, ChangesOfTheHostStatePostTheirNotices)
{
    m_sync.busyB = 1;
    EXPECT_EQ(PostAndAnswer(), 7312);
    EXPECT_EQ(PostAndAnswer(), -1);  // no change
    m_sync.busyB = 0;
    EXPECT_EQ(PostAndAnswer(), 7310);
    m_sync.status = 0x4;
    EXPECT_EQ(PostAndAnswer(), 7412);
    // 0x10 masked to bits 0-3 is 0, so after 0x4 this counts as the status being cleared.
    m_sync.status = 0x10;  // outside bits 0-3
    EXPECT_EQ(PostAndAnswer(), 7410);
    AdhocLocal().giftPartnerLocked = 1;
    AdhocLocal().giftRole = 0;
    EXPECT_EQ(PostAndAnswer(), 8005);
    // Only locking posts a notice, so the lock has to be lifted before it can be seen again. Each
    // role has its own latch: A goes with role 0, B with role 1.
    AdhocLocal().giftPartnerLocked = 0;
    EXPECT_EQ(PostAndAnswer(), -1);  // unlock remembered silently
    EXPECT_FALSE(GiftLockLatchA());
    AdhocLocal().giftPartnerLocked = 1;
    AdhocLocal().giftRole = 1;
    EXPECT_EQ(PostAndAnswer(), 8004);
    EXPECT_TRUE(GiftLockLatchB());
}

TEST_F(HostNoticeTest, NothingWithoutAHostOrWithARequestPending)
{
    // busyA alone would post 7312, so the -1 results come from the pending request and then from
    // the missing connection. The latch stays false, so the change is not marked as reported.
    m_sync.busyA = 1;
    AdhocLocal().giftRequested = 1;
    EXPECT_EQ(PostAndAnswer(), -1);
    AdhocLocal().giftRequested = 0;
    m_host.connected = false;
    EXPECT_EQ(PostAndAnswer(), -1);
    EXPECT_FALSE(HostStateLatchA());
}

TEST_F(HostNoticeTest, AFullQueueLeavesTheRememberedStateUnchanged)
{
    // One handle for each queue entry, so that no entry is free for the host notice.
    std::vector<CNoticeHandle> filler(CNoticeQueue::kEntryCount);
    for (CNoticeHandle& h : filler)
        NoticeQueuePost(g_noticeQueue, h, 1, 5, 1, 2, 0, 1);
    // If the latch were set although the post failed, the change would count as reported and the
    // player would never get the notice.
    m_sync.busyA = 1;
    EXPECT_EQ(PostAndAnswer(), -1);
    EXPECT_FALSE(HostStateLatchA());
    // Destroying the handles and updating the queue makes room again; the same change, still
    // unreported, is then posted.
    filler.clear();
    g_noticeQueue->Update(false);
    EXPECT_EQ(PostAndAnswer(), 7312);
    EXPECT_TRUE(HostStateLatchA());
}

TEST_F(HostNoticeTest, AHeldNoticeKeepsTheTaskAfterFlag1Clears)
{
    // With this set, the task posts the host notice from its own update and keeps the handle.
    AdhocLocal().canPostSharedPlayNotice = true;
    m_sync.busyA = 1;
    m_task->Update(kDt);
    ASSERT_TRUE(m_task->GetHeldNotice().IsValid());
    // An open child shows that the teardown as a whole waits for the notice, not just the finished
    // state.
    UiFlagSet(64, 1);
    UiFlagSet(1, 0);
    for (int32_t i = 0; i < 3; ++i)
        m_task->Update(kDt);
    EXPECT_FALSE(m_task->IsFinished());
    EXPECT_NE(m_task->GetChild(64), nullptr);
    AnswerNotice(1);  // not 0: still held
    m_task->Update(kDt);
    EXPECT_FALSE(m_task->IsFinished());
    // Answer 0 lets the notice go, and the end then takes further updates: the first releases the
    // handle, and by the third the task is finished.
    AnswerNotice(0);
    m_task->Update(kDt);  // released
    m_task->Update(kDt);
    m_task->Update(kDt);
    EXPECT_TRUE(m_task->IsFinished());
    EXPECT_EQ(UiFlagGet(88), 0);
}

// The scene holder as the village screen sees it: 1 while it holds a
// scene request or plays one.
class SceneHolderServices : public CVillageServices
{
public:
    int32_t GetSceneHolderBusy() const override { return busy; }
    int32_t busy = -1;
};

TEST_F(HostNoticeTest, NoNoticeWhileAScenePlaysOrIsRequested)
{
    SceneHolderServices services;
    SetVillageServices(&services);
    AdhocLocal().canPostSharedPlayNotice = true;
    m_sync.busyA = 1;
    // While busy is 1 the change is neither posted nor remembered, so the first update with busy
    // at 0 still posts it.
    services.busy = 1;
    m_task->Update(kDt);
    EXPECT_FALSE(m_task->GetHeldNotice().IsValid());
    services.busy = 0;
    m_task->Update(kDt);
    EXPECT_TRUE(m_task->GetHeldNotice().IsValid());
    // The services object is a local, so the global pointer must be cleared before it goes out of
    // scope. The checks above are not fatal, so this line is reached even if one fails.
    SetVillageServices(nullptr);
}

TEST_F(VillageMenuTaskTest, TeardownDeletesChildrenAndHudAndClearsFlags)
{
    UiFlagSet(64, 1);
    // Flags 16 and 6 are raised by hand so that the teardown can be seen to clear them.
    UiFlagSet(16, 1);
    UiFlagSet(6, 1);
    m_task->Update(kDt);
    // Called directly, so the task stays allocated and its getters can still be read; TearDown
    // frees it.
    m_task->OnRemove();
    EXPECT_EQ(m_task->GetKeyGuide(), nullptr);
    EXPECT_EQ(m_task->GetChild(64), nullptr);
    EXPECT_EQ(m_task->GetTimeGauge(), nullptr);
    EXPECT_EQ(g_overlayManager->Count(), 0u);
    EXPECT_EQ(UiFlagGet(6), 0);
    EXPECT_EQ(UiFlagGet(16), 0);
}

TEST_F(VillageMenuTaskTest, DivinationDataRefusesTablesOutsideTheFile)
{
    // A header, nine sub-tables of 12 bytes and 8 bytes of rows. The header holds the sub-table
    // offsets from byte 12 on. A sub-table holds the offset of its rows, counted from its own
    // start, then the row count and the row size.
    std::vector<uint8_t> image(CDivineData::kHeaderSize + 9 * 12 + 8, 0);
    for (uint32_t i = 0; i < 9; ++i) {
        const uint32_t table = CDivineData::kHeaderSize + 12 * i;
        StoreLe32(image.data() + 12 + 4 * i, table);
        StoreLe32(image.data() + table, 12);  // rows right after the sub-table
    }
    // The last table: two rows of 4 bytes at the end of the file.
    const uint32_t last = CDivineData::kHeaderSize + 12 * 8;
    StoreLe32(image.data() + last + 4, 2);
    StoreLe32(image.data() + last + 8, 4);
    CDivineData data;
    struct Case
    {
        const char* name;
        uint32_t offset;
        uint32_t value;
        bool ok;
    };
    // The last sub-table's rows start 8 bytes before the end: 2 rows of 4 bytes fit exactly, 3
    // need 12 and do not. 0x40000000 rows of 4 bytes make 2 to the power 32, which is 0 in 32
    // bits, so a size computed that way would wrongly pass. The two huge offsets probe the same
    // kind of wrap in an addition.
    const Case cases[] = {
        {"as built", last + 4, 2, true},
        {"one row too many", last + 4, 3, false},
        {"huge row count", last + 4, 0x40000000, false},
        {"table offset outside", 12, 0xFFFFFFF0, false},
        {"data offset outside", last, 0xFFFFFFFF, false},
    };
    // One CDivineData takes all the images, so the refusals after the first case also show that a
    // failed load drops the data loaded before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> copy = image;
        StoreLe32(copy.data() + c.offset, c.value);
        EXPECT_EQ(data.LoadImage(copy.data(), uint32_t(copy.size())), c.ok);
        EXPECT_EQ(data.IsLoaded(), c.ok);
    }
    EXPECT_FALSE(data.LoadImage(image.data(), CDivineData::kHeaderSize - 1));
}

}  // namespace
