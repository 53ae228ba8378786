/*
 * Runs the menu side of a quest from loading its layouts to releasing them. CQuestMenuTask loads
 * the "Quest" set, creates the HUD, notice host, character gauges and balloons, and then watches
 * UI flags to create and remove the clear and failed screens. Those screens end themselves by
 * clearing their own flag, which the parent sees on a later pass. The notice host keeps the item
 * banner and the culture shock popup from showing together. Teardown removes the child tasks
 * first, then unloads the set they draw from, and finally resets the UI values.
 */
#include "screens/front/QuestMenuTask.h"

#include "sound/GameSound.h"

#include "menu/MenuPad.h"
#include "foundation/memory/HeapAlloc.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutMenuDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/MenuSound.h"
#include "menu/OverlayManager.h"
#include "menu/UiSystem.h"
#include "screens/front/BalloonManager.h"
#include "screens/front/CharacterGaugeManager.h"
#include "menu/PickupNoticeQueue.h"
#include "screens/front/QuestHud.h"
#include "menu/CultureShockNotice.h"
#include "menu/CultureShockQueue.h"
#include "village/HoldMask.h"

#include <cstring>

namespace {

constexpr const char* kBannerLayout = "Cultureshock_menu";
constexpr const char* kObtainedSuffix = " obtained!";
constexpr int32_t kBannerSound = 13;
constexpr int32_t kClearSound = 10;
constexpr int32_t kFailedSound = 317;
// The UI values the quest's HUD screens read, reset when the quest ends.
constexpr int32_t kResetValues[] = {0, 1, 2, 4, 5, 6, 9, 10, 11, 12, 13, 14, 3};

template <typename T>
T* AddTask(T* task)
{
    if (task != nullptr && (g_overlayManager == nullptr || !g_overlayManager->Add(task))) {
        DeleteInHeap(task);
        return nullptr;
    }
    return task;
}

template <typename T>
void RemoveTask(T*& task)
{
    if (task == nullptr)
        return;
    if (g_overlayManager != nullptr)
        g_overlayManager->RemoveNow(task);
    DeleteInHeap(task);
    task = nullptr;
}

}  // namespace

// --- CQuestResultScreen -----------------------------------------------------

const CQuestResultScreen::StepFn CQuestResultScreen::kSteps[2] = {&CQuestResultScreen::StepOpen,
                                                                  &CQuestResultScreen::StepShow};
const CQuestResultScreen::DrawFn CQuestResultScreen::kDraws[1] = {nullptr};

// The layout name serves for opening, finding and closing alike, so a subclass needs to supply
// only its flag, layout, sound and time.
CQuestResultScreen::CQuestResultScreen(int32_t flag, const char* layout, int32_t sound, float displayTime)
    : CStepSequence(127, kSteps, kDraws), m_flag(flag), m_layout(layout), m_sound(sound), m_displayTime(displayTime)
{
}

CQuestClearScreen::CQuestClearScreen()
    : CQuestResultScreen(CQuestMenuTask::kClearFlag, "quest_clear_layout", kClearSound,
                         g_uiSystem != nullptr ? g_uiSystem->GetClearTime() : 6.5f)
{
}

CQuestFailedScreen::CQuestFailedScreen()
    : CQuestResultScreen(CQuestMenuTask::kFailedFlag, "quest_failed_layout", kFailedSound,
                         g_uiSystem != nullptr ? g_uiSystem->GetFailedTime() : 2.5f)
{
}

void CQuestResultScreen::StepOpen(float)
{
    if (g_menuManager != nullptr) {
        g_menuManager->SelectSet("Quest");
        g_menuManager->OpenLayout(m_layout, m_layout, 0);
        if (CLayoutDialog* dialog = g_menuManager->FindLayout(m_layout))
            dialog->DispatchCommand(CLayoutMenuDialog::kPlayPrimary, 0, 0);
    }
    m_elapsed = 0;
    // The clear screen quiets the characters' sounds under its fanfare; the
    // field scene gives them back their volume when it ends.
    if (m_flag == CQuestMenuTask::kClearFlag)
        CGameSound::SetCharacterVolume(CGameSound::kQuietCharacterVolume);
    NextStep();
}

