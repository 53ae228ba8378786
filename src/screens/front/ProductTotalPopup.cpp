/*
 * Gathers items from the source that a UI value names, lists them page by page and tells the
 * player when some did not fit. StepOpen has Build fill m_entries, which for some kinds also moves
 * the items, and then draws the first page. StepList turns the pages and goes to StepMessage only
 * when something was left over; StepClose gives back the flag and fires the follow-up for the
 * kind. StepList and StepMessage both call RunTimer first, which can cut either of them short.
 */
#include "screens/front/ProductTotalPopup.h"

#include "field/TalkWorld.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/facilities/FacilityKinds.h"
#include "gamedata/items/ItemStorage.h"
#include "gamedata/records/PartyRecord.h"
#include "gamedata/records/TradeRecord.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutMenuDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/OverlayManager.h"
#include "menu/UiSystem.h"
#include "resource/MessageBank.h"
#include "resource/ParamManager.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t kItemTable = 7;
constexpr int32_t kTitleSlot = 0, kDialogSlot = 5;
constexpr int32_t kLeftOverMessage = 6040, kLeftOverTradeMessage = 6044;
constexpr int32_t kFacilityTypes = 10, kFacilityListSize = 100;
constexpr int32_t kHoldFrames = 2;

CLayoutDialog* ListDialog() { return LayoutFindSubDialog(kProductTotalLayout, "Product_Item_dialog"); }

void SetNumber(CLayoutControl* control, const char* format, int32_t value)
{
    // Room for 15 characters and the terminator; snprintf cuts off anything longer.
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    LayoutSetText(control, text);
}

CVillageData* Village()
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetCurrentVillage() : nullptr;
}

struct KindTexts
{
    int32_t title, help, key;
};

KindTexts TextsOf(int32_t kind)
{
    switch (kind) {
    case 0:
        return {3620, 4220, 4220};
    case 1:
        return {3610, 4210, 4210};
    case 2:
        return {3630, 4230, 4230};
    case 3:
        return {3640, 4240, 4240};
    default: {
        // Remaining kinds are titled by the current facility: type 6 gives title 3651 and help
        // 3651 + 600 = 4251. Without a village the type is -1, which gives 3650 and 4250.
        const CVillageData* village = Village();
        const int32_t type = village != nullptr ? village->GetCurrentFacilityType() : -1;
        const int32_t title = type == 6 ? 3651 : type == 7 ? 3652 : 3650;
        return {title, title + 600, 4220};
    }
    }
}

// As much of each stack as the storage has room for; kind 3 merges lines
// of one name. At(i) gives stack i of count.
template <typename At>
bool TakeStacks(int32_t count, At at, CProductTotalList& entries, bool merge)
{
    // Returns true when at least one stack did not fit whole. The source stacks are not reduced
    // here, so the caller has to dispose of them or they could be taken twice.
    CGameData* data = GetGameData();
    if (data == nullptr)
        return false;
    CItemStorage& storage = data->GetItemStorage();
    bool leftOver = false;
    for (int32_t i = 0; i < count; ++i) {
        const CItemStack* stack = at(i);
        const uint32_t wanted = stack != nullptr ? stack->GetCount() : 0;
        if (wanted == 0)
            continue;
        uint32_t taken = wanted;
        const uint32_t room = storage.CountRoom(stack->GetItem(), kItemPoolBox);
        // Wanting 10 with room for 4 takes 4 and reports a rest. With room for 0 nothing is taken
        // or listed, but the rest is still reported.
        if (room < wanted) {
            leftOver = true;
            taken = room;
        }
        if (taken == 0)
            continue;
        ItemStorageAdd(storage, stack->GetItem(), taken, kItemPoolBox, false);
        const char* name = nullptr;
        // The items are already in storage at this point; one without a parameter row stays there
        // and merely gets no line.
        if (!ProductTotalItemName(stack->GetItem().GetNumber(), &name))
            continue;
        // Lines are matched by the text of the name, not by item number: stacks of 3 and 5 under
        // one name become a single line of 8. A null name never merges.
        bool merged = false;
        for (int32_t e = 0; merge && e < entries.Count(); ++e) {
            const char* other = entries.At(e).name;
            if (other != nullptr && name != nullptr && std::strcmp(other, name) == 0) {
                entries.At(e).count += static_cast<int32_t>(taken);
                merged = true;
                break;
            }
        }
        if (!merged)
            entries.Push(static_cast<int32_t>(taken), name);
    }
    return leftOver;
}

}  // namespace

