/*
 * Shows queued culture shock notices one after another through a layout of banners and a text
 * menu. Update is a timed state machine: it waits for a notice, plays the banners, shows the
 * message, then the points gained, and looks for another notice before closing. Wait opens the
 * layout and disables the queue; Close undoes both and returns to waiting. The row read by PopNext
 * supplies the text and points of the notice on display.
 */
#include "menu/CultureShockNotice.h"

#include "layout/LayoutDialog.h"
#include "layout/LayoutMenuDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/MenuSound.h"
#include "resource/MessageBank.h"
#include "resource/MessageTags.h"
#include "resource/ParamRowHelpers.h"
#include "menu/CultureShockQueue.h"
#include "village/HoldMask.h"

#include <cstdio>

namespace {

// ReadRow's table numbers start at 0 and are added to this, so table 2 reads parameter table 16.
constexpr int32_t kFirstTable = 14;
constexpr uint32_t kPointsOffset = 0, kMessageOffset = 4, kSpecialOffset = 27;
constexpr int32_t kOpenSound = 23, kSpecialSound = 1516, kTextSound = 11, kPointsSound = 13;

// Program texts: the text of a shock whose message is missing, and the
// points gained ("%d" then the points label).
constexpr char kMissingShockText[] =
    "\x95\x73\x96\xbe\x82\xc8\x83\x4a\x83\x8b\x83\x60\x83\x83\x81\x5b\x83\x56\x83\x87\x83\x62\x83\x4e";
constexpr char kPointsFormat[] = "%d\x83\x7c\x83\x43\x83\x93\x83\x67\x8a\x6c\x93\xbe";

}  // namespace

// A null out only tests whether the row exists. On failure out is left untouched, so a caller must
// not use it then.
bool CCultureShockNotice::ReadRow(int32_t table, int32_t rowId, Row* out)
{
    if (table < 0 || table >= kTableCount || rowId < 0)
        return false;
    const CParamRowView row = LookUpParamRow(kFirstTable + table, static_cast<uint32_t>(rowId));
    if (!row)
        return false;
    if (out != nullptr) {
        out->points = row.S32(kPointsOffset);
        out->messageId = row.S32(kMessageOffset);
        // Any non-zero byte counts as special and is stored as 1.
        out->special = row.U8(kSpecialOffset) != 0 ? 1 : 0;
    }
    return true;
}

void CCultureShockNotice::OnRemove()
{
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayoutName, 1, true);
    // The pointers lead into the layout just closed, so they are dropped with it.
    m_layout = m_banner = m_specialBanner = m_menu = nullptr;
}

void CCultureShockNotice::Update(float dt)
{
    // While any hold bit is set the whole sequence pauses, its timer included.
    if (GetSeHoldMask() != 0)
        return;
    // These two steps do not depend on time, so time spent in them is not added to the timer.
    if (m_step != kStepAdvance && m_step != kStepWait)
        m_timer += dt;
    switch (m_step) {
    case kStepAdvance:
        NextStep();
        break;
    case kStepWait:
        Wait();
        break;
    case kStepBanner:
        // The flag keeps the sound to one play, as this condition would otherwise hold on every
        // later frame of the step.
        if (m_special != 0 && m_soundPlayed == 0 && m_timer > SoundDelay) {
            PlayMenuSe(kSpecialSound);
            m_soundPlayed = 1;
        }
        if (m_timer > AnimTime) {
            PlayOnBanners(CLayoutMenuDialog::kPlayVariant, 0);
            NextStep();
        }
        break;
    case kStepBannerOut:
        if (m_timer > AnimTime) {
            PlayOnBanners(CLayoutMenuDialog::kPlayOpen, -1);
            NextStep();
        }
        break;
    case kStepText:
        if (m_timer > FadeTime) {
            // The banners give way to the menu before the text is set.
            LayoutSetVisible(m_banner, false);
            LayoutSetVisible(m_specialBanner, false);
            LayoutSetVisible(m_menu, true);
            ShowText();
            NextStep();
        }
        break;
    case kStepTextHold:
    case kStepPointsHold:
        if (m_timer > AnimTime)
            NextStep();
        break;
    case kStepPoints:
        if (m_timer > FadeTime) {
            ShowPoints();
            NextStep();
        }
        break;
    case kStepNext:
        if (m_timer > FadeTime) {
            // Further notices reuse the open menu: the banner steps are skipped by going straight
            // to the text hold, with the timer restarted by hand.
            if (PopNext()) {
                ShowText();
                m_step = kStepTextHold;
                m_timer = 0;
            } else {
                Close();
            }
        }
        break;
    default:
        break;
    }
}

