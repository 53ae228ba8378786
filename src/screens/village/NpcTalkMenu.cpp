/*
 * Turns the UI values that describe a talked-to resident into a short choice list, then turns the
 * decided choice into another screen's flag, a request or a direct action. The steps run in order:
 * opening fills m_choices and the cursor and lays out the plates from them, running reads the pad,
 * and closing takes the layout down. While running, an open confirmation or an awaited notice
 * takes over from the list. Dispatch closes the layout and clears the menu's own flag by itself,
 * so a decided choice is already closed when the closing step repeats that work, while a cancel
 * relies on the closing step.
 */
#include "screens/village/NpcTalkMenu.h"

#include "app/flow/SceneRequests.h"
#include "field/TalkChoices.h"
#include "foundation/util/LittleEndian.h"
#include "gamedata/cats/CatRoster.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetHandle.h"
#include "multiplayer/NetMessageChannel.h"
#include "resource/MessageBank.h"
#include "screens/village/BoardMenuRequest.h"
#include "screens/village/HandoverRequests.h"
#include "village/FacilityStates.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t kTitleSlot = 0;
constexpr int32_t kDialogSlot = 5;
constexpr int32_t kScreenHeight = 272;
constexpr uint8_t kNoChoice = 0xFF;

// Codes that AddFiltered may still offer while multiplayer is active; codes 28 and 29 are settled
// before this table is asked.
constexpr int32_t kSharedPlayCodes[] = {0, 1, 2, 3, 4, 6, 7, 8, 10, 16, 19, 35, 37, 38, 39, 50, 58, 59, 60, 61, 62};

bool AllowedInSharedPlay(int32_t code)
{
    for (int32_t allowed : kSharedPlayCodes)
        if (allowed == code)
            return true;
    return false;
}

// May return null, when there is no bank or no such message; Choice keeps that null and
// LayOutPlates shows an empty text for it.
const char* TitleText(int32_t id)
{
    const CMessageBank* bank = GetMessageBank();
    return bank != nullptr ? bank->GetMessage(kTitleSlot, id) : nullptr;
}

// Unlike TitleText this gives "" instead of null, so its result can go straight into
// InfoWindowOpen.
const char* DialogText(int32_t id)
{
    const CMessageBank* bank = GetMessageBank();
    const char* text = bank != nullptr ? bank->GetMessage(kDialogSlot, id) : nullptr;
    return text != nullptr ? text : "";
}

float Height(const float (&rect)[4]) { return rect[3] - rect[1]; }

void OpenScreen(int32_t flag) { UiFlagSet(flag, 1); }

void OpenWithValue(int32_t flag, int32_t valueIndex, int32_t value)
{
    UiFlagSet(flag, 1);
    UiValueSet(valueIndex, value);
}

// Code 38 asks for role 0 and code 39 for role 1, with the partner's slot taken from UI value 36.
// With no pairing yet (-1) or the same partner, the current gift role must already match,
// otherwise only notice 8006 is posted and the pairing stays as it is. A different partner skips
// the role check and replaces the old pairing.
void Gift(int32_t code)
{
    const int32_t role = code == 38 ? 0 : 1;
    const int32_t partner = UiValueGet(36);
    const int32_t current = GetAdhocGiftPartnerSlot();
    if (current == -1 || current == partner) {
        if (GetAdhocGiftRole() != role) {
            if (g_noticeQueue != nullptr)
                g_noticeQueue->PostAndForget(8006, kDialogSlot, 1, 2, 0, 1);
            menupad::DisableLayer(menupad::kWindowLayer);
            return;
        }
        SetAdhocGiftPartnerSlot(partner);
        // The middle argument is 0 only when this partner is already locked; the path for a
        // changed partner passes 1 regardless.
        SetAdhocGiftRequest(1, IsAdhocGiftPartnerLocked() ? 0 : 1, role);
        return;
    }
    // Another partner was paired: its member record loses the pairing
    // (bytes 27 and 30) and it is told so (type 20, -1).
    if (CNetMember* other = NetGetMemberBySlot(current); other != nullptr && other->sync != nullptr) {
        // The two bytes are cleared in a local copy and the whole record goes back through
        // SetMemberRecord, which leaves the other bytes as they were.
        uint8_t record[CNetPlayerSync::kMemberRecordSize];
        std::memcpy(record, other->sync->memberRecord, sizeof record);
        record[27] = 0;
        record[30] = 0;
        other->sync->SetMemberRecord(record);
        if (CNetMemberChannel* channel = NetGetMemberChannel()) {
            uint8_t released[4];
            // The payload is a 32-bit little-endian -1, so four bytes of 0xFF.
            StoreLe32(released, static_cast<uint32_t>(-1));
            channel->Send(other, CNetMemberChannel::kGiftReleaseType, sizeof released, released);
        }
    }
    // Reached also when the old partner's member is gone or has no sync data; then nobody is told
    // and the new pairing simply takes over.
    SetAdhocGiftPartnerSlot(partner);
    SetAdhocGiftRequest(1, 1, role);
}

}  // namespace

