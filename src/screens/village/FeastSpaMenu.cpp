/*
 * Runs the feast spa screen, which has no list: one price, two panels of guest names and a
 * decision. The steps write m_step to pass control from opening to the main step, then to a
 * question or a too-early notice, and on to closing. Opening hours and money are tested when the
 * player decides and once more when the question is answered, and only a successful payment
 * records the request and asks for the day's end.
 */
#include "screens/village/FeastSpaMenu.h"

#include "screens/village/FeastSteps.h"

#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/items/ItemStorage.h"
#include "gamedata/records/FeastSpaRecord.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "resource/MessageBank.h"
#include "resource/ParamManager.h"
#include "village/VillageClock.h"

#include <cstdio>

namespace {

constexpr int32_t kTitleSlot = 0, kDialogSlot = 5;
constexpr int32_t kHelp = 4140, kTitle = 8241, kQuestion = 6052, kTooEarly = 6053, kYes = 100, kNo = 101;
constexpr int32_t kDayEndBooked = 1;

CLayoutDialog* Panel(const char* name) { return LayoutFindSubDialog(CFeastSpaMenu::kLayoutName, name); }

}  // namespace

// Kept in the order of the Step enum, since the steps write those values to m_step.
const CFeastSpaMenu::StepFn CFeastSpaMenu::kSteps[5] = {&CFeastSpaMenu::StepOpen, &CFeastSpaMenu::StepMain,
                                                        &CFeastSpaMenu::StepConfirm, &CFeastSpaMenu::StepNotice,
                                                        &CFeastSpaMenu::StepClose};
const CFeastSpaMenu::DrawFn CFeastSpaMenu::kDraws[1] = {nullptr};

CFeastSpaMenu::CFeastSpaMenu() : CStepSequence(kPriority, kSteps, kDraws) {}

// Repeats StepClose's cleanup for a removal that comes before the closing step.
void CFeastSpaMenu::OnRemove() { Close(); }

int32_t CFeastSpaMenu::GetPrice()
{
    const CParamManager* params = GetParamManager();
    // The row count is tested first because row 0 is fetched by index below.
    if (params == nullptr || params->GetRowCount(kTableKey) == 0)
        return 0;
    const CParamRowView row = params->GetRowViewByIndex(kTableKey, 0);
    return row ? row.U16(2) : 0;
}

bool CFeastSpaMenu::IsOpen()
{
    const CGameData* data = GetGameData();
    const CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    if (g_villageClock == nullptr || village == nullptr)
        return true;
    // The first half of the day is closed, and the exact halfway moment already counts as open.
    return village->GetProgress().GetDayTime() >= GetHalfDayMs();
}

// Runs once, at opening; FillNames works from the stored result.
void CFeastSpaMenu::BuildNames()
{
    const CGameData* data = GetGameData();
    m_nameCount = data != nullptr ? feast::CollectCastNames(data->GetFeastSpaRecord(), m_names, kMaxGuests) : 0;
}

void CFeastSpaMenu::FillNames()
{
    CString256 panels[2];
    for (int32_t i = 0; i < m_nameCount; ++i) {
        // The first eight names go to the left-over index 0 and the rest to index 1: with ten
        // guests, panels[0] gets eight lines and panels[1] two.
        CString256& panel = panels[i < kNamesPerPanel ? 0 : 1];
        panel.Append(m_names[i]);
        panel.Append("\n");
    }
    CLayoutDialog* names = Panel("Feast_spa_R");
    for (int32_t i = 0; i < 2; ++i) {
        char itemName[32];
        // The item names count from 1, so panels[0] fills ItemDetails_txt1.
        std::snprintf(itemName, sizeof itemName, "ItemDetails_txt%d", i + 1);
        // An empty panel still replaces the layout's placeholder.
        LayoutSetText(DialogFindItem(names, itemName), panels[i].IsEmpty() ? " " : panels[i].Data());
    }
}

void CFeastSpaMenu::FillPrice()
{
    const int32_t price = GetPrice();
    char text[16];
    std::snprintf(text, sizeof text, "%d", price);
    // Having exactly the price is enough: with 500 money and a price of 500 the colour is 1, with
    // 499 it is 2. StepMain draws the line at the same point.
    feast::FillPricePanel(Panel("Feast_menu_L_down"), kTitleSlot, kTitle, text, feast::Money() >= price ? 1 : 2);
}

void CFeastSpaMenu::StepOpen(float)
{
    BuildNames();
    // Comes before the Fill methods, which find their panels by name in the open layout.
    feast::OpenLayout(kLayoutName, kHelp);
    FillNames();
    FillPrice();
    PlayMenuSeDecide();
    m_step = kStepMain;
}

void CFeastSpaMenu::StepMain(float)
{
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    if (menupad::Has(pressed, menupad::kDecide)) {
        // The hour is tested before the money, so a player who comes too early gets the notice
        // even when short of money.
        if (!IsOpen()) {
            InfoWindowOpenText(m_info, feast::Message(kDialogSlot, kTooEarly));
            PlayMenuSeDecide();
            m_step = kStepNotice;
            return;
        }
        // The price is read from the table again here, not taken from the text on the panel. Too
        // little money only plays a sound and leaves the main step running.
        if (feast::Money() < GetPrice()) {
            PlayMenuSe7();
        } else {
            InfoWindowOpen(m_info, feast::Message(kDialogSlot, kQuestion), feast::Message(kDialogSlot, kYes),
                           feast::Message(kDialogSlot, kNo), 1);
            PlayMenuSeDecide();
            m_step = kStepConfirm;
            return;
        }
    }
    if (menupad::Has(pressed, menupad::kCancel)) {
        PlayMenuSe2();
        m_step = kStepClose;
    }
}

void CFeastSpaMenu::StepConfirm(float)
{
    const int32_t answer = InfoWindowUpdate(m_info);
    // Both ways of declining return to the main step with nothing spent.
    if (answer == CInfoWindow::kCancelled || answer == CInfoWindow::kSecondChoice) {
        InfoWindowClose(m_info);
        PlayMenuSeCancel();
        m_step = kStepMain;
    } else if (answer == CInfoWindow::kFirstChoice) {
        // Checked again at the answer: the price may have outgrown the money.
        CGameData* data = GetGameData();
        // SpendMoney has to stay last in this condition: the tests before it stop the evaluation,
        // so no money is taken without game data or outside the opening hours.
        if (data != nullptr && IsOpen() && data->GetItemStorage().SpendMoney(GetPrice())) {
            // The request and the day's end follow only from a payment that succeeded; otherwise
            // the screen closes without a booking.
            data->GetFeastSpaRecord().SetRequest(0, true);
            RequestDayEndEvent(kDayEndBooked);
        }
        InfoWindowClose(m_info);
        PlayMenuSeDecide();
        m_step = kStepClose;
    }
}

void CFeastSpaMenu::StepNotice(float)
{
    // The notice leads to closing, not back to the main step.
    if (feast::NoticeAnswered(m_info))
        m_step = kStepClose;
}

void CFeastSpaMenu::StepClose(float)
{
    Close();
    // Moves m_step past the last entry of kSteps, so the closing step is not selected again.
    m_step = kStepClose + 1;
}

void CFeastSpaMenu::Close() { feast::Close(m_info, kLayoutName, kFlag); }
