/*
 * Opens the download layout, finds the list widget inside it and leaves the real work to that
 * widget. StepOpen runs first and wires the widget to its panels; StepRun then updates the list,
 * feeds it the pad and keeps the name of the picture to show. DrawPicture reads that name to
 * switch the "BG" item. The layout and list pointers are lookups into a layout the menu manager
 * opened, so OnRemove clears them when it closes that layout.
 */
#include "screens/front/DownloadContentsMenu.h"

#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuDownloadList.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/NoticeQueue.h"
#include "menu/UiSystem.h"

const CDownloadContentsMenu::StepFn CDownloadContentsMenu::kSteps[2] = {&CDownloadContentsMenu::StepOpen,
                                                                        &CDownloadContentsMenu::StepRun};
const CDownloadContentsMenu::DrawFn CDownloadContentsMenu::kDraws[1] = {&CDownloadContentsMenu::DrawPicture};

CDownloadContentsMenu::CDownloadContentsMenu() : CStepSequence(127, kSteps, kDraws) {}

void CDownloadContentsMenu::OnRemove()
{
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayoutName, 1, true);
    m_layout = nullptr;
    m_list = nullptr;
}

void CDownloadContentsMenu::StepOpen(float)
{
    if (g_menuManager != nullptr) {
        g_menuManager->SelectSet("Title");
        // The layout engine builds the download list, not the gallery grid.
        UiValueSet(kWidgetValue, 1);
        g_menuManager->OpenLayout(kLayoutName, kLayoutName, 0);
        m_layout = g_menuManager->FindLayout(kLayoutName);
    }
    LayoutSetVisible(m_layout, true);
    // The gallery opens the same layout name, so the cast checks which widget was built. If it
    // gives null, StepRun does nothing but watch the flag.
    m_list = dynamic_cast<CMenuDownloadList*>(DialogFindSubDialog(m_layout, "Download_contents_menu_L"));
    if (m_list != nullptr) {
        m_list->SetDescriptionDialog(DialogFindSubDialog(m_layout, "Download_contents_menu_R_down"));
        m_list->SetPageElement(DialogFindItem(m_layout, "Download_contents_menu_Rup"));
        m_list->SetKeyHelpDialog(m_layout);
    }
    LayoutShow(DialogFindItem(m_layout, "Loading_Thumbnail"), false);
    LayoutShow(DialogFindItem(m_layout, "BG"), false);
    NextStep();
}

void CDownloadContentsMenu::StepRun(float dt)
{
    // Tested before the list, so a cleared flag ends the run even when no widget was found.
    if (UiFlagGet(kFlag) == 0) {
        m_step = -1;
        return;
    }
    if (m_list == nullptr)
        return;
    // A nonzero result skips both the pad and the thumbnail for this frame.
    if (m_list->UpdateList(dt) != 0)
        return;
    if (menupad::Has(menupad::GetPressed(menupad::kWindowLayer), menupad::kCancel)) {
        // Cancel is dropped while notices are busy, and it does not reach the list as ordinary pad
        // input either.
        if (NoticeQueueIsBusy(g_noticeQueue) == 0)
            m_list->Back();
    } else {
        LayoutDialogFeedPad(m_list);
    }
    const char* picture = m_list->UpdateThumbnail(m_layout);
    // A null name is stored as empty text, which DrawPicture takes as no picture.
    m_picture.Assign(picture != nullptr ? picture : "");
}

void CDownloadContentsMenu::DrawPicture()
{
    if (m_list == nullptr)
        return;
    LayoutShow(DialogFindItem(m_layout, "BG"), m_list->IsItemMode() && !m_picture.IsEmpty());
}