const CNpcTalkMenu::StepFn CNpcTalkMenu::kSteps[3] = {&CNpcTalkMenu::StepOpen, &CNpcTalkMenu::StepRun,
                                                      &CNpcTalkMenu::StepClose};
const CNpcTalkMenu::DrawFn CNpcTalkMenu::kDraws[1] = {nullptr};

CNpcTalkMenu::CNpcTalkMenu() : CStepSequence(kPriority, kSteps, kDraws) {}

// Repeats the clean-up of StepClose, so that a sequence removed before reaching that step does not
// leave its layout open or flag 64 set.
void CNpcTalkMenu::OnRemove()
{
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayoutName, 1, true);
    UiFlagSet(kFlag, 0);
}

// Entries beyond kCapacity are dropped silently. Each entry starts enabled, and a missing message
// still takes a row.
void CNpcTalkMenu::Add(int32_t messageId, int32_t code)
{
    if (m_count < kCapacity)
        m_choices[m_count++] = {TitleText(messageId), code, 1};
}

// Decides whether a code is offered in the present play mode. In multiplayer 28 is swapped for 35
// with that code's own label, 29 is dropped and the rest must be in the shared play table. Outside
// it only 57 and 68 depend on a village flag. A label's message id is 12000 plus the code, so code
// 16 reads message 12016.
void CNpcTalkMenu::AddFiltered(int32_t code)
{
    if (IsMultiplayerActive()) {
        if (code == 28)
            Add(12035, 35);
        else if (code != 29 && AllowedInSharedPlay(code))
            Add(12000 + code, code);
        return;
    }
    if (code == 57 && TestVillageMenuBit2(-1) == 0)
        return;
    if (code == 68 && TestVillageFlag975() == 0)
        return;
    Add(12000 + code, code);
}

// UI value 34 picks the source: 0 the cat named by value 35, 1 the single code 34, 2 the codes
// held in values 37 to 40. An unknown source or a missing cat still yields the leave entry, so the
// list is not empty.
void CNpcTalkMenu::BuildList()
{
    m_count = 0;
    switch (UiValueGet(34)) {
    case 0: {
        // A cat's choices are its record's four menu bytes.
        const CCatRoster* roster = CurrentCatRoster();
        const CCatRecord* cat = roster != nullptr ? roster->FindByIdConst(UiValueGet(35)) : nullptr;
        for (int32_t i = 0; cat != nullptr && i < CCatRecord::kBehaviourByteCount; ++i)
            if (cat->GetBehaviourByte(i) != kNoChoice)
                AddFiltered(cat->GetBehaviourByte(i));
        break;
    }
    case 1:
        Add(12034, 34);
        break;
    case 2:
        // Here -1 marks an unused value, whereas a cat's bytes use 0xFF for the same purpose.
        for (int32_t index = 37; index <= 40; ++index)
            if (UiValueGet(index) != -1)
                AddFiltered(UiValueGet(index));
        break;
    default:
        break;
    }
    Add(12100, kLeaveCode);
    // Has to follow the last Add, because the cursor takes its size from the final count.
    m_cursor.Init(m_count, m_count, m_count, false, false);
}