bool CProductTotalList::Push(int32_t count, const char* name)
{
    // A full list refuses the line and keeps what it has. Build and TakeStacks ignore the result,
    // so items past the capacity are still handled, just not listed.
    if (m_count >= kProductTotalCapacity)
        return false;
    m_entries[m_count++] = {count, name};
    return true;
}

bool ProductTotalItemName(int32_t item, const char** name)
{
    // On false, *name is left untouched. True means the item has a row in the table; the code that
    // uses the name still tests it for null.
    CParamManager* params = GetParamManager();
    if (params == nullptr || item < 0 || !params->GetRowView(kItemTable, static_cast<uint32_t>(item)))
        return false;
    *name = ItemGetNameText(item);
    return true;
}

void ProductTotalFillList(const CListCursor& cursor, const CProductTotalList& entries)
{
    CLayoutDialog* list = ListDialog();
    if (list == nullptr)
        return;
    // Row i shows entry top + i in controls numbered from 1: with a page top of 20, i = 2 puts
    // entry 22 into Item_name_03.
    const int32_t top = cursor.GetPageTop(), shown = cursor.GetItemsOnPage();
    for (int32_t i = 0; i < kProductTotalPageSize; ++i) {
        char name[32], number[32];
        std::snprintf(name, sizeof name, "Item_name_%02d", i + 1);
        std::snprintf(number, sizeof number, "Item_num_%02d", i + 1);
        const int32_t index = top + i;
        if (i < shown && index < entries.Count()) {
            const ProductTotalEntry& entry = entries.At(index);
            LayoutSetText(DialogFindItem(list, name), entry.name != nullptr ? entry.name : " ");
            // The cap is for display alone; the entry keeps its real count.
            const int32_t count = entry.count < kProductTotalShownMax ? entry.count : kProductTotalShownMax;
            // "×" in Shift-JIS.
            SetNumber(DialogFindItem(list, number), "\x81\x7e%d", count);
        } else {
            // Rows past the end are overwritten too, or a short last page would still show lines
            // from the page before it.
            LayoutSetText(DialogFindItem(list, name), GetCommonText5111());
            LayoutSetText(DialogFindItem(list, number), GetCommonText5110());
        }
    }
    // The cursor counts pages from 0, the screen from 1.
    SetNumber(DialogFindItem(list, "num_1"), "%d", cursor.GetPage() + 1);
    SetNumber(DialogFindItem(list, "num_2"), "%d", cursor.GetPageCount());
}

void ProductTotalPlayPageArrow(bool left)
{
    if (CLayoutDialog* arrow = DialogFindSubDialog(ListDialog(), left ? "arrow_L" : "arrow_R"))
        arrow->DispatchCommand(CLayoutMenuDialog::kPlayPrimary, 0, 0);
}

// Keep the order of the steps: NextStep has to lead from StepOpen to the list and from StepMessage
// to StepClose.
const CProductTotalPopup::StepFn CProductTotalPopup::kSteps[4] = {
    &CProductTotalPopup::StepOpen, &CProductTotalPopup::StepList, &CProductTotalPopup::StepMessage,
    &CProductTotalPopup::StepClose};
const CProductTotalPopup::DrawFn CProductTotalPopup::kDraws[1] = {nullptr};

CProductTotalPopup::CProductTotalPopup() : CStepSequence(127, kSteps, kDraws) {}

CProductTotalPopup::~CProductTotalPopup() { InfoWindowClose(m_message); }

