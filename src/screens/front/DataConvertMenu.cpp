/*
 * Walks the player from a hunter slot to one of its cats and copies that cat into the player's own
 * records. Each step function handles one screen and moves on by setting m_step; cancelling goes
 * back one screen, or ends the menu from the first. Questions and notices span several steps: one
 * call opens them, and later calls poll for the answer before reading the pad. m_chosenSlot,
 * m_chosenCat and m_destination collect the choices until Import reads them. The cat list and the
 * destination choice share one layout, so it is closed before it changes roles.
 */
#include "screens/front/DataConvertMenu.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapIds.h"
#include "gamedata/GameData.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "save/ImportedCat.h"
#include "save/ImportedCatTable.h"
#include "save/SaveImportSession.h"

#include <cstdio>
#include <initializer_list>
#include <cstring>

namespace {

constexpr const char* kSet = "System";
constexpr const char* kPlates[3] = {"Data_convplate_01", "Data_convplate_1", "Data_convplate_2"};
constexpr int32_t kCommonSlot = 0;
constexpr int32_t kDialogSlot = 5;
constexpr int32_t kCoatSlot = 111;
constexpr int32_t kSexTexts[2] = {6302, 6303};
constexpr int32_t kAskImport = 6027;
constexpr int32_t kAskOverwriteFirst = 6028;
constexpr int32_t kAskReplaceSame = 6057;
constexpr int32_t kAskReplaceChosen = 6058;
constexpr int32_t kNoCatInSlot = 6015;
constexpr int32_t kNoCatChosen = 6024;
constexpr int32_t kSlotHelp = 2600;
constexpr int32_t kCatHelp = 2610;
constexpr int32_t kDestinationHelp = 2620;
// The second product's two own records (of the player's five).
constexpr int32_t kSecondRecords[2] = {2, 3};

const char* Message(int32_t slot, int32_t id)
{
    return g_menuManager != nullptr ? g_menuManager->GetMessageText(slot, id) : nullptr;
}

// An empty text still clears the shown one.
void SetText(CLayoutControl* control, const char* text)
{
    // Null is treated like an empty text, so callers can pass on a failed Message lookup or a
    // missing record as it is.
    LayoutSetText(control, text != nullptr && text[0] != 0 ? text : " ");
}

CLayoutDialog* Layout(const char* name) { return g_menuManager != nullptr ? g_menuManager->FindLayout(name) : nullptr; }

void HelpTexts(const char* layout, int32_t id)
{
    CLayoutDialog* dialog = Layout(layout);
    KeyHelpSetHelpText(dialog, id);
    KeyHelpSetKeyText(dialog, id);
}

// Looked up by name on each call instead of being stored, since the layout is closed and reopened
// while the menu runs.
CLayoutDialog* CatListDialog() { return LayoutFindSubDialog(CDataConvertMenu::kCatLayout, "sabri_Kemi_select"); }

CImportedCatTable* ImportedCats()
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetImportedCatTable() : nullptr;
}

CImportedCat* OwnRecord(int32_t index)
{
    CImportedCatTable* table = ImportedCats();
    return table != nullptr ? table->Get(GameDataPlayerIndex(), index) : nullptr;
}

}  // namespace

// The order must follow StepIndex. StepFinish leaves m_step at 5, one past the last entry.
const CDataConvertMenu::StepFn CDataConvertMenu::kSteps[5] = {
    &CDataConvertMenu::StepSlotList,    &CDataConvertMenu::StepSlotSelect, &CDataConvertMenu::StepCatSelect,
    &CDataConvertMenu::StepDestination, &CDataConvertMenu::StepFinish,
};
const CDataConvertMenu::DrawFn CDataConvertMenu::kDraws[1] = {&CDataConvertMenu::DrawNothing};

// The result is set to -1 before any step runs, so a value left by an earlier run is not taken for
// this one's.
CDataConvertMenu::CDataConvertMenu() : CStepSequence(kPriority, kSteps, kDraws) { UiValueSet(kResultValue, -1); }