// The flag is both the timer's output and a signal from outside: running out of time clears it,
// and clearing it elsewhere ends the screen early. With a display time of 2.5, the first step that
// brings the total above 2.5 clears the flag and leaves the sequence in the same call.
void CQuestResultScreen::StepShow(float dt)
{
    m_elapsed += dt;
    if (m_elapsed > m_displayTime)
        UiFlagSet(m_flag, 0);
    // The latch plays the sound once. The test follows the time check but does not depend on it,
    // so a single long step that passes both limits still plays the sound.
    if (m_soundPlayed == 0 && m_elapsed > kSoundDelay) {
        PlayMenuSe(m_sound);
        m_soundPlayed = 1;
    }
    if (UiFlagGet(m_flag) == 0)
        m_step = 2;
}

// The flag is cleared here too, for a screen that is removed before its time has run out, as can
// happen in the parent's teardown.
void CQuestResultScreen::OnRemove()
{
    UiFlagSet(m_flag, 0);
    if (g_menuManager != nullptr && g_menuManager->FindLayout(m_layout) != nullptr)
        g_menuManager->CloseLayout(m_layout, 1, true);
}

// --- CQuestItemBanner -------------------------------------------------------

const CQuestItemBanner::StepFn CQuestItemBanner::kSteps[3] = {&CQuestItemBanner::StepOpen, &CQuestItemBanner::StepWait,
                                                              &CQuestItemBanner::StepShow};
const CQuestItemBanner::DrawFn CQuestItemBanner::kDraws[1] = {nullptr};

CQuestItemBanner::CQuestItemBanner() : CStepSequence(127, kSteps, kDraws) {}

void CQuestItemBanner::FormatLine(const char* name, char (&line)[kLineSize])
{
    const size_t suffix = std::strlen(kObtainedSuffix);
    const size_t room = kLineSize - 1 - suffix;
    size_t n = 0;
    if (name != nullptr) {
        // Whole characters only: a two-byte character that does not fit is left out.
        while (name[n] != '\0') {
            // A lead byte directly before the terminator counts as one byte; taking it as two
            // would step over the terminator and read past the name.
            const size_t width = IsShiftJisLead(uint8_t(name[n])) && name[n + 1] != '\0' ? 2 : 1;
            if (n + width > room)
                break;
            n += width;
        }
        std::memcpy(line, name, n);
    }
    std::memcpy(line + n, kObtainedSuffix, suffix);
    line[n + suffix] = '\0';
}

// Opens the layout once and hides it. Later notices only switch its visibility, so the open cost
// is not paid per item.
void CQuestItemBanner::StepOpen(float)
{
    if (GetSeHoldMask() != 0 || g_menuManager == nullptr)
        return;
    g_menuManager->SelectSet("System");
    g_menuManager->OpenLayout(kBannerLayout, kBannerLayout, 0);
    if (CLayoutDialog* dialog = g_menuManager->FindLayout(kBannerLayout)) {
        const float rect[4] = {4, 8, 472, 32};
        dialog->SetRect(rect);
        dialog->SetVisible(0);
        LayoutShow(dialog->FindItem("txt_02"), false);
        LayoutShow(dialog->FindItem("txt_03"), false);
    }
    m_step = kWait;
}

void CQuestItemBanner::StepWait(float)
{
    if (GetSeHoldMask() != 0)
        return;
    // Takes one pickup per showing; the others stay queued until the banner is back in this step.
    // m_enabled is set by the notice host, which holds the banner back while the popup has its
    // turn.
    CPickupNoticeQueue* queue = CPickupNoticeQueue::Get();
    if (queue == nullptr || queue->GetCount() == 0 || m_enabled == 0)
        return;
    PlayMenuSe(kBannerSound);
    CLayoutDialog* dialog = g_menuManager != nullptr ? g_menuManager->FindLayout(kBannerLayout) : nullptr;
    LayoutSetVisible(dialog, true);
    // An id without a row keeps the previous text.
    if (const char* name = ItemGetNameText(queue->Pop())) {
        FormatLine(name, m_line);
        LayoutSetText(DialogFindItem(dialog, "txt_01"), m_line);
    }
    m_elapsed = 0;
    m_step = kShow;
}

