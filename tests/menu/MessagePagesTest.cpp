/*
 * Runs a page flow holding one question or message page and checks how button presses turn into
 * rows of its table. Start installs the table and runs one update, which creates the page; Press
 * then feeds a single button for one update and reports the sound. The chosen row and the closing
 * state are read after a further update, and one more finishes the flow. Settings on the flow must
 * be made before Start, since they are used when the page is created.
 */
#include "menu/MessagePages.h"

#include "screens/village/ShopTestSupport.h"

#include "foundation/memory/HeapAlloc.h"

namespace {

using menutest::TestPad;

constexpr uint32_t kDecide = 0x10, kCancel = 0x20;
constexpr int32_t kSeDecide = 3, kSeCancel = 4;

// Page 0 is a question or message page under test; page 1 sits beneath as
// the page a refused or ignored answer must leave in place.
class PageFlow : public CMenuPageFlow
{
public:
    CMenuPageBase* CreatePage(int32_t id) override
    {
        if (id != 0)
            return nullptr;
        // A message page takes no initial answer. For a question page the value is copied in here,
        // so changing it on the flow later has no effect on that page.
        if (message)
            return NewInHeap<CMessagePage>(kHeapSystem, this);
        auto* page = NewInHeap<CQuestionPage>(kHeapSystem, this);
        page->initialAnswer = initialAnswer;
        return page;
    }
    bool message = false;
    int32_t initialAnswer = -1;
};

class MessagePagesTest : public shoptest::ShopTest
{
protected:
    void SetUp() override
    {
        shoptest::ShopTest::SetUp();
        LoadMessages(5, {{100, "Yes"}, {101, "No"}, {6020, "Sure?"}});
    }
    void TearDown() override
    {
        // The flow and its pages go first, while the fixture they were created under is still up.
        m_flow.reset();
        shoptest::ShopTest::TearDown();
    }
    // A failed assertion here returns from Start only, and the test that called it carries on.
    void Start(const MenuPageRow* rows, int32_t limit)
    {
        m_rows[0] = rows;
        m_limits[0] = limit;
        ASSERT_TRUE(m_flow->SetTables(m_rows, m_limits, 1));
        m_flow->Update(kDt);
        ASSERT_EQ(m_flow->GetPageCount(), 1);
    }
    // One flow update with the button pressed; the sound played, -1 none.
    int32_t Press(uint32_t button)
    {
        TestPad::Get().pressed[menupad::kWindowLayer] = button;
        // The play count is compared because the last sound id alone cannot show whether the same
        // sound was played again or none at all.
        const int32_t before = GetSePlayCount();
        m_flow->Update(kDt);
        // Releasing the pad keeps the button from reaching the updates that follow.
        TestPad::Get().Release();
        return GetSePlayCount() != before ? GetLastSeId() : -1;
    }
    int32_t PressUp()
    {
        TestPad::Get().repeat[menupad::kWindowLayer] = menupad::kUp;
        m_flow->Update(kDt);
        TestPad::Get().Release();
        return 0;
    }

    // Created with the fixture, so a test can set initialAnswer before calling Start.
    std::unique_ptr<PageFlow> m_flow = std::make_unique<PageFlow>();
    const MenuPageRow* m_rows[1] = {};
    int32_t m_limits[1] = {};
};

TEST_F(MessagePagesTest, AnswersBecomeChoicesOfTheTable)
{
    // Row 0 is for cancel, row 1 for the answer the cursor starts on, and row 2 for the one above
    // it. The value -1 in a row makes the flow close when that row is chosen.
    const MenuPageRow rows[] = {{-1, 0}, {-1, 0}, {-1, 0}};
    struct Case
    {
        bool up;
        uint32_t button;
        int32_t row;
    } cases[] = {{false, kDecide, 1}, {true, kDecide, 2}, {false, kCancel, 0}};
    for (const Case& c : cases) {
        // The flow of the previous case is already closing, so each case needs a new one.
        m_flow = std::make_unique<PageFlow>();
        Start(rows, 3);
        EXPECT_TRUE(g_menuManager->FindLayout(CInfoWindow::kLayoutName) != nullptr);
        if (c.up)
            PressUp();
        EXPECT_EQ(Press(c.button), c.button == kDecide ? kSeDecide : kSeCancel) << c.row;
        m_flow->Update(kDt);
        EXPECT_EQ(m_flow->GetLastRow(), c.row);
        EXPECT_TRUE(m_flow->IsClosing());
    }
    // The deleted page's window is gone.
    m_flow->Update(kDt);
    EXPECT_TRUE(m_flow->IsDone());
    EXPECT_EQ(g_menuManager->FindLayout(CInfoWindow::kLayoutName), nullptr);
}

TEST_F(MessagePagesTest, ARefusedFirstAnswerStaysOpenSilently)
{
    // Only row 2 holds -3, which the flow refuses. Moving up and deciding picks that row, so no
    // sound plays and the window stays open.
    const MenuPageRow rows[] = {{-1, 0}, {-1, 0}, {-3, 0}};
    Start(rows, 3);
    PressUp();
    EXPECT_EQ(Press(kDecide), -1);
    m_flow->Update(kDt);
    EXPECT_FALSE(m_flow->IsClosing());
    EXPECT_TRUE(static_cast<CQuestionPage*>(m_flow->GetPage(0))->GetWindow().IsOpen());
}

TEST_F(MessagePagesTest, AnInitialAnswerPutsTheCursorOnIt)
{
    const MenuPageRow rows[] = {{-1, 0}, {-1, 0}, {-1, 0}};
    // Cursor 0 is the upper answer, so deciding without moving gives row 2, where the default
    // cursor would give row 1.
    m_flow->initialAnswer = 0;
    Start(rows, 3);
    EXPECT_EQ(static_cast<CQuestionPage*>(m_flow->GetPage(0))->GetWindow().cursor, 0);
    Press(kDecide);
    m_flow->Update(kDt);
    EXPECT_EQ(m_flow->GetLastRow(), 2);
}

TEST_F(MessagePagesTest, APageThatIsNotCurrentIgnoresThePad)
{
    const MenuPageRow rows[] = {{-1, 0}, {-1, 0}, {-1, 0}};
    Start(rows, 3);
    // The hold is still in force at the second press, so an update does not use it up, and both
    // buttons are ignored without a sound.
    m_flow->SetInputHold(1);
    EXPECT_EQ(Press(kDecide), -1);
    EXPECT_EQ(Press(kCancel), -1);
    EXPECT_FALSE(m_flow->IsClosing());
    EXPECT_TRUE(static_cast<CQuestionPage*>(m_flow->GetPage(0))->GetWindow().IsOpen());
}

TEST_F(MessagePagesTest, TheMessagePageGoesBackOnDecideAndCancel)
{
    const MenuPageRow rows[] = {{-1, 0}};
    for (uint32_t button : {kDecide, kCancel}) {
        m_flow = std::make_unique<PageFlow>();
        // Set on each new flow before Start, because a fresh flow makes question pages by default.
        m_flow->message = true;
        Start(rows, 1);
        // With no choices to pick from, decide and cancel do the same thing: both play the cancel
        // sound and take row 0.
        EXPECT_EQ(static_cast<CMessagePage*>(m_flow->GetPage(0))->GetWindow().choiceCount, 0u);
        EXPECT_EQ(Press(button), kSeCancel) << button;
        m_flow->Update(kDt);
        EXPECT_EQ(m_flow->GetLastRow(), 0);
        EXPECT_TRUE(m_flow->IsClosing());
    }
}

}  // namespace