// Covers a menu that is deleted while a question is still open.
CDataConvertMenu::~CDataConvertMenu()
{
    if (m_window.IsOpen())
        InfoWindowClose(m_window);
}

// Import and the cancel on the slot list leave their layouts open; they are closed here.
void CDataConvertMenu::OnRemove()
{
    if (g_menuManager != nullptr) {
        g_menuManager->CloseLayout(kSlotLayout, 1, true);
        g_menuManager->CloseLayout(kCatLayout, 1, true);
    }
}

void CDataConvertMenu::StepSlotList(float)
{
    if (g_menuManager != nullptr && Layout(kSlotLayout) == nullptr) {
        g_menuManager->SelectSet(kSet);
        g_menuManager->OpenLayout(kSlotLayout, kSlotLayout, 0);
    }
    // The text converter's tables stay installed from boot, so the slot
    // names need no table of their own here.
    FillSlotList();
    m_step = kStepSlotSelect;
}

void CDataConvertMenu::FillSlotList()
{
    const CSaveImportSession* session = GetSaveImportSession();
    for (int32_t slot = 0; slot < 3; ++slot) {
        CLayoutDialog* plate = LayoutFindSubDialog(kSlotLayout, kPlates[slot]);
        m_focus[slot] = DialogFindItem(plate, "focus");
        m_number[slot] = DialogFindItem(plate, "num_txt");
        // The controls are stored and the focus hidden before the hunter is read, so HighlightSlot
        // can also mark a slot that has no hunter.
        LayoutShow(m_focus[slot], false);
        CSaveImportSession::HunterInfo hunter;
        if (session == nullptr || !session->GetHunterInfo(hunter, slot))
            continue;
        char text[32];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(slot + 1));
        LayoutSetText(m_number[slot], text);
        LayoutSetTextColor(m_number[slot], 0);
        // A hunter without a name gets the common placeholder for both name and sex, but play time
        // and cat count are still shown.
        const bool named = hunter.name[0] != 0;
        SetText(DialogFindItem(plate, "name"), named ? hunter.name : GetCommonText5111());
        SetText(DialogFindItem(plate, "sextype"),
                named ? Message(kCommonSlot, kSexTexts[hunter.sex == 0 ? 0 : 1]) : GetCommonText5111());
        const int32_t seconds = hunter.playSeconds > 0 ? hunter.playSeconds : 0;
        // For 7384 s this gives 123 minutes, shown as 2 hours and 03 minutes. Seconds are dropped
        // and hours are not padded.
        const int32_t minutes = seconds / 60;
        // A full-width colon (Shift-JIS) between hours and minutes.
        std::snprintf(text, sizeof text, "%d\x81\x46%02d", static_cast<int>(minutes / 60),
                      static_cast<int>(minutes % 60));
        SetText(DialogFindItem(plate, "palytime"), text);
        std::snprintf(text, sizeof text, "%d", static_cast<int>(session->GetCatCount(slot)));
        SetText(DialogFindItem(plate, "money_num"), text);
    }
    HelpTexts(kSlotLayout, kSlotHelp);
    HighlightSlot();
}

// Clears all three plates and then marks the cursor's one, so it need not know where the cursor
// was before.
void CDataConvertMenu::HighlightSlot()
{
    for (int32_t slot = 0; slot < 3; ++slot) {
        LayoutShow(m_focus[slot], false);
        LayoutSetTextColor(m_number[slot], 0);
    }
    LayoutShow(m_focus[m_slotCursor], true);
    LayoutSetTextColor(m_number[m_slotCursor], 1);
}

// Also returns true on the call that releases the notice. The press that answered it is therefore
// not read as input for the list behind it.
bool CDataConvertMenu::WaitNotice()
{
    if (!m_notice.IsValid())
        return false;
    if (m_notice.IsAnswered() == 1 && m_notice.GetResult() == 0)
        m_notice.Release();
    return true;
}