// Fills the plates, stretches the wooden board to fit them and shifts the layout so that the board
// is centred vertically. It needs the list built and the layout open.
void CNpcTalkMenu::LayOutPlates()
{
    const int32_t shown = m_cursor.GetItemsOnPage();
    float plateHeight = 0;
    for (int32_t i = 0; i < kPlateCount; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "NPC_plate_%d", i + 1);
        CLayoutDialog* plate = LayoutFindSubDialog(kLayoutName, name);
        if (plate == nullptr)
            continue;
        LayoutSetVisible(plate, i < shown);
        if (i >= shown)
            continue;
        LayoutSetText(DialogFindItem(plate, "txt"), m_choices[i].text != nullptr ? m_choices[i].text : "");
        float rect[4];
        plate->GetRect(rect);
        // The last visible plate found gives the height used for every row below, so the sizing
        // takes the plates to be equally high.
        plateHeight = Height(rect);
    }
    CLayoutDialog* wood = LayoutFindSubDialog(kLayoutName, "wood");
    CLayoutDialog* layout = g_menuManager != nullptr ? g_menuManager->FindLayout(kLayoutName) : nullptr;
    if (wood == nullptr || layout == nullptr)
        return;
    float piece[4] = {};
    float woodRect[4];
    wood->GetRect(woodRect);
    // Starts at the board's top edge; the heights of the two fixed parts are added to it, and a
    // part that is not found adds nothing.
    float bottom = woodRect[1];
    for (const char* part : {"wood_CC", "wood_CC1"}) {
        if (CLayoutControl* item = DialogFindItem(wood, part)) {
            item->GetRect(piece);
            bottom += Height(piece);
        }
    }
    // Each row takes the plate height plus a gap of 2. With fixed parts of 30 in total, plates of
    // 20 and three choices, the board becomes 30 + 3 * 22 = 96 high.
    woodRect[3] = bottom + (plateHeight + 2) * float(m_count);
    wood->SetRect(woodRect);
    float whole[4];
    layout->GetRect(whole);
    // For that height of 96 the wanted top is (272 - 96) / 2 = 88; a board whose top is at 10
    // therefore moves the layout down by 78.
    const float shift = (float(kScreenHeight) - Height(woodRect)) * 0.5f - woodRect[1];
    layout->MoveTo(whole[0], whole[1] + shift);
}

// Repaints all rows rather than just the new one, which also clears the mark from the row the
// cursor left.
void CNpcTalkMenu::MarkCursor()
{
    for (int32_t i = 0; i < m_count; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "NPC_plate_%d", i + 1);
        CLayoutDialog* plate = LayoutFindSubDialog(kLayoutName, name);
        if (plate == nullptr)
            break;
        const bool on = i == m_cursor.GetIndex();
        LayoutShow(DialogFindItem(plate, "paper_red"), on);
        LayoutSetTextColor(DialogFindItem(plate, "txt"), on ? 1 : 0);
    }
}

// The order matters: the list gives the number of plates, and the layout has to be open before
// LayOutPlates and MarkCursor can look its plates up.
void CNpcTalkMenu::StepOpen(float)
{
    BuildList();
    if (g_menuManager != nullptr) {
        g_menuManager->SelectSet("Village");
        g_menuManager->OpenLayout(kLayoutName, kLayoutName, 0);
    }
    LayOutPlates();
    MarkCursor();
    PlayMenuSe1();
    NextStep();
}

