#include "screens/village/FeastSpaMenu.h"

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
#include "resource/CharacterRow.h"
#include "resource/MessageBank.h"
#include "resource/ParamManager.h"
#include "village/VillageClock.h"

#include <cstdio>

namespace {

constexpr int32_t kTitleSlot = 0, kDialogSlot = 5;
constexpr int32_t kHelp = 4140, kTitle = 8241, kQuestion = 6052, kTooEarly = 6053, kYes = 100, kNo = 101;
constexpr int32_t kDayEndBooked = 1;

const char* Message(int32_t slot, int32_t id)
{
    const CMessageBank* bank = GetMessageBank();
    const char* text = bank != nullptr ? bank->GetMessage(slot, id) : nullptr;
    return text != nullptr ? text : "";
}

CLayoutDialog* Panel(const char* name) { return LayoutFindSubDialog(CFeastSpaMenu::kLayoutName, name); }

int32_t Money()
{
    const CGameData* data = GetGameData();
    return data != nullptr ? data->GetItemStorage().GetMoney() : 0;
}

}  // namespace

const CFeastSpaMenu::StepFn CFeastSpaMenu::kSteps[5] = {&CFeastSpaMenu::StepOpen, &CFeastSpaMenu::StepMain,
                                                        &CFeastSpaMenu::StepConfirm, &CFeastSpaMenu::StepNotice,
                                                        &CFeastSpaMenu::StepClose};
const CFeastSpaMenu::DrawFn CFeastSpaMenu::kDraws[1] = {nullptr};

CFeastSpaMenu::CFeastSpaMenu() : CStepSequence(kPriority, kSteps, kDraws) {}

void CFeastSpaMenu::OnRemove() { Close(); }

int32_t CFeastSpaMenu::GetPrice()
{
    const CParamManager* params = GetParamManager();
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
    return village->GetProgress().GetDayTime() >= GetHalfDayMs();
}

void CFeastSpaMenu::BuildNames()
{
    m_nameCount = 0;
    const CGameData* data = GetGameData();
    if (data == nullptr)
        return;
    const CFeastSpaRecord& spa = data->GetFeastSpaRecord();
    for (int32_t i = 0; i < spa.GetCastCount() && m_nameCount < kMaxGuests; ++i) {
        const int32_t id = spa.GetCastId(i);
        if (id == -1)
            continue;
        const CCharacterRow row(static_cast<uint32_t>(id));
        const char* name = row.IsValid() ? row.GetName() : nullptr;
        if (name != nullptr)
            m_names[m_nameCount++] = name;
    }
}

void CFeastSpaMenu::FillNames()
{
    CString256 panels[2];
    for (int32_t i = 0; i < m_nameCount; ++i) {
        CString256& panel = panels[i < kNamesPerPanel ? 0 : 1];
        panel.Append(m_names[i]);
        panel.Append("\n");
    }
    CLayoutDialog* names = Panel("Feast_spa_R");
    for (int32_t i = 0; i < 2; ++i) {
        char itemName[32];
        std::snprintf(itemName, sizeof itemName, "ItemDetails_txt%d", i + 1);
        // An empty panel still replaces the layout's placeholder.
        LayoutSetText(DialogFindItem(names, itemName), panels[i].IsEmpty() ? " " : panels[i].Data());
    }
}

void CFeastSpaMenu::FillPrice()
{
    CLayoutDialog* panel = Panel("Feast_menu_L_down");
    LayoutSetMessage(DialogFindItem(panel, "title_txt"), kTitleSlot, kTitle);
    const int32_t price = GetPrice(), money = Money();
    char text[16];
    std::snprintf(text, sizeof text, "%d", price);
    LayoutSetText(DialogFindItem(panel, "num_1"), text);
    std::snprintf(text, sizeof text, "%d", money);
    LayoutSetText(DialogFindItem(panel, "num_2"), text);
    const int32_t colour = money >= price ? 1 : 2;
    for (const char* name : {"num_1", "num_2", "txt_1", "txt_2", "LP_1", "LP_2"})
        LayoutSetTextColor(DialogFindItem(panel, name), colour);
}

void CFeastSpaMenu::StepOpen(float)
{
    BuildNames();
    if (g_menuManager != nullptr) {
        g_menuManager->SelectSet("Village");
        g_menuManager->OpenLayout(kLayoutName, kLayoutName, 0);
    }
    CLayoutDialog* layout = g_menuManager != nullptr ? g_menuManager->FindLayout(kLayoutName) : nullptr;
    KeyHelpSetHelpText(layout, kHelp);
    KeyHelpSetKeyText(layout, kHelp);
    FillNames();
    FillPrice();
    PlayMenuSeDecide();
    m_step = kStepMain;
}

void CFeastSpaMenu::StepMain(float)
{
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    if (menupad::Has(pressed, menupad::kDecide)) {
        if (!IsOpen()) {
            InfoWindowOpenText(m_info, Message(kDialogSlot, kTooEarly));
            PlayMenuSeDecide();
            m_step = kStepNotice;
            return;
        }
        if (Money() < GetPrice()) {
            PlayMenuSe7();
        } else {
            InfoWindowOpen(m_info, Message(kDialogSlot, kQuestion), Message(kDialogSlot, kYes),
                           Message(kDialogSlot, kNo), 1);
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
    if (answer == CInfoWindow::kCancelled || answer == CInfoWindow::kSecondChoice) {
        InfoWindowClose(m_info);
        PlayMenuSeCancel();
        m_step = kStepMain;
    } else if (answer == CInfoWindow::kFirstChoice) {
        // Checked again at the answer: the price may have outgrown the money.
        CGameData* data = GetGameData();
        if (data != nullptr && IsOpen() && data->GetItemStorage().SpendMoney(GetPrice())) {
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
    const int32_t answer = InfoWindowUpdate(m_info);
    if (answer == CInfoWindow::kDecided || answer == CInfoWindow::kCancelled) {
        InfoWindowClose(m_info);
        PlayMenuSeCancel();
        m_step = kStepClose;
    }
}

void CFeastSpaMenu::StepClose(float)
{
    Close();
    m_step = kStepClose + 1;
}

void CFeastSpaMenu::Close()
{
    InfoWindowClose(m_info);
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayoutName, 1, true);
    UiFlagSet(kFlag, 0);
}