void CDataConvertMenu::StepSlotSelect(float)
{
    if (WaitNotice())
        return;
    const uint32_t repeat = menupad::GetRepeat(menupad::kWindowLayer);
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    if ((repeat & (menupad::kUp | menupad::kDown)) != 0) {
        // Adding 2 modulo 3 steps back without going negative: up from 0 gives 2, down from 2
        // gives 0. Up wins if both are held.
        m_slotCursor = (m_slotCursor + ((repeat & menupad::kUp) != 0 ? 2 : 1)) % 3;
        PlayMenuSeCursor();
        HighlightSlot();
        return;
    }
    if ((pressed & menupad::kDecide) != 0) {
        const CSaveImportSession* session = GetSaveImportSession();
        // A slot without cats is refused here, so the cat list is not opened for it. The step
        // stays the same, and WaitNotice holds it until the notice is answered.
        if (session == nullptr || session->GetCatCount(m_slotCursor) < 1) {
            NoticeQueuePost(g_noticeQueue, m_notice, kNoCatInSlot, kDialogSlot, 1, 2, 0, 1);
            return;
        }
        OpenCatList();
        PlayMenuSeDecide();
        m_step = kStepCatSelect;
        return;
    }
    if ((pressed & menupad::kCancel) != 0) {
        PlayMenuSeCancel();
        // Backing out is reported as 1 here; on the later screens cancel only goes back and leaves
        // the value at -1.
        UiValueSet(kResultValue, 1);
        m_step = kStepFinish;
    }
}

// Also called when the destination choice is cancelled. The slot cursor has not moved since, so
// the same hunter's cats come up again.
void CDataConvertMenu::OpenCatList()
{
    m_chosenSlot = m_slotCursor;
    if (g_menuManager != nullptr) {
        g_menuManager->SelectSet(kSet);
        g_menuManager->OpenLayout(kCatLayout, kCatLayout, 0);
    }
    if (CMenuImportCatList* list = GetCatList()) {
        // The source slot is set before OnOpen, so the list already knows whose cats to show when
        // it opens.
        list->SetSourceSlot(m_chosenSlot);
        list->OnOpen();
    }
    HelpTexts(kCatLayout, kCatHelp);
}

void CDataConvertMenu::CloseCatLayout()
{
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kCatLayout, 1, true);
}

// Only opens the question; the calling step polls the window on later calls. m_questionId keeps
// its value after closing, which is why GetQuestion checks that the window is open.
void CDataConvertMenu::Ask(int32_t questionId)
{
    m_questionId = questionId;
    InfoWindowOpen(m_window, Message(kDialogSlot, questionId), Message(kDialogSlot, 100), Message(kDialogSlot, 101), 1);
    PlayMenuSe1();
}

void CDataConvertMenu::Import()
{
    CSaveImportSession* session = GetSaveImportSession();
    if (session != nullptr) {
        // The first kind takes no destination. For the second, destination 0 or 1 is passed as 2
        // or 3.
        if (session->m_kind == CSaveImportSession::kKindFirst)
            ImportCatFromFirstSibling(ImportedCats(), m_chosenSlot, m_chosenCat);
        else if (session->m_kind == CSaveImportSession::kKindSecond)
            ImportCatFromSecondSibling(ImportedCats(), m_chosenSlot, m_chosenCat, m_destination + 2);
        // Marks the session as used, so neither branch above would match it a second time.
        session->m_kind = CSaveImportSession::kKindNone;
    }
    UiValueSet(kResultValue, 0);
    m_step = kStepFinish;
}