bool CCultureShockNotice::PopNext()
{
    CCultureShockQueue* queue = GetCultureShockQueue();
    while (queue != nullptr && queue->GetCount() > 0) {
        // Pop comes before the row check, so a skipped notice is gone from the queue and the loop
        // moves towards its end. m_row changes only when a row is found.
        const CCultureShockQueue::Notice notice = queue->Pop();
        // A notice without a row has no text or points: it is skipped.
        if (ReadRow(notice.table, notice.rowId, &m_row)) {
            m_table = notice.table;
            m_rowId = notice.rowId;
            return true;
        }
    }
    return false;
}

void CCultureShockNotice::Wait()
{
    CCultureShockQueue* queue = GetCultureShockQueue();
    // These checks come before PopNext so that a notice stays queued while it cannot be shown.
    if (queue == nullptr || queue->GetCount() == 0 || m_allowed == 0 || g_menuManager == nullptr)
        return;
    // Reached with a non-empty queue whose notices all lacked rows; nothing has been opened yet,
    // and the step stays at waiting.
    if (!PopNext())
        return;
    g_menuManager->SelectSet("System");
    g_menuManager->OpenLayout(kLayoutName, kLayoutName, 1);
    m_layout = g_menuManager->FindLayout(kLayoutName);
    LayoutSetVisible(m_layout, true);
    m_banner = DialogFindSubDialog(m_layout, "Cultureshock_FE_set");
    m_specialBanner = DialogFindSubDialog(m_layout, "Cultureshock_G");
    m_menu = DialogFindSubDialog(m_layout, "Cultureshock_menu");
    LayoutSetVisible(m_banner, false);
    LayoutSetVisible(m_specialBanner, false);
    // The menu's item in the layout and the dialog inside it are hidden separately, and both must
    // be shown again: Update shows the dialog, ShowText the item.
    LayoutShow(DialogFindItem(m_layout, "Cultureshock_menu"), false);
    LayoutSetVisible(m_menu, false);
    m_timer = 0;
    LayoutSetVisible(m_banner, true);
    if (m_banner != nullptr)
        m_banner->DispatchCommand(CLayoutMenuDialog::kPlayPrimary, -1, 0);
    // Must follow PopNext, which filled m_row. PlayOnBanners relies on this copy to leave the
    // special banner alone for ordinary notices.
    m_special = m_row.special;
    m_soundPlayed = 0;
    if (m_special != 0) {
        LayoutSetVisible(m_specialBanner, true);
        if (m_specialBanner != nullptr)
            m_specialBanner->DispatchCommand(CLayoutMenuDialog::kPlayPrimary, -1, 0);
    }
    // The queue stays disabled until Close enables it again.
    queue->SetEnabled(0);
    PlayMenuSe(kOpenSound);
    NextStep();
}

void CCultureShockNotice::PlayOnBanners(int32_t command, int32_t value)
{
    if (m_banner != nullptr)
        m_banner->DispatchCommand(command, value, 0);
    if (m_special != 0 && m_specialBanner != nullptr)
        m_specialBanner->DispatchCommand(command, value, 0);
}

void CCultureShockNotice::ShowText()
{
    m_text.Assign("");
    const CMessageBank* bank = GetMessageBank();
    const char* message = bank != nullptr ? bank->GetMessage(kMessageSlot, m_row.messageId) : nullptr;
    // A missing bank, a missing message and a failed expansion all end in the fallback text. The
    // text is cleared again so that nothing written by a failed expansion precedes it.
    if (message == nullptr || !ExpandMessageTags(m_text, message, -1)) {
        m_text.Assign("");
        m_text.Append(kMissingShockText);
    }
    // The menu item shows once the text step starts.
    LayoutShow(DialogFindItem(m_layout, "Cultureshock_menu"), true);
    LayoutSetText(DialogFindItem(m_menu, "txt_01"), m_text.Data());
    PlayMenuSe(kTextSound);
}

void CCultureShockNotice::ShowPoints()
{
    char text[64];
    std::snprintf(text, sizeof(text), kPointsFormat, m_row.points);
    m_text.Assign("");
    m_text.Append(text);
    // The same text item is used as in ShowText, so the points replace the message.
    LayoutSetText(DialogFindItem(m_menu, "txt_01"), m_text.Data());
    PlayMenuSe(kPointsSound);
}

void CCultureShockNotice::Close()
{
    // The menu and its item are hidden through m_menu and m_layout, so this must happen before
    // those pointers are cleared.
    LayoutSetVisible(m_menu, false);
    LayoutShow(DialogFindItem(m_layout, "Cultureshock_menu"), false);
    m_layout = m_banner = m_specialBanner = m_menu = nullptr;
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayoutName, 1, true);
    if (CCultureShockQueue* queue = GetCultureShockQueue())
        queue->SetEnabled(1);
    // Waiting again lets a later notice open the layout afresh, banners included.
    m_step = kStepWait;
    m_timer = 0;
}