bool CProductTotalPopup::Build(int32_t kind)
{
    // Meant to run once per popup: trade results, race prizes and the harvest are taken from their
    // source while they are listed, so a second run would find something else. The result is true
    // when anything was left over.
    m_entries.Clear();
    CGameData* data = GetGameData();
    CVillageData* village = Village();
    bool leftOver = false;
    switch (kind) {
    case kTradeResults: {
        if (village == nullptr)
            break;
        CTradeRecord& trade = village->GetTradeRecord();
        for (int32_t i = 0; i < CTradeRecord::ResultCount(); ++i) {
            const CItemStack* stack = trade.GetResult(i);
            if (stack == nullptr || stack->IsEmpty())
                continue;
            // Copied before CollectResult, so the line's item and count do not depend on what
            // collecting does to the stored stack.
            const CItemStack kept = *stack;
            if (!trade.CollectResult(i)) {
                leftOver = true;
                continue;
            }
            const char* name = nullptr;
            if (ProductTotalItemName(kept.GetItem().GetNumber(), &name))
                m_entries.Push(static_cast<int32_t>(kept.GetCount()), name);
        }
        break;
    }
    case kQuestResults:
        // Nothing to take: what the party picked up in the field counts for
        // the quest's clear conditions and is not returned to the village
        // storage, and nothing else fills a quest-result list. A cleared
        // quest pays its reward items when the party is back in the village
        // (the step sequencer), the carried items went back before this.
        break;
    case kFacilityOutputs:
        // Only a report: the facilities are read through const pointers and nothing is moved.
        // Slots whose item is still -1 after GetTodayEntry are passed over, and the left-over flag
        // comes from HasOverflow alone.
        for (int32_t type = 0; village != nullptr && type < kFacilityTypes; ++type) {
            const CFacilityKind* facility = village->GetFacility(type);
            if (facility == nullptr)
                continue;
            for (int32_t i = 0; i < kFacilityListSize; ++i) {
                int32_t item = -1, count = 0;
                facility->GetTodayEntry(i, &item, &count);
                const char* name = nullptr;
                if (item != -1 && ProductTotalItemName(item, &name))
                    m_entries.Push(count, name);
            }
            if (facility->HasOverflow())
                leftOver = true;
        }
        break;
    case kRacePrizes:
        if (data != nullptr) {
            CPigRacePrizeList& prizes = data->GetPigRacePrizeList();
            leftOver = TakeStacks(
                static_cast<int32_t>(prizes.Count()), [&prizes](int32_t i) { return &prizes[uint32_t(i)]; }, m_entries,
                true);
            // What did not fit is gone once the player has been told.
            prizes.Clear();
        }
        break;
    case kFacilityHarvest: {
        // Takes from the village's current facility only, unlike the outputs above, which go
        // through all ten types.
        CFacilityKind* facility =
            village != nullptr ? village->GetFacility(village->GetCurrentFacilityType()) : nullptr;
        for (int32_t i = 0; facility != nullptr && i < facility->StackCount(); ++i) {
            const CItemStack* stack = facility->GetStack(i);
            if (stack == nullptr || stack->IsEmpty())
                continue;
            if (!facility->MoveStackToStorage(i)) {
                leftOver = true;
                continue;
            }
            const char* name = nullptr;
            if (ProductTotalItemName(stack->GetItem().GetNumber(), &name))
                m_entries.Push(static_cast<int32_t>(stack->GetCount()), name);
        }
        break;
    }
    default:
        break;
    }
    return leftOver;
}

void CProductTotalPopup::StepOpen(float)
{
    if (g_menuManager != nullptr) {
        g_menuManager->SelectSet("System");
        g_menuManager->OpenLayout(kProductTotalLayout, kProductTotalLayout, 0);
    }
    const int32_t kind = UiValueGet(kKindValue);
    // Done before the layout is looked up, so the items are collected even when there is nothing
    // to draw them on.
    m_leftOver = Build(kind) ? 1 : 0;
    m_cursor.Init(m_entries.Count(), kProductTotalPageSize, m_entries.Count(), false, true);
    ProductTotalFillList(m_cursor, m_entries);

    CLayoutDialog* layout = g_menuManager != nullptr ? g_menuManager->FindLayout(kProductTotalLayout) : nullptr;
    if (layout == nullptr) {
        m_step = kStepClose;
        m_rerun = 1;
        return;
    }
    const KindTexts texts = TextsOf(kind);
    LayoutSetMessage(layout->FindItem("titel_txt"), kTitleSlot, texts.title);
    KeyHelpSetHelpText(layout, texts.help);
    KeyHelpSetKeyText(layout, texts.key);
    if (kind == kFacilityOutputs)
        PlayMenuSe17();
    LayoutShow(layout->FindItem("Key_Item_Window"), false);
    // With a single page there is nothing to turn, so the arrows and their key hints are hidden.
    if (m_entries.Count() < kProductTotalPageSize + 1) {
        CLayoutDialog* list = ListDialog();
        if (list == nullptr) {
            m_step = kStepClose;
            m_rerun = 1;
            return;
        }
        for (const char* name : {"arrow_L", "arrow_R", "L_key", "R_key"})
            LayoutShow(list->FindItem(name), false);
    }
    // Zero or less means no time limit: m_timed stays 0, RunTimer does nothing and the time plate
    // is hidden.
    const int32_t limit = UiValueGet(kLimitValue);
    if (limit > 0) {
        m_timed = 1;
        m_limit = static_cast<float>(limit);
    } else {
        LayoutShow(layout->FindItem("time_plate"), false);
    }
    PlayMenuSe1();
    NextStep();
}