// The order of checks matters: notice, open question, confirmed import, then the pad. While one of
// the first two is pending, the list gets no input.
void CDataConvertMenu::StepCatSelect(float)
{
    if (WaitNotice())
        return;
    if (m_window.IsOpen()) {
        const int32_t answer = InfoWindowUpdate(m_window);
        if (answer == CInfoWindow::kFirstChoice) {
            m_confirmed = 1;
            PlayMenuSeDecide();
        } else if (answer == CInfoWindow::kSecondChoice || answer == CInfoWindow::kCancelled) {
            // Refusing drops the chosen cat but stays on the list, so another can be picked.
            m_chosenCat = -1;
            PlayMenuSeCancel();
        } else {
            return;
        }
        InfoWindowClose(m_window);
        // The press that answered does not decide on the list again.
        if (m_confirmed == 0)
            return;
    }
    // A yes falls through to here in the same call. m_chosenCat is cleared only after Import,
    // which still reads it.
    if (m_confirmed != 0) {
        Import();
        m_chosenCat = -1;
        m_confirmed = 0;
        return;
    }
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    if ((pressed & menupad::kDecide) != 0) {
        PlayMenuSeDecide();
        const CMenuImportCatList* list = GetCatList();
        // A missing list counts as nothing chosen and ends in the same notice.
        const int32_t chosen = list != nullptr ? list->GetSelectedCatIndex() : -1;
        if (chosen < 0) {
            m_chosenCat = -1;
            NoticeQueuePost(g_noticeQueue, m_notice, kNoCatChosen, kDialogSlot, 1, 2, 0, 1);
            return;
        }
        m_chosenCat = chosen;
        const CSaveImportSession* session = GetSaveImportSession();
        if (session == nullptr)
            return;
        // The first kind has a single place, record 0, so the only question is whether something
        // there would be overwritten.
        if (session->m_kind == CSaveImportSession::kKindFirst) {
            const CImportedCat* first = OwnRecord(0);
            Ask(first != nullptr && first->IsValid() ? kAskOverwriteFirst : kAskImport);
            return;
        }
        CSaveImportSession::CatInfo info;
        CImportedCat* own[2] = {OwnRecord(kSecondRecords[0]), OwnRecord(kSecondRecords[1])};
        if (!session->GetCatInfo(info, m_chosenSlot, m_chosenCat) || own[0] == nullptr || own[1] == nullptr)
            return;
        // A valid record with the same name and coat counts as the same cat and is offered for
        // replacement. This comes before the search for a free place, so the cat is not stored
        // twice even when the other record is empty.
        for (int32_t i = 0; i < 2; ++i) {
            if (own[i]->IsValid() && std::strcmp(own[i]->GetName(), info.name) == 0 &&
                own[i]->GetCoatId() == info.coatId) {
                m_destination = i;
                Ask(kAskReplaceSame);
                return;
            }
        }
        // With both records taken, the player has to pick one. m_chosenSlot and m_chosenCat stay
        // set for the import that follows there.
        if (own[0]->IsValid() && own[1]->IsValid()) {
            CloseCatLayout();
            OpenDestinationChoice();
            m_step = kStepDestination;
            return;
        }
        // Takes the first free record: 0 if it is empty, even when both are, otherwise 1.
        m_destination = own[0]->IsValid() ? 1 : 0;
        Ask(kAskImport);
        return;
    }
    if ((pressed & menupad::kCancel) != 0) {
        CloseCatLayout();
        PlayMenuSeCancel();
        m_chosenSlot = -1;
        // Goes straight to the selection and not to StepSlotList, because the slot layout is still
        // open and filled.
        m_step = kStepSlotSelect;
        return;
    }
    // Reached only without decide or cancel, so the list does not see the presses this menu has
    // handled.
    LayoutDialogFeedPad(GetCatList());
}

