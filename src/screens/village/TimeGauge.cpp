/*
 * Runs the village HUD by polling: the first update opens the dial and the status panel and caches
 * their widgets, and later updates compare the UI flags and values with the state of the last
 * frame and pass changes on to the widgets. The panel comes in two layouts, and Run swaps them
 * when the variant changes. ShowPanel leads to Refresh, which reads the day, money and card
 * figures, so these are as old as the last time the panel was brought up. The tests at the end of
 * Run override what the earlier ones have shown.
 */
#include "screens/village/TimeGauge.h"

#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/items/ItemStorage.h"
#include "gamedata/records/VillageCard.h"
#include "gamedata/records/VillageCardAlbum.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "multiplayer/NetSession.h"
#include "resource/MessageBank.h"
#include "village/CardSummary.h"
#include "village/VillageClock.h"
#include "world/SceneHolder.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace {

constexpr int32_t kHudFlag = 18;
// The same number as the HUD flag but a separate table: this one is read with UiValueGet, the flag
// with UiFlagGet.
constexpr int32_t kPanelValue = 18;
constexpr int32_t kDialForcedFlag = 19;
constexpr int32_t kHalfDayMs = 900000;
// Base of the rank texts; the daily condition is added to it, so condition 2 reads message 7733.
constexpr int32_t kRankMessage = 7731;
constexpr int32_t kPlayPrimaryAnimation = 0x8005;

CVillageData* CurrentVillage()
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetCurrentVillage() : nullptr;
}

void SetNumber(CLayoutDialog* panel, const char* item, int32_t value)
{
    if (panel != nullptr)
        panel->SetTextF(item, "%d", value);
}

}  // namespace

CTimeGauge::CTimeGauge() : CSequence(kPriority), m_variant(TestVillageMenuBit2(-1) != 0 ? 1 : 0) {}

float CTimeGauge::HandAngle(int32_t dayTimeMs)
{
    // One day is one full turn in radians: a quarter of the day gives about 1.57. Both operands
    // are cast first, since an integer division would give 0 for the whole day.
    return static_cast<float>(dayTimeMs) / static_cast<float>(CVillageProgress::kDayLengthMs) * 6.2831855f;
}

void CTimeGauge::OnRemove()
{
    if (g_menuManager == nullptr)
        return;
    // The panel is closed by the name its variant gives, so m_variant must keep naming the open
    // panel until that panel is closed.
    g_menuManager->CloseLayout(kDialLayout, 1, true);
    g_menuManager->CloseLayout(PanelLayoutName(m_variant), 1, true);
}

void CTimeGauge::Update(float)
{
    if (m_step == kOpen) {
        Open();
        m_step = kRun;
    } else {
        Run();
    }
}

void CTimeGauge::Open()
{
    if (g_menuManager == nullptr)
        return;
    g_menuManager->SelectSet("Village");
    g_menuManager->OpenLayout(kDialLayout, kDialLayout, 0);
    g_menuManager->OpenLayout(PanelLayoutName(m_variant), PanelLayoutName(m_variant), 0);
    // Starting from 0 lets the first Run take an already raised flag 18 as a change and bring up
    // the panel.
    m_hudOn = 0;
    m_panelOn = 1;
    CLayoutDialog* dial = g_menuManager->FindLayout(kDialLayout);
    m_dial = DialogFindItem(dial, "time_gage_2");
    m_stopIcon = DialogFindItem(dial, "stop_time_Icon");
    // The same item is looked up twice: above as a control, to show or hide the dial, and here as
    // a dialog, to reach the hand and the grey half inside it.
    CLayoutDialog* face = LayoutFindSubDialog(kDialLayout, "time_gage_2");
    CLayoutControl* hand = DialogFindItem(face, "time_gage_hari");
    m_hand = hand != nullptr ? hand->GetShape() : nullptr;
    const CVillageData* village = CurrentVillage();
    // Decided once, at opening; Run does not touch the grey half again.
    if (CLayoutControl* grey = DialogFindItem(face, "time_gage_gray"); grey != nullptr)
        LayoutShow(grey, village != nullptr && village->GetProgress().GetMarkedTime() >= kHalfDayMs);
    if (m_dial != nullptr)
        LayoutShow(m_dial, false);
    if (m_stopIcon != nullptr)
        LayoutShow(m_stopIcon, false);
    m_dialShown = m_iconShown = false;
    // Taking the present value here keeps Run from treating the starting state as a change and
    // playing a sound for it.
    m_panelOn = UiValueGet(kPanelValue) != 0 ? 1 : 0;
    PlacePanel();
    ShowPanel(false);
}

void CTimeGauge::PlacePanel()
{
    m_panel = g_menuManager != nullptr ? g_menuManager->FindLayout(PanelLayoutName(m_variant)) : nullptr;
    if (m_panel == nullptr)
        return;
    // This layout is opened just to read where its "FE_2" item lies and is closed again below.
    // Both panel variants are moved to that same corner.
    g_menuManager->OpenLayout(kPlacementLayout, kPlacementLayout, 0);
    CLayoutControl* anchor = DialogFindItem(g_menuManager->FindLayout(kPlacementLayout), "FE_2");
    if (anchor != nullptr) {
        float rect[4];
        anchor->GetRect(rect);
        m_panel->MoveTo(rect[0], rect[1]);
    }
    g_menuManager->CloseLayout(kPlacementLayout, 1, true);
}

bool CTimeGauge::IsPanelForcedHidden() const
{
    const CSceneHolder* scenes = GetSceneHolder();
    return IsPhase1() || IsPhase2() || (scenes != nullptr && scenes->IsScenePlaying());
}

