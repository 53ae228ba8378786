/*
 * Keeps the village's HUD objects and menu screens in step with the UI flags. StepLoad loads the
 * layout set and creates the HUD. StepManage then runs on each update: it builds a screen whose
 * flag has been raised, deletes one whose flag has dropped, and from that result sets the window
 * layer, the HUD flags and the notices, in that order. Screens end themselves by clearing their
 * own flag, and the task moves on when UI flag 1 drops. The HUD objects and screens are owned here
 * and go through AddTask and RemoveTask, with Teardown releasing what is left.
 */
#include "screens/village/VillageMenuTask.h"

#include "app/flow/SceneRequests.h"
#include "chr/DivineData.h"
#include "field/TalkManager.h"
#include "foundation/memory/HeapAlloc.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/OverlayManager.h"
#include "menu/UiSystem.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetHandle.h"
#include "multiplayer/NetSession.h"
#include "screens/front/BalloonWindow.h"
#include "screens/front/MemberSelectMenu.h"
#include "screens/front/QuestBoardMenu.h"
#include "screens/front/QuestBoardMenuB.h"
#include "screens/front/SkillKitchenMenu.h"
#include "screens/village/ActionKeyGuide.h"
#include "screens/village/CostumeChangeMenu.h"
#include "menu/CultureShockNotice.h"
#include "screens/village/CultureShopMenu.h"
#include "screens/village/ExplosiveShopMenu.h"
#include "screens/village/FacilityShopMenu.h"
#include "screens/village/FeastMenu.h"
#include "screens/village/FeastSpaMenu.h"
#include "screens/village/FortuneTellingMenu.h"
#include "screens/village/FriendshipGaugeMenu.h"
#include "screens/village/GiftItemListMenu.h"
#include "screens/village/GuildCustomMenu.h"
#include "screens/village/ItemChooseListMenu.h"
#include "screens/village/ItemProductionShopMenu.h"
#include "screens/village/ItemShopMenu.h"
#include "screens/village/ItemViewListMenu.h"
#include "screens/village/KitchenMenu.h"
#include "screens/village/MedalSelectMenu.h"
#include "screens/village/MewlinShopMenu.h"
#include "screens/village/MultiplayerPlayerHud.h"
#include "screens/village/MusicRecordMenu.h"
#include "screens/village/NpcTalkMenu.h"
#include "screens/village/PamphletMenu.h"
#include "screens/village/PointShopMenu.h"
#include "screens/village/PresentMenu.h"
#include "screens/village/ProductTotalMenu.h"
#include "screens/village/ResourceProductionMenu.h"
#include "screens/village/TimeGauge.h"
#include "screens/village/TradeMenu.h"
#include "screens/village/VillageInfoWindow.h"
#include "screens/village/VillageMenu.h"
#include "screens/village/VillageSituationMenu.h"
#include "screens/village/VillageTutorialMenu.h"
#include "screens/village/VillageWarehouseMenu.h"
#include "screens/village/WarpMenu.h"
#include "village/VillageClock.h"
#include "village/VillageServices.h"

