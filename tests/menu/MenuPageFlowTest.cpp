#include "menu/MenuPageFlow.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "fs/FsTestSupport.h"
#include "sound/SePlayer.h"

#include <memory>
#include <vector>

namespace {

// The example table: root page 0 ends on back and opens page 1 above it;
// page 1 goes back, refuses choice 0 and turns to page 9 or 2. Pages 2 and
// 9 go back by two levels or open page 0 (already open) or 3.
const MenuPageRow kPage0[] = {{-1, 0}, {1, 1}};
const MenuPageRow kPage1[] = {{-2, 0}, {-3, 0}, {9, 0}, {2, 0}};
const MenuPageRow kPage2[] = {{-2, 2}, {0, 1}, {3, 1}, {12, 1}};
const MenuPageRow kPage3[] = {{-2, 0}, {4, 1}};
const MenuPageRow kPage4[] = {{-2, 0}, {5, 1}};
const MenuPageRow kPage5[] = {{-2, 0}, {6, 1}};
const MenuPageRow kPage6[] = {{-2, 0}, {7, 1}};
const MenuPageRow kPage7[] = {{-2, 0}, {8, 1}};
const MenuPageRow kPage8[] = {{-2, 0}, {10, 1}};
const MenuPageRow kPage10[] = {{-2, 0}};
const MenuPageRow* const kTable[] = {kPage0, kPage1, kPage2, kPage3, kPage4, kPage5,
                                     kPage6, kPage7, kPage8, kPage2, kPage10};
const int32_t kLimits[] = {2, 4, 4, 2, 2, 2, 2, 2, 2, 4, 1};

class TestPage : public CMenuPage
{
public:
    TestPage(CMenuPageFlow* flow, bool stubborn) : CMenuPage(flow), m_stubborn(stubborn) {}
    // A stubborn page ignores requests to close.
    void RequestClose() override
    {
        if (!m_stubborn)
            CMenuPage::RequestClose();
    }
    void CloseItself() { CMenuPage::RequestClose(); }

private:
    bool m_stubborn;
};

class TestFlow : public CMenuPageFlow
{
public:
    CMenuPageBase* CreatePage(int32_t id) override
    {
        created.push_back(id);
        return failCreate ? nullptr : NewInHeap<TestPage>(kHeapSystem, this, stubborn);
    }
    void OnPageClosed(CMenuPageBase* page) override { closed.push_back(page->GetPageId()); }

    TestPage* Top() const { return static_cast<TestPage*>(GetPage(GetPageCount() - 1)); }
    std::vector<int32_t> OpenIds() const
    {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < GetPageCount(); ++i)
            ids.push_back(GetPage(i) != nullptr ? GetPage(i)->GetPageId() : -99);
        return ids;
    }

    std::vector<int32_t> created, closed;
    bool failCreate = false;
    bool stubborn = false;
};

class MenuPageFlowTest : public fstest::FileSystemTest
{
protected:
    void SetUp() override
    {
        fstest::FileSystemTest::SetUp();
        ASSERT_TRUE(m_flow->SetTables(kTable, kLimits, 11));
        m_flow->Update(1.0f / 30);
        ASSERT_TRUE(m_flow->IsStarted());
    }

    // Pages live in the test's heaps: the flows go before the heaps do.
    void TearDown() override
    {
        m_flow.reset();
        fstest::FileSystemTest::TearDown();
    }

    void Step(int32_t times = 1)
    {
        for (int32_t i = 0; i < times; ++i)
            m_flow->Update(1.0f / 30);
    }

    std::unique_ptr<TestFlow> m_flow = std::make_unique<TestFlow>();
};