void CQuestItemBanner::StepShow(float dt)
{
    // A hold stops the clock as well, so the banner keeps its full remaining time afterwards.
    if (GetSeHoldMask() != 0)
        return;
    m_elapsed += dt;
    if (m_elapsed > kShowTime) {
        if (g_menuManager != nullptr)
            LayoutSetVisible(g_menuManager->FindLayout(kBannerLayout), false);
        m_step = kWait;
    }
}

void CQuestItemBanner::OnRemove()
{
    if (g_menuManager != nullptr && g_menuManager->FindLayout(kBannerLayout) != nullptr)
        g_menuManager->CloseLayout(kBannerLayout, 1, true);
}

// --- CQuestNoticeHost -------------------------------------------------------

const CQuestNoticeHost::StepFn CQuestNoticeHost::kSteps[2] = {&CQuestNoticeHost::StepCreate,
                                                              &CQuestNoticeHost::StepArbitrate};
const CQuestNoticeHost::DrawFn CQuestNoticeHost::kDraws[1] = {nullptr};

CQuestNoticeHost::CQuestNoticeHost() : CStepSequence(127, kSteps, kDraws) {}

void CQuestNoticeHost::StepCreate(float)
{
    m_popup = AddTask(NewInHeap<CCultureShockNotice>(kHeapGameResource));
    m_banner = AddTask(NewInHeap<CQuestItemBanner>(kHeapGameResource));
    NextStep();
}

// Lets one notice show at a time, with the popup going first. The popup is allowed only while the
// banner waits, and the banner only while the popup waits and no shock is queued. If a shock
// arrives during a banner, the banner finishes; the queued shock then keeps it disabled even when
// more pickups are waiting. A missing partner never blocks the other.
void CQuestNoticeHost::StepArbitrate(float)
{
    const CCultureShockQueue* shocks = GetCultureShockQueue();
    if (shocks == nullptr)
        return;
    if (m_popup != nullptr)
        m_popup->SetAllowed(m_banner == nullptr || m_banner->GetStep() == CQuestItemBanner::kWait ? 1 : 0);
    if (m_banner != nullptr)
        m_banner->SetEnabled((m_popup == nullptr || m_popup->GetStep() == CCultureShockNotice::kStepWait) &&
                             shocks->GetCount() == 0);
}

void CQuestNoticeHost::OnRemove()
{
    RemoveTask(m_popup);
    RemoveTask(m_banner);
}

// --- CQuestMenuTask ---------------------------------------------------------

const CQuestMenuTask::StepFn CQuestMenuTask::kSteps[2] = {&CQuestMenuTask::StepLoad, &CQuestMenuTask::StepChildren};
const CQuestMenuTask::DrawFn CQuestMenuTask::kDraws[1] = {nullptr};

CQuestMenuTask::CQuestMenuTask() : CStepSequence(127, kSteps, kDraws) {}

CQuestMenuTask::~CQuestMenuTask() { Teardown(); }

void CQuestMenuTask::OnRemove() { Teardown(); }

