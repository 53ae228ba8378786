/*
 * Runs an info window as a page of the menu flow. Each page opens its window on the first Update,
 * not in the constructor, so the message ids can still be set after construction. Input is read
 * only while the page is current, and the destructor closes the window.
 */
#include "menu/MessagePages.h"

#include "menu/MenuListText.h"
#include "resource/MessageTags.h"

namespace {

constexpr int32_t kDialogSlot = 5;

CString256 DialogText(int32_t id)
{
    CString256 text;
    ExpandMessageTags(text, MenuMessage(kDialogSlot, id), -1);
    return text;
}

const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

CQuestionPage::~CQuestionPage() { InfoWindowClose(m_window); }

void CQuestionPage::Update(float dt)
{
    (void)dt;
    if (m_opened == 0) {
        const CString256 question = DialogText(questionId);
        // Only the question goes through tag expansion here; the answers are passed as MenuMessage
        // returns them, with null turned into an empty string.
        InfoWindowOpen(m_window, question.c_str(), OrEmpty(MenuMessage(kDialogSlot, firstAnswerId)),
                       OrEmpty(MenuMessage(kDialogSlot, secondAnswerId)), 1);
        // The sign test comes before the cast, which would turn -1 into a huge index. An index at
        // or past choiceCount leaves the cursor where opening put it.
        if (initialAnswer >= 0 && uint32_t(initialAnswer) < m_window.choiceCount) {
            InfoWindowSetCursor(m_window, initialAnswer);
            InfoWindowPlaceCursor(m_window);
        }
        m_opened = 1;
    }
    if (!IsCurrent())
        return;
    // A refused answer plays nothing and leaves the window open.
    switch (InfoWindowUpdate(m_window)) {
    case CInfoWindow::kCancelled:
        Back();
        break;
    case CInfoWindow::kFirstChoice:
        Select(1);
        break;
    case CInfoWindow::kSecondChoice:
        Select(0);
        break;
    default:
        break;
    }
}

CMessagePage::~CMessagePage() { InfoWindowClose(m_window); }

void CMessagePage::Update(float dt)
{
    (void)dt;
    if (m_opened == 0) {
        const CString256 text = DialogText(textId);
        InfoWindowOpenText(m_window, text.c_str());
        m_opened = 1;
    }
    // IsCurrent is tested first, so a page that is not current does not advance its window. Every
    // state other than kOpen leads back.
    if (IsCurrent() && InfoWindowUpdate(m_window) != CInfoWindow::kOpen)
        Back();
}