// In multiplayer a member outside slot 0 may go on only when bit 0 of the host's status is set; a
// missing host or missing sync data counts as not set. Everyone else gets the yes/no question
// directly.
void CNpcTalkMenu::AskPigRace()
{
    const CNetMember* self = NetGetSelfMember();
    const CNetMember* host = NetGetHostMember();
    if (IsMultiplayerActive() && self != nullptr && self->slot != 0 &&
        (host == nullptr || host->sync == nullptr || (host->sync->status & 0x1) == 0)) {
        NoticeQueuePost(g_noticeQueue, m_notice, 7030, kDialogSlot, 1, 2, 0, 1);
        // A full queue gives no notice to wait for: stay in the list.
        m_noticeWait = m_notice.IsValid() ? 1 : 0;
        return;
    }
    InfoWindowOpen(m_confirm, DialogText(7411), DialogText(100), DialogText(101), 1);
    PlayMenuSe1();
    m_confirmOpen = 1;
}

// A refusal returns to the list, since the step does not change. Acceptance dispatches the race
// and moves on; any other result leaves the window open for the next call.
void CNpcTalkMenu::UpdateConfirm()
{
    const int32_t answer = InfoWindowUpdate(m_confirm);
    if (answer == CInfoWindow::kCancelled || answer == CInfoWindow::kSecondChoice) {
        InfoWindowClose(m_confirm);
        PlayMenuSeCancel();
        m_confirmOpen = 0;
    } else if (answer == CInfoWindow::kFirstChoice) {
        Dispatch(kPigRaceCode);
        InfoWindowClose(m_confirm);
        PlayMenuSeDecide();
        m_confirmOpen = 0;
        NextStep();
    }
}

// Handles one thing per call: the confirmation first, then the awaited notice, then the list. The
// list's input is not read while either of the first two is active.
void CNpcTalkMenu::StepRun(float)
{
    if (m_confirmOpen != 0) {
        UpdateConfirm();
        return;
    }
    if (m_noticeWait != 0) {
        // Both conditions are needed to let go of the notice. The return below also runs on the
        // call that releases it, so the list takes input again from the next call.
        if (m_notice.IsAnswered() == 1 && m_notice.GetResult() == 0) {
            m_notice.Release();
            m_noticeWait = 0;
        }
        return;
    }
    CCursorMoveResult moved;
    m_cursor.Update(moved);
    // A call that moved the cursor ignores the buttons, so a decision applies to a row that was
    // already marked.
    if (moved.moved) {
        MarkCursor();
        return;
    }
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    if (menupad::Has(pressed, menupad::kDecide)) {
        const int32_t index = m_cursor.GetIndex();
        if (!m_cursor.IsOnItem() || index < 0 || index >= m_count || m_choices[index].enabled == 0) {
            PlayMenuSe7();
            return;
        }
        // The race is the one code that is confirmed first; the step stays here until
        // UpdateConfirm gets an answer.
        if (m_choices[index].code == kPigRaceCode) {
            AskPigRace();
            return;
        }
        Dispatch(m_choices[index].code);
        NextStep();
        return;
    }
    // Cancel runs no Dispatch, so StepClose does the closing.
    if (menupad::Has(pressed, menupad::kCancel)) {
        PlayMenuSe2();
        NextStep();
    }
}

// After a decided choice this repeats what Dispatch did; after a cancel it is the step that closes
// the menu.
void CNpcTalkMenu::StepClose(float)
{
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayoutName, 1, true);
    UiFlagSet(kFlag, 0);
    NextStep();
}