void CQuestMenuTask::StepLoad(float)
{
    if (g_menuManager != nullptr) {
        // Both files must be in their slot before the set is registered under their names, and the
        // set must exist before the children open layouts from it.
        g_menuManager->LoadDrbSlot(kLayoutSlot, "game:/menu/Drb/Quest.drb");
        g_menuManager->LoadTextureSlot(kLayoutSlot, "game:/menu/TexBnd/Quest.bnd", -1, 1);
        g_menuManager->RegisterSet("Quest", "Quest.drb", "Quest.bnd");
        m_setLoaded = true;
    }
    // The HUD is created only here. If its flag is not set at this moment, this task runs without
    // one, as StepChildren does not look at that flag.
    if (UiFlagGet(CQuestHud::kFlag) != 0 && m_hud == nullptr)
        m_hud = AddTask(NewInHeap<CQuestHud>(kHeapGameResource));
    m_noticeHost = AddTask(NewInHeap<CQuestNoticeHost>(kHeapGameResource));
    if (g_menuManager != nullptr)
        g_menuManager->SelectSet("Quest");
    if (CCharacterGaugeManager* gauges = CCharacterGaugeManager::Get()) {
        gauges->Init();
        for (int32_t i = 0; i < kGaugeCount; ++i) {
            m_gauges[i] = AddTask(NewInHeap<CCharacterGauge>(kHeapGameResource));
            // The manager gets the pointer but not the ownership, and gets null for a gauge that
            // could not be added. This task deletes the gauges in Teardown.
            gauges->Register(i, m_gauges[i]);
        }
    }
    if (g_menuManager != nullptr)
        g_menuManager->SelectSet("Quest");
    if (CBalloonManager* balloons = CBalloonManager::Get()) {
        balloons->Init();
        for (int32_t i = 0; i < kBalloonCount; ++i) {
            m_balloons[i] = AddTask(NewInHeap<CBalloonScreen>(kHeapGameResource));
            balloons->Register(i, m_balloons[i]);
        }
    }
    NextStep();
}

void CQuestMenuTask::StepChildren(float)
{
    struct Row
    {
        int32_t flag;
        // A reference to m_clear or m_failed, so creating or removing a screen through the row
        // updates the member itself.
        CQuestResultScreen*& screen;
        bool clear;
    };
    Row rows[] = {{kClearFlag, m_clear, true}, {kFailedFlag, m_failed, false}};
    for (Row& row : rows) {
        // The screen pointer and the flag together form the state: a flag without a screen creates
        // one, a screen without a flag is removed, and the other two cases leave things alone. If
        // creation fails the pointer stays null and the next pass tries again, with the window
        // layer untouched.
        if (row.screen == nullptr && UiFlagGet(row.flag) != 0) {
            CQuestResultScreen* screen =
                row.clear ? static_cast<CQuestResultScreen*>(NewInHeap<CQuestClearScreen>(kHeapGameResource))
                          : NewInHeap<CQuestFailedScreen>(kHeapGameResource);
            row.screen = AddTask(screen);
            if (row.screen != nullptr)
                menupad::EnableLayer(menupad::kWindowLayer);
        } else if (row.screen != nullptr && UiFlagGet(row.flag) == 0) {
            RemoveTask(row.screen);
            menupad::DisableLayer(menupad::kWindowLayer);
        }
    }
    if (CBalloonManager* balloons = CBalloonManager::Get())
        balloons->Arrange();
    if (UiFlagGet(kFlag) == 0)
        m_step = 2;
}

// Called from OnRemove and again from the destructor, so m_tornDown guards against doing the work
// twice. The screens go before the set is released, since they close layouts opened from it.
void CQuestMenuTask::Teardown()
{
    if (m_tornDown)
        return;
    m_tornDown = true;
    RemoveTask(m_hud);
    for (CBalloonScreen*& balloon : m_balloons)
        RemoveTask(balloon);
    for (CCharacterGauge*& gauge : m_gauges)
        RemoveTask(gauge);
    // The managers outlive this screen: they must not reach deleted screens.
    if (CBalloonManager* balloons = CBalloonManager::Get())
        balloons->ForgetScreens();
    if (CCharacterGaugeManager* gauges = CCharacterGaugeManager::Get())
        gauges->ForgetGauges();
    RemoveTask(m_clear);
    RemoveTask(m_failed);
    RemoveTask(m_noticeHost);
    // Unloads only what StepLoad loaded, in reverse order: the set first, then the textures and
    // layouts behind it.
    if (m_setLoaded && g_menuManager != nullptr) {
        g_menuManager->ReleaseSet("Quest", false);
        g_menuManager->UnloadTextureSlot(kLayoutSlot);
        g_menuManager->UnloadDrbSlot(kLayoutSlot);
        m_setLoaded = false;
    }
    // Done after the HUD is gone; a live gauge would take the zero as a new target and start to
    // fall.
    for (int32_t value : kResetValues)
        UiValueSet(value, 0);
    UiFlagSet(6, 0);
    UiFlagSet(16, 0);
}