namespace {

constexpr int32_t kDialogSlot = 5;

// Wraps construction in a plain function returning the common base, so that one table can hold
// screens of different types. A screen built this way needs a constructor that can be called
// without arguments.
template <typename T>
CSequence* Make()
{
    return NewInHeap<T>(kHeapGameResource);
}

struct ChildRow
{
    int32_t flag;
    CSequence* (*make)();  // null: made by MakeChild itself
};

// The visiting order; rows 1, 2 and 24 (flags 44, 38, 61) are made by MakeChild.
const ChildRow kChildRows[CVillageMenuTask::kChildRowCount] = {
    {44, nullptr},
    {38, nullptr},
    {46, &Make<CQuestBoardMenu>},
    {47, &Make<CQuestBoardMenuB>},
    {48, &Make<CMemberSelectMenu>},
    {63, &Make<CVillageMenu>},
    {64, &Make<CNpcTalkMenu>},
    {67, &Make<CVillageSituationMenu>},
    {37, &Make<CPresentMenu>},
    {40, &Make<CFriendshipGaugeMenu>},
    {50, &Make<CTradeMenu>},
    {51, &Make<CKitchenMenu>},
    {71, &Make<CCostumeChangeMenu>},
    {72, &Make<CGuildCustomMenu>},
    {73, &Make<CResourceProductionMenu>},
    {74, &Make<CProductTotalMenu>},
    {53, &Make<CMewlinShopMenu>},
    {54, &Make<CPointShopMenu>},
    {55, &Make<CFacilityShopMenu>},
    {56, &Make<CCultureShopMenu>},
    {58, &Make<CFeastMenu>},
    {60, &Make<CExplosiveShopMenu>},
    {57, &Make<CItemShopMenu>},
    {61, nullptr},
    {41, &Make<CWarpMenu>},
    {62, &Make<CPamphletMenu>},
    {92, &Make<CMusicRecordMenu>},
    {52, &Make<CSkillKitchenMenu>},
    {59, &Make<CFeastSpaMenu>},
    {68, &Make<CVillageTutorialMenu>},
    {69, &Make<CMedalSelectMenu>},
    {70, &Make<CItemProductionShopMenu>},
};

constexpr int32_t kItemListFlag = 44;
constexpr int32_t kWarehouseFlag = 38;
constexpr int32_t kQuestBoardFlag = 46;
constexpr int32_t kMemberSelectFlag = 48;
constexpr int32_t kFortuneFlag = 61;
constexpr int32_t kMusicFlag = 92;

bool AnyAdhocRequestPending()
{
    return IsAdhocLobbyRequested() || IsAdhocLeaveRequested() || IsAdhocExchangeRequested() ||
           IsAdhocTransferRequested() || IsAdhocGiftRequested();
}

// Without a village clock, time counts as running, so the HUD is not hidden on its account.
bool IsClockRunning() { return g_villageClock == nullptr || g_villageClock->IsUnheld(); }

// Adds a HUD object or child to the overlay manager's list; one it refuses is deleted.
template <typename T>
T* AddTask(T* task)
{
    if (task != nullptr && (g_overlayManager == nullptr || !g_overlayManager->Add(task))) {
        DeleteInHeap(task);
        return nullptr;
    }
    return task;
}

// Takes the task off the overlay manager's list before deleting it, so the list is not left with a
// dangling pointer. The caller's pointer is set to null, which makes a second call on it do
// nothing; Teardown relies on this.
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

const CVillageMenuTask::StepFn CVillageMenuTask::kSteps[3] = {
    &CVillageMenuTask::StepLoad, &CVillageMenuTask::StepManage, &CVillageMenuTask::StepFinish};
const CVillageMenuTask::DrawFn CVillageMenuTask::kDraws[1] = {nullptr};

CVillageMenuTask::CVillageMenuTask() : CStepSequence(kPriority, kSteps, kDraws) {}

CVillageMenuTask::~CVillageMenuTask() { Teardown(); }

void CVillageMenuTask::OnRemove() { Teardown(); }

int32_t CVillageMenuTask::ChildFlagAt(int32_t row)
{
    return row >= 0 && row < kChildRowCount ? kChildRows[row].flag : -1;
}

// Gives null both for a flag that is not in the table and for a screen that is not open.
CSequence* CVillageMenuTask::GetChild(int32_t flag) const
{
    for (int32_t row = 0; row < kChildRowCount; ++row)
        if (kChildRows[row].flag == flag)
            return m_children[row];
    return nullptr;
}

void CVillageMenuTask::StepLoad(float)
{
    // Screens such as the village menu's list page select this set by name, so it is registered
    // before StepManage can build them. m_setLoaded tells Teardown that there is something to
    // release.
    if (g_menuManager != nullptr) {
        g_menuManager->LoadDrbSlot(kLayoutSlot, "game:/menu/Drb/Village.drb");
        g_menuManager->LoadTextureSlot(kLayoutSlot, "game:/menu/TexBnd/Village.bnd", -1, 1);
        g_menuManager->RegisterSet("Village", "Village.drb", "Village.bnd");
        m_setLoaded = true;
    }
    if (IsMultiplayerPlayStarted())
        m_playerHud = AddTask(NewInHeap<CMultiplayerPlayerHud>(kHeapGameResource));
    m_timeGauge = AddTask(NewInHeap<CTimeGauge>(kHeapGameResource));
    UiFlagSet(18, 1);
    m_keyGuide = AddTask(NewInHeap<CActionKeyGuide>(kHeapGameResource));
    m_infoWindow = AddTask(NewInHeap<CVillageInfoWindow>(kHeapGameResource));
    m_talkBalloon = AddTask(NewInHeap<CBalloonWindow>(kHeapGameResource, 9, 10, "Talk01"));
    m_selectBalloon = AddTask(NewInHeap<CBalloonWindow>(kHeapGameResource, 11, 12, "Talk_Select"));
    // Either balloon may be null if it could not be created or the overlay manager refused it, so
    // they are linked only when both exist.
    if (m_talkBalloon != nullptr && m_selectBalloon != nullptr) {
        m_talkBalloon->SetPartner(m_selectBalloon);
        m_selectBalloon->SetPartner(m_talkBalloon);
    }
    m_shockNotice = AddTask(NewInHeap<CCultureShockNotice>(kHeapGameResource));
    // The divination data is loaded on the fortune map only; elsewhere m_divination stays null,
    // and that is what the fortune-telling screen would be given.
    if (g_sceneRequests.currentMap == kFortuneMap && m_divination == nullptr) {
        m_divination = NewInHeap<CDivineData>(kHeapGameResource);
        if (m_divination != nullptr)
            m_divination->Load("game:/Param/Divine.bin");
    }
    NextStep();
}

// Builds the screen for a row and hands it to the overlay manager. counts tells UpdateChildren
// whether the request is to be treated as an opened screen: it stays true for ordinary rows, while
// the item list and the warehouse set it only if a screen was built.
CSequence* CVillageMenuTask::MakeChild(int32_t row, bool* counts)
{
    const int32_t flag = kChildRows[row].flag;
    *counts = true;
    CSequence* child = nullptr;
    if (flag == kItemListFlag) {
        switch (UiValueGet(54)) {
        case 0:
            child = Make<CItemViewListMenu>();
            break;
        case 2:
            child = Make<CItemChooseListMenu>();
            break;
        case 3:
            child = Make<CGiftItemListMenu>();
            break;
        default:
            // No screen for this kind (event commands ask for kind 1): the
            // flag would hold the window layer for ever, so the request is
            // closed at once without a choice.
            UiFlagSet(kItemListFlag, 0);
            UiFlagSet(45, 0);
            break;
        }
        *counts = child != nullptr;
    } else if (flag == kWarehouseFlag) {
        // With any other value no screen is built and counts is false, so the flag stays up
        // without the window layer being enabled for it.
        if (UiValueGet(58) == 0)
            child = Make<CVillageWarehouseMenu>();
        *counts = child != nullptr;
    } else if (flag == kFortuneFlag) {
        child = NewInHeap<CFortuneTellingMenu>(kHeapGameResource, m_divination);
    } else {
        child = kChildRows[row].make();
    }
    return AddTask(child);
}

// Compares each row's flag with its slot, builds or deletes the screen, and reports one change for
// the whole pass. Opened wins over Closed whatever the row order: if flag 46 drops while flag 48
// rises, the quest board closes, the member selection opens and the result is Opened, so the
// window layer is not switched off between the two.
CVillageMenuTask::Change CVillageMenuTask::UpdateChildren()
{
    Change change = Change::None;
    for (int32_t row = 0; row < kChildRowCount; ++row) {
        const int32_t flag = kChildRows[row].flag;
        const uint8_t value = UiFlagGet(flag);
        CSequence*& slot = m_children[row];
        // The music record opens on the value 1 only but is removed only on 0, so another value
        // keeps an open screen without opening a new one.
        const bool wanted = flag == kMusicFlag ? value == 1 : value != 0;
        // A slot left null because the overlay manager refused the screen is tried again on the
        // next update while the flag stays up.
        if (slot == nullptr && wanted) {
            bool counts = false;
            slot = MakeChild(row, &counts);
            if (counts)
                change = Change::Opened;
        }
        if (slot != nullptr && value == 0) {
            RemoveTask(slot);
            // Closing the member selection while the quest board's flag is still up is a return to
            // the board and not the end of a window, so it reports no change and the window layer
            // stays on.
            const bool counts = flag != kMemberSelectFlag || UiFlagGet(kQuestBoardFlag) == 0;
            if (counts && change != Change::Opened)
                change = Change::Closed;
        }
    }
    return change;
}

void CVillageMenuTask::UpdateWindowLayer(Change change)
{
    if (change == Change::Closed) {
        // Closing a screen gives the window layer back only if nothing else still needs it:
        // another menu flag, a pending ad hoc request, a busy notice queue or a running talk.
        // Otherwise the layer is left as it is.
        const bool held = UiFlagGet(63) != 0 || UiFlagGet(44) != 0 || UiFlagGet(42) != 0 || UiFlagGet(16) != 0 ||
                          UiFlagGet(8) != 0 || AnyAdhocRequestPending() || NoticeQueueIsBusy(g_noticeQueue) != 0 ||
                          (g_talkManager != nullptr && g_talkManager->IsBusy());
        if (held)
            change = Change::None;
    }
    if (change == Change::Opened)
        menupad::EnableLayer(menupad::kWindowLayer);
    else if (change == Change::Closed)
        menupad::DisableLayer(menupad::kWindowLayer);
}

// Works out flags 18 and 88 in stages, where a later stage overrides an earlier one, so the order
// matters. With the window layer off both start at 1; if the clock is held and flag 19 is 0 they
// become 0; with flag 19 up they stay 1.
void CVillageMenuTask::UpdateHudFlags()
{
    const bool keep = UiFlagGet(19) != 0;
    auto showHud = [](int32_t on) {
        UiFlagSet(18, on);
        UiFlagSet(88, on);
    };
    if (menupad::IsLayerSet(menupad::kWindowLayer)) {
        UiFlagSet(75, 0);
        showHud(keep ? 1 : 0);
    } else {
        UiFlagSet(75, 1);
        showHud(1);
    }
    if (!IsClockRunning() || !menupad::IsFieldLayerEnabled())
        showHud(keep ? 1 : 0);
    // Flag 88 is for multiplayer play only, so this undoes whatever the stages above gave it.
    if (!IsMultiplayerPlayStarted())
        UiFlagSet(88, 0);
    // These requests hide the HUD even when flag 19 asks to keep it, which is why they are tested
    // last.
    if (IsAdhocLobbyRequested() || IsAdhocLeaveRequested() || IsAdhocExchangeRequested())
        showHud(0);
}

void CVillageMenuTask::UpdateNotices()
{
    // A scene that is only requested holds the notices too: it is about to
    // take the screen.
    const bool sceneHeld = GetVillageServices().GetSceneHolderBusy() > 0;
    // Flags 18 and 88 are the values UpdateHudFlags has just set, so with both off no notice is
    // posted and no file error is polled.
    if (sceneHeld || !menupad::IsFieldLayerEnabled() || (UiFlagGet(18) == 0 && UiFlagGet(88) == 0) ||
        NetPlayStateHasCountdown())
        return;
    // One notice at a time: while m_notice is valid no further host state is compared, and a
    // change in the meantime is picked up once the notice has been released.
    if (CanPostSharedPlayNotice() && g_sceneRequests.mapAreaRequest < 0 && !m_notice.IsValid())
        m_notice = PostHostStateNotice();
    if (!m_notice.IsValid() && IsPhase0() && menupad::IsInputFree() && !IsMultiplayerActive() &&
        g_overlayManager != nullptr)
        g_overlayManager->PollFileError();
}

void CVillageMenuTask::StepManage(float)
{
    // The screens come first, because the HUD flags depend on the window layer and the notices
    // depend on the HUD flags.
    UpdateWindowLayer(UpdateChildren());
    UpdateHudFlags();
    UpdateNotices();
    // An open notice keeps the task in this step even if flag 1 has dropped. The return also
    // covers the update that releases it, so flag 1 is looked at on the next one.
    if (m_notice.IsValid()) {
        if (m_notice.IsAnswered() == 1 && m_notice.GetResult() == 0)
            m_notice.Release();
        return;
    }
    if (UiFlagGet(1) == 0) {
        UiFlagSet(88, 0);
        NextStep();
    }
}

void CVillageMenuTask::StepFinish(float) { NextStep(); }

// Called from OnRemove and again from the destructor, so each release is guarded by a null pointer
// or by m_setLoaded and the second run finds nothing left to free.
void CVillageMenuTask::Teardown()
{
    if (m_divination != nullptr) {
        m_divination->Unload();
        DeleteInHeap(m_divination);
        m_divination = nullptr;
    }
    for (CSequence*& child : m_children)
        RemoveTask(child);
    RemoveTask(m_timeGauge);
    RemoveTask(m_playerHud);
    RemoveTask(m_talkBalloon);
    RemoveTask(m_selectBalloon);
    RemoveTask(m_infoWindow);
    if (m_keyGuide != nullptr)
        m_keyGuide->OnRemove();
    RemoveTask(m_keyGuide);
    RemoveTask(m_shockNotice);
    // The layout set goes last, after the screens and HUD objects that may still use it have been
    // deleted.
    if (m_setLoaded && g_menuManager != nullptr) {
        g_menuManager->ReleaseSet("Village", false);
        g_menuManager->UnloadTextureSlot(kLayoutSlot);
        g_menuManager->UnloadDrbSlot(kLayoutSlot);
        m_setLoaded = false;
    }
    UiFlagSet(6, 0);
    UiFlagSet(16, 0);
}

// Compares the host's state with latches that remember what was last announced, and posts a notice
// for the first difference found. One call posts at most one notice; the returned handle is not
// valid when there was nothing to post. For example, busyA at 1 with latch A false posts 7312 and
// sets the latch, and once busyA and busyB are both 0 again the next call posts 7310 and clears
// it.
CNoticeHandle PostHostStateNotice()
{
    CNoticeHandle handle;
    if (IsAdhocExchangeRequested() || IsAdhocTransferRequested() || IsAdhocGiftRequested())
        return handle;
    const CNetMember* host = NetGetHostMember();
    if (host == nullptr || !host->connected || host->sync == nullptr)
        return handle;
    const CNetPlayerSync& state = *host->sync;
    const bool busy = state.busyA != 0 || state.busyB != 0;
    // Only the low four bits count: a status of 0x10 reads as false, 0x12 as true.
    const bool status = (state.status & 0xF) != 0;
    const bool locked = IsAdhocGiftPartnerLocked();
    const bool inputFree = menupad::IsInputFree();

    int32_t message = 0;
    void (*remember)(bool) = nullptr;
    bool value = false;
    if (HostStateLatchA() != busy) {
        message = busy ? 7312 : 7310;
        remember = &SetHostStateLatchA;
        value = busy;
    } else if (HostStateLatchB() != status) {
        message = status ? 7412 : 7410;
        remember = &SetHostStateLatchB;
        value = status;
    } else if (!GiftLockLatchA() && locked && GetAdhocGiftRole() == 0 && inputFree) {
        // Input has to be free for the gift lock notices. Until then the latch stays unset, so the
        // notice is put off and not lost. Role 0 gets this message and role 1 the other one.
        message = 8005;
        remember = &SetGiftLockLatchA;
        value = true;
    } else if (GiftLockLatchA() && !locked) {
        // The end of a lock is not announced; clearing the latch only lets the next lock be
        // announced again.
        SetGiftLockLatchA(false);
        return handle;
    } else if (!GiftLockLatchB() && locked && GetAdhocGiftRole() == 1 && inputFree) {
        message = 8004;
        remember = &SetGiftLockLatchB;
        value = true;
    } else if (GiftLockLatchB() && !locked) {
        SetGiftLockLatchB(false);
        return handle;
    } else {
        return handle;
    }
    NoticeQueuePost(g_noticeQueue, handle, message, kDialogSlot, 1, 2, 0, 1);
    // The latch changes only once the notice has really been posted. After a failed post the
    // difference remains, and a later call tries again.
    if (handle.IsValid())
        remember(value);
    return handle;
}