void CTimeGauge::ShowPanel(bool on)
{
    m_panelShown = on && m_panel != nullptr;
    if (on)
        Refresh();
    else
        LayoutSetVisible(m_panel, false);
}

void CTimeGauge::Refresh()
{
    if (m_panel == nullptr)
        return;
    LayoutSetVisible(m_panel, true);
    CGameData* data = GetGameData();
    const CVillageData* village = CurrentVillage();
    const bool shared = IsMultiplayerActive();
    for (const char* item : {"day_num", "day", "plate"})
        LayoutShow(DialogFindItem(m_panel, item), !shared);
    if (!shared && village != nullptr)
        SetNumber(m_panel, "day_num", DayShown(static_cast<int16_t>(village->GetDayCounter())));
    const CMessageBank* bank = GetMessageBank();
    // The rank text names the village's daily condition (its profile's
    // byte, drawn each day), not the residents' experience rank.
    const char* rank = bank != nullptr && village != nullptr
                           ? bank->GetMessage(0, kRankMessage + village->GetProfile().GetDailyCondition())
                           : nullptr;
    LayoutSetText(DialogFindItem(m_panel, "num_0"), rank != nullptr ? rank : "");
    // The money is shown in shared play too, unlike the day and the card figures. An amount of
    // 1500000 reads 999999.
    SetNumber(m_panel, "num_1", MoneyShown(data != nullptr ? data->GetItemStorage().GetMoney() : 0));
    // The own village card's figures, refreshed by its quick fill; in shared
    // play the card is not this village's, so they read as unknown.
    if (shared || data == nullptr) {
        const char* unknown = GetCommonText5111();
        LayoutSetText(DialogFindItem(m_panel, "num_2"), unknown);
        if (m_variant == 1)
            LayoutSetText(DialogFindItem(m_panel, "num_4"), unknown);
        LayoutSetText(DialogFindItem(m_panel, "num_3"), unknown);
        return;
    }
    CVillageCard& card = data->GetVillageCardAlbum().GetOwnCard();
    // The fill writes through the reference into the album's card and must come before the getters
    // below.
    FillFromGameData(card, false);
    SetNumber(m_panel, "num_2", card.GetCountedCats());
    if (m_variant == 1)
        SetNumber(m_panel, "num_4", card.GetMasters());
    SetNumber(m_panel, "num_3", card.GetExperienceSum());
}

void CTimeGauge::Run()
{
    const uint8_t variant = TestVillageMenuBit2(-1) != 0 ? 1 : 0;
    if (variant != m_variant && g_menuManager != nullptr) {
        // The name is copied before SelectSet changes the current set, so that the set in use
        // before the swap can be selected again afterwards.
        CString32 previousName;
        previousName.Assign(g_menuManager->GetCurrentSet() != nullptr ? g_menuManager->GetCurrentSetName() : "");
        g_menuManager->CloseLayout(PanelLayoutName(m_variant), 1, true);
        m_variant = variant;
        g_menuManager->SelectSet("Village");
        g_menuManager->OpenLayout(PanelLayoutName(m_variant), PanelLayoutName(m_variant), 0);
        PlacePanel();
        // Uses the HUD and panel state of the last frame; the blocks below apply a change that
        // arrives in this one.
        ShowPanel(!IsPanelForcedHidden() && m_hudOn == 1 && m_panelOn == 1);
        if (!previousName.IsEmpty())
            g_menuManager->SelectSet(previousName.c_str());
    }
    const uint8_t hud = UiFlagGet(kHudFlag);
    if (hud != m_hudOn) {
        m_hudOn = hud;
        if (m_dial != nullptr)
            ShowPanel(hud == 1 && m_panelOn == 1);
    }
    const CVillageData* village = CurrentVillage();
    if (m_dial != nullptr) {
        const bool running = IsDayTimeRunning() || (UiFlagGet(kDialForcedFlag) != 0 && !IsMultiplayerActive());
        m_dialShown = m_hudOn != 0 && running;
        LayoutShow(m_dial, m_dialShown);
        if (m_hand != nullptr && village != nullptr)
            m_hand->SetRotation(HandAngle(village->GetProgress().GetDayTime()));
    }
    const uint8_t panel = UiValueGet(kPanelValue) != 0 ? 1 : 0;
    if (panel != m_panelOn) {
        m_panelOn = panel;
        // If the value rises while the HUD is off, the panel stays hidden, but m_panelOn remembers
        // it and the panel appears once flag 18 goes up.
        if (m_hudOn == 1 && panel != 0) {
            ShowPanel(true);
            PlayMenuSe1();
        } else {
            ShowPanel(false);
            PlayMenuSe2();
        }
    }
    if (m_stopIcon != nullptr && !IsMultiplayerPlayStarted()) {
        const bool stopped = m_hudOn != 0 && g_villageClock != nullptr && g_villageClock->IsIdleStopped();
        LayoutShow(m_stopIcon, stopped);
        // The icon starts its own animation each time it appears.
        if (stopped && !m_iconShown) {
            if (CLayoutDialog* mark = m_stopIcon->GetChildDialog(); mark != nullptr)
                mark->DispatchCommand(kPlayPrimaryAnimation, 0, 0);
        }
        m_iconShown = stopped;
    }
    // Comes after the blocks above so that it wins over a panel shown in the same frame. m_panelOn
    // is left alone, so the panel returns with a later change of flag, value or variant.
    if (IsPanelForcedHidden())
        ShowPanel(false);
    // While an event holds the village's time still, the clock is not shown.
    if (village != nullptr && village->IsTimeStopped()) {
        // Clearing m_iconShown lets the icon's animation start again when time moves on.
        m_dialShown = false;
        m_iconShown = false;
        LayoutShow(m_dial, false);
        LayoutShow(m_stopIcon, false);
    }
}