bool CProductTotalPopup::RunTimer(float dt)
{
    // A true result means time ran out and m_step is already kStepClose, so the caller must return
    // at once and leave m_step alone.
    if (m_timed == 0)
        return false;
    // The cast drops the fraction: a limit of 5 with 0.4 elapsed shows 4. Slightly past the limit,
    // as in 5 - 5.2, it shows 0.
    SetNumber(DialogFindItem(LayoutFindSubDialog(kProductTotalLayout, "time_plate"), "txt_3"), "%3d",
              static_cast<int32_t>(m_limit - m_elapsed));
    if (m_elapsed < m_limit) {
        m_elapsed += dt;
        return false;
    }
    PlayMenuSeDecide();
    // StepMessage runs the timer too, so the message may be open when time runs out.
    InfoWindowClose(m_message);
    m_step = kStepClose;
    m_rerun = 1;
    return true;
}

void CProductTotalPopup::StepList(float dt)
{
    if (RunTimer(dt))
        return;
    CCursorMoveResult moved;
    m_cursor.Update(moved);
    // A page turn uses up the frame: a decide press in the same frame is not read.
    if (moved.pageFlip != 0) {
        ProductTotalFillList(m_cursor, m_entries);
        ProductTotalPlayPageArrow(moved.pageFlip == 1);
        return;
    }
    if (!menupad::Has(menupad::GetPressed(menupad::kWindowLayer), menupad::kDecide))
        return;
    PlayMenuSeDecide();
    if (m_leftOver != 0) {
        const CMessageBank* bank = GetMessageBank();
        // Kind 0, the trade results, has its own wording; the other kinds share one message.
        const int32_t id = UiValueGet(kKindValue) != 0 ? kLeftOverMessage : kLeftOverTradeMessage;
        const char* text = bank != nullptr ? bank->GetMessage(kDialogSlot, id) : nullptr;
        InfoWindowOpenText(m_message, text != nullptr ? text : "");
        m_step = kStepMessage;
    } else {
        m_step = kStepClose;
    }
}

void CProductTotalPopup::StepMessage(float dt)
{
    if (RunTimer(dt))
        return;
    const int32_t answer = InfoWindowUpdate(m_message);
    // Either answer just dismisses the message; there is no choice to act on.
    if (answer == 1 || answer == 2) {
        InfoWindowClose(m_message);
        PlayMenuSeCancel();
        NextStep();
    }
}

void CProductTotalPopup::CloseLayout()
{
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kProductTotalLayout, 1, true);
    UiFlagSet(kFlag, 0);
    // The limit is cleared along with the flag, so a later popup has no time limit unless a new
    // one is set for it.
    UiValueSet(kLimitValue, 0);
}

void CProductTotalPopup::StepClose(float)
{
    // Must be read before CloseLayout clears the flag. Only a run that finds it set goes on, so
    // the follow-ups below are not repeated if this step runs again.
    const bool first = UiFlagGet(kFlag) != 0;
    CloseLayout();
    if (!first)
        return;
    // CloseLayout leaves this value alone, so the kind can still be read here.
    const int32_t kind = UiValueGet(kKindValue);
    if (kind == kFacilityOutputs && g_overlayManager != nullptr)
        g_overlayManager->HoldFileErrors(kHoldFrames);
    // Results that stayed behind count as filled: when none of them fits, the list has 0 entries
    // but m_leftOver is 1, so kFilledEvent is triggered.
    if (kind == kTradeResults)
        GetTalkWorld().TriggerVillageEvent(m_entries.Count() > 0 || m_leftOver != 0 ? kFilledEvent : kEmptyEvent);
}

// Removal from outside cleans up without the follow-ups; the village event and the hold on file
// errors belong to StepClose.
void CProductTotalPopup::OnRemove() { CloseLayout(); }