// Turns the cat layout into a choice between the player's two records. The list's OnOpen is not
// called; paging and counter items are hidden and the plates are filled by hand.
void CDataConvertMenu::OpenDestinationChoice()
{
    if (g_menuManager != nullptr) {
        g_menuManager->SelectSet(kSet);
        g_menuManager->OpenLayout(kCatLayout, kCatLayout, 0);
    }
    CLayoutDialog* list = CatListDialog();
    for (const char* name : {"txt_3", "L_key", "R_key", "arrow_L", "arrow_R", "object2", "/", "num1", "num2"})
        LayoutShow(DialogFindItem(list, name), false);
    for (int32_t plate = 0; plate < CMenuImportCatList::kPerPage; ++plate) {
        char name[32];
        std::snprintf(name, sizeof name, "Sabri_Kemi_plate_%d", static_cast<int>(plate + 1));
        CLayoutDialog* dialog = DialogFindSubDialog(list, name);
        // Only the first two plates are needed. For the rest, both the sub-dialog and the item of
        // the same name in the list are hidden.
        if (plate >= 2) {
            LayoutSetVisible(dialog, false);
            LayoutShow(DialogFindItem(list, name), false);
            continue;
        }
        const CImportedCat* own = OwnRecord(kSecondRecords[plate]);
        SetText(DialogFindItem(dialog, "name"), own != nullptr ? own->GetName() : nullptr);
        // The coat id serves directly as the message id within the coat slot.
        SetText(DialogFindItem(dialog, "HairType"), own != nullptr ? Message(kCoatSlot, own->GetCoatId()) : nullptr);
    }
    m_destination = 0;
    HighlightDestination();
    HelpTexts(kCatLayout, kDestinationHelp);
}

void CDataConvertMenu::HighlightDestination()
{
    CLayoutDialog* list = CatListDialog();
    for (int32_t plate = 0; plate < 2; ++plate) {
        char name[32];
        std::snprintf(name, sizeof name, "Sabri_Kemi_plate_%d", static_cast<int>(plate + 1));
        CLayoutDialog* dialog = DialogFindSubDialog(list, name);
        const bool on = plate == m_destination;
        LayoutShow(DialogFindItem(dialog, "forcus"), on);
        LayoutSetTextColor(DialogFindItem(dialog, "name"), on ? 1 : 0);
        LayoutSetTextColor(DialogFindItem(dialog, "HairType"), on ? 1 : 0);
        LayoutShow(DialogFindItem(dialog, "Level"), false);
    }
}

// Unlike the cat list, a yes imports at once without m_confirmed. A no keeps the cursor, so the
// other record can be tried. Either way the call ends before the pad is read.
void CDataConvertMenu::StepDestination(float)
{
    if (m_window.IsOpen()) {
        const int32_t answer = InfoWindowUpdate(m_window);
        if (answer == CInfoWindow::kFirstChoice) {
            InfoWindowClose(m_window);
            PlayMenuSeDecide();
            Import();
        } else if (answer == CInfoWindow::kSecondChoice || answer == CInfoWindow::kCancelled) {
            PlayMenuSeCancel();
            InfoWindowClose(m_window);
        }
        return;
    }
    const uint32_t repeat = menupad::GetRepeat(menupad::kWindowLayer);
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    if ((repeat & (menupad::kUp | menupad::kDown)) != 0) {
        // With two places, up and down both simply swap 0 and 1.
        m_destination = 1 - m_destination;
        HighlightDestination();
        PlayMenuSeCursor();
        return;
    }
    if ((pressed & menupad::kDecide) != 0) {
        Ask(kAskReplaceChosen);
        PlayMenuSeDecide();
        return;
    }
    if ((pressed & menupad::kCancel) != 0) {
        // The close has to come first, because OpenCatList opens the same layout name again as the
        // cat list.
        CloseCatLayout();
        PlayMenuSeCancel();
        OpenCatList();
        m_step = kStepCatSelect;
    }
}

// The cast gives null when the layout is closed or the dialog is of another type, so callers have
// to check.
CMenuImportCatList* CDataConvertMenu::GetCatList() { return dynamic_cast<CMenuImportCatList*>(CatListDialog()); }

CSequence* MakeDataConvertMenu() { return NewInHeap<CDataConvertMenu>(kHeapGameResource); }