TEST_F(MenuPageFlowTest, PushBackEndAndDone)
{
    const int32_t plays = GetSePlayCount();
    EXPECT_EQ(m_flow->Top()->Select(0), 1);
    EXPECT_EQ(GetLastSeId(), 3);
    Step();
    EXPECT_EQ(m_flow->OpenIds(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(m_flow->GetCurrentPageId(), 1);
    EXPECT_EQ(m_flow->GetTopIndex(), 1);
    EXPECT_FALSE(m_flow->GetPage(0)->IsCurrent());

    // Choice 0 of page 1 is refused: nothing recorded, no sound.
    const int32_t beforeRefused = GetSePlayCount();
    EXPECT_EQ(m_flow->Top()->CMenuPageBase::Select(0), 0);
    EXPECT_EQ(m_flow->Top()->Select(0), 1);
    EXPECT_EQ(GetSePlayCount(), beforeRefused);
    EXPECT_EQ(m_flow->Top()->GetPendingChoice(), -1);

    m_flow->Top()->Back();
    EXPECT_EQ(GetLastSeId(), 4);
    Step();
    EXPECT_EQ(m_flow->OpenIds(), (std::vector<int32_t>{0}));
    EXPECT_EQ(m_flow->GetCurrentPageId(), 0);
    m_flow->Top()->Back();
    Step();
    EXPECT_TRUE(m_flow->IsClosing());
    EXPECT_TRUE(m_flow->IsDone());
    EXPECT_EQ(m_flow->GetLastPageId(), 0);
    EXPECT_EQ(m_flow->GetLastRow(), 0);
    EXPECT_EQ(GetSePlayCount(), plays + 3);
}

TEST_F(MenuPageFlowTest, ReplacingRowsAndOpenTargets)
{
    m_flow->Top()->Select(0);
    Step();
    m_flow->Top()->Select(2);  // row {2, 0}: page 1 goes, page 2 comes
    Step();
    EXPECT_EQ(m_flow->OpenIds(), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(m_flow->closed, (std::vector<int32_t>{1}));
    EXPECT_EQ(m_flow->GetCurrentPageId(), 2);
    // Row {0, 1}: page 0 is open already and becomes current.
    m_flow->Top()->Select(0);
    Step();
    EXPECT_EQ(m_flow->OpenIds(), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(m_flow->GetCurrentPageId(), 0);
    EXPECT_EQ(m_flow->created, (std::vector<int32_t>{0, 1, 2}));
    // Page 2 is no longer current: its choice is dropped.
    EXPECT_EQ(m_flow->Top()->Select(1), 1);
    Step();
    EXPECT_EQ(m_flow->OpenIds(), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(m_flow->Top()->GetPendingChoice(), -1);
}

TEST_F(MenuPageFlowTest, BackByTwoLevelsAndPagesClosingThemselves)
{
    m_flow->Top()->Select(0);
    Step();
    m_flow->Top()->Select(2);
    Step();
    m_flow->Top()->Select(1);  // page 3 above page 2
    Step();
    ASSERT_EQ(m_flow->OpenIds(), (std::vector<int32_t>{0, 2, 3}));
    // Back from page 3 is mode 0; from page 2 mode 2 asks page 0 to close too.
    m_flow->Top()->Back();
    Step();
    EXPECT_EQ(m_flow->GetCurrentPageId(), 2);
    m_flow->Top()->Back();
    Step();
    EXPECT_EQ(m_flow->OpenIds(), (std::vector<int32_t>{0}));
    EXPECT_TRUE(m_flow->GetPage(0)->IsFinished());
    Step();
    EXPECT_TRUE(m_flow->IsDone());

    TestFlow own;
    own.SetTables(kTable, kLimits, 11);
    own.Update(0);
    own.Top()->Select(0);
    own.Update(0);
    own.Top()->CloseItself();
    own.Update(0);
    EXPECT_EQ(own.GetCurrentPageId(), 0);
    EXPECT_EQ(own.GetLastPageId(), 1);
    own.Top()->CloseItself();
    own.Update(0);
    EXPECT_TRUE(own.IsDone());
}

TEST_F(MenuPageFlowTest, StubbornPagesTimeOut)
{
    TestFlow flow;
    flow.stubborn = true;
    flow.SetTables(kTable, kLimits, 11);
    flow.Update(0);
    // The root stays open beneath a page that cannot be made: the flow ends
    // with the root never finishing.
    flow.failCreate = true;
    flow.Top()->Select(0);
    int32_t updates = 0;
    while (!flow.IsDone() && updates < 20000) {
        flow.Update(0);
        ++updates;
    }
    EXPECT_EQ(updates, CMenuPageFlow::kClosingFrameLimit);
}

TEST_F(MenuPageFlowTest, RefusedTablesPagesAndRows)
{
    TestFlow flow;
    EXPECT_FALSE(flow.SetTables(kTable, nullptr, 11));
    EXPECT_FALSE(flow.SetTables(nullptr, kLimits, 11));
    flow.Update(0);
    EXPECT_FALSE(flow.IsStarted());
    EXPECT_FALSE(flow.IsChoiceAllowed(0, 1));
    flow.SetTables(kTable, kLimits, 11);
    flow.SetStartPage(11);  // outside the table
    flow.Update(0);
    EXPECT_FALSE(flow.IsStarted());

    EXPECT_FALSE(m_flow->IsChoiceAllowed(-1, 0));
    EXPECT_FALSE(m_flow->IsChoiceAllowed(11, 0));
    EXPECT_FALSE(m_flow->IsChoiceAllowed(0, 2));
    EXPECT_FALSE(m_flow->IsChoiceAllowed(0, -1));
    EXPECT_EQ(m_flow->Top()->CMenuPageBase::Select(1), 0);
    EXPECT_EQ(m_flow->Top()->CMenuPageBase::Select(-2), 0);

    // A page without a flow accepts everything and is always current.
    TestPage alone(nullptr, false);
    EXPECT_EQ(alone.CMenuPageBase::Select(40), 1);
    EXPECT_TRUE(alone.IsCurrent());

    // Choice 2 of page 2 leads to page 12, which the table does not hold.
    m_flow->Top()->Select(0);
    Step();
    m_flow->Top()->Select(2);
    Step();
    m_flow->Top()->Select(2);
    Step();
    EXPECT_TRUE(m_flow->IsClosing());
}

TEST_F(MenuPageFlowTest, ANinthPageFailsAsACreation)
{
    // 0 -> 1 -> 2 -> 3 -> 4 -> 5 -> 6 -> 7 -> 8 fill the stack; 8's choice
    // opens page 10, a ninth.
    m_flow->Top()->Select(0);
    Step();
    m_flow->Top()->Select(2);
    Step();
    for (int32_t i = 0; i < 6; ++i) {
        m_flow->Top()->Select(i == 0 ? 1 : 0);
        Step();
    }
    ASSERT_EQ(m_flow->OpenIds(), (std::vector<int32_t>{0, 2, 3, 4, 5, 6, 7, 8}));
    m_flow->Top()->Select(0);
    Step();
    EXPECT_TRUE(m_flow->IsClosing());
    EXPECT_EQ(m_flow->created.back(), 10);
    Step();
    EXPECT_TRUE(m_flow->IsDone());
}

TEST_F(MenuPageFlowTest, FailedCreationEndsTheFlow)
{
    m_flow->failCreate = true;
    m_flow->Top()->Select(0);
    Step();
    EXPECT_TRUE(m_flow->IsClosing());
}

TEST_F(MenuPageFlowTest, OuterRowsHandPageZeroChoicesToTheParent)
{
    // The parent refuses choice 0 and ends on Back; rows past the outer ones
    // stay the flow's own.
    const MenuPageRow outer[] = {{-1, 0}, {-3, 0}};
    m_flow->SetOuterRows(outer, 2);
    EXPECT_FALSE(m_flow->IsChoiceAllowed(0, 1));
    m_flow->Top()->Back();
    Step();
    EXPECT_EQ(m_flow->GetWaitState(), CMenuPageFlow::kWaitToHand);
    EXPECT_EQ(m_flow->GetLastPageId(), 0);
    EXPECT_EQ(m_flow->GetLastRow(), 0);
    EXPECT_EQ(m_flow->OpenIds(), std::vector<int32_t>{0});
    EXPECT_TRUE(m_flow->closed.empty());
    EXPECT_FALSE(m_flow->IsClosing());
    // A waiting flow's pages take no input until the host runs again.
    EXPECT_FALSE(m_flow->Top()->IsCurrent());
    m_flow->SetWaitState(CMenuPageFlow::kWaitNone);
    EXPECT_TRUE(m_flow->Top()->IsCurrent());

    m_flow->SetOuterRows(outer, 1);
    m_flow->Top()->Select(0);
    Step();
    EXPECT_EQ(m_flow->OpenIds(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(m_flow->GetWaitState(), CMenuPageFlow::kWaitNone);
}

TEST_F(MenuPageFlowTest, FinishRequestEndsAsACancel)
{
    m_flow->Top()->Select(0);
    Step();
    m_flow->RequestFinish();
    Step();
    EXPECT_TRUE(m_flow->IsDone());
    EXPECT_EQ(m_flow->GetLastRow(), 0);
    EXPECT_EQ(m_flow->GetLastPageId(), 1);
    EXPECT_EQ(m_flow->OpenIds(), std::vector<int32_t>{});
}

}  // namespace