// Static and free of member state, so it does not advance the step; the callers in StepRun and
// UpdateConfirm do that. The cases break rather than return because the shared tail must run for
// each of them, unknown codes included.
void CNpcTalkMenu::Dispatch(int32_t code)
{
    // Codes 0-4 and 58-62 pick the production kind, 41-45 and 63-67 the total.
    constexpr int32_t kProductionKind[] = {0, 4, 1, 3, 2};
    // The same order as kProductionKind with 5 added: code 59 gives index 1 and so kind 9, while
    // code 1 gives kind 4.
    constexpr int32_t kUpperKind[] = {5, 9, 6, 8, 7};
    switch (code) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
        OpenWithValue(73, 56, kProductionKind[code]);
        break;
    case 58:
    case 59:
    case 60:
    case 61:
    case 62:
        OpenWithValue(73, 56, kUpperKind[code - 58]);
        break;
    case 41:
    case 42:
    case 43:
    case 44:
    case 45:
        OpenWithValue(74, 56, kProductionKind[code - 41]);
        break;
    case 63:
    case 64:
    case 65:
    case 66:
    case 67:
        OpenWithValue(74, 56, kUpperKind[code - 63]);
        break;
    case 5:
        CallEveryoneAction();
        break;
    case 6:
    case 7:
    case 8:
        OpenWithValue(61, 76, code - 6);
        break;
    case 9:
        UiValueSet(57, 2);
        OpenScreen(54);
        break;
    case 10:
        OpenScreen(57);
        break;
    case 11:
        OpenScreen(55);
        break;
    case 12:
        OpenScreen(56);
        break;
    case 13:
        OpenScreen(58);
        break;
    case 14:
        OpenScreen(60);
        break;
    case 15:
    case 36:
    case 37:
    case 54:
        // Maps 15, 36, 37 and 54 to 0, 1, 2 and 3. Value 51 set to 0 separates this group from the
        // next, which opens the same screen with the same four numbers but sets it to 1.
        OpenWithValue(46, 53, code == 15 ? 0 : code == 36 ? 1 : code == 37 ? 2 : 3);
        UiValueSet(51, 0);
        break;
    case 48:
    case 49:
    case 50:
    case 55:
        // 48, 49 and 50 follow on from each other and give 0 to 2; 55 lies apart and has to be
        // mapped to 3 by hand.
        OpenWithValue(46, 53, code == 55 ? 3 : code - 48);
        UiValueSet(51, 1);
        break;
    case 16:
    case 47:
    case 53:
        OpenWithValue(48, 67, 0);
        PlayMenuSeDecide();
        break;
    case 17:
        OpenScreen(50);
        break;
    case 18:
        OpenWithValue(16, 19, 0);
        break;
    case 19:
        RaceAction();
        break;
    case 22:
        OpenScreen(71);
        break;
    case 23:
        OpenScreen(92);
        break;
    case 24:
        CreateCostumeHandoverRequest();
        break;
    case 25:
        CreateGalleryHandoverRequest();
        break;
    case 26:
        CreateOrnamentSetupRequest();
        break;
    case 27:
        TalkUpgradeA();
        break;
    case 40:
        TalkUpgradeB();
        break;
    case 28:
        SetAdhocLobbyRequest(1, 0);
        PlayMenuSeDecide();
        break;
    case 29:
        SetAdhocLobbyRequest(1, 1);
        PlayMenuSeDecide();
        break;
    case 30:
        g_mapAreaSaveRequest = 1;
        break;
    case 32:
        OpenScreen(53);
        break;
    case 33:
        // Codes 33 and 46 share screen 72 and differ only in value 75.
        UiValueSet(75, 1);
        OpenScreen(72);
        break;
    case 46:
        UiValueSet(75, 0);
        OpenScreen(72);
        break;
    case 34:
        CreateBoardMenuRequest();
        PlayMenuSeDecide();
        break;
    case 35:
        SetAdhocLeaveRequest(1);
        break;
    case 38:
    case 39:
        // Even when Gift only posts its notice, the talk menu closes below.
        Gift(code);
        break;
    case 51:
        OpenWithValue(52, 72, 0);
        break;
    case 52:
        OpenScreen(59);
        break;
    case 56:
        OpenWithValue(68, 73, 100000);
        break;
    case 57:
        OpenScreen(69);
        break;
    case 68:
        OpenScreen(70);
        break;
    case kLeaveCode:
        PlayMenuSeCancel();
        break;
    default:
        break;
    }
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayoutName, 1, true);
    UiFlagSet(kFlag, 0);
}
