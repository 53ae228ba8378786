/*
 * Keeps four system screens in step with their UI flags, checking every frame. Loading the
 * "System" layout set comes first; the children step then runs until flag 0 clears, and OnRemove
 * takes down the screens and the set. Disc errors arrive by a separate path: PollFileError posts a
 * message into m_errorNotice, and StepChildren releases it once answered and counts down the hold
 * that silences polling.
 */
#include "screens/front/SystemMenuTask.h"

#include "field/TalkManager.h"
#include "foundation/memory/HeapAlloc.h"
#include "fs/FileSync.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/UiSystem.h"
#include "screens/front/LoadingScreen.h"
#include "screens/front/OptionMenu.h"
#include "screens/front/ProductTotalPopup.h"
#include "screens/front/TutorialMenu.h"

namespace {

constexpr int32_t kSystemFlag = 0, kLoadingFlag = 17, kOptionFlag = 5, kTutorialFlag = 6, kPopupFlag = 16;
constexpr int32_t kTutorialListValue = 30;
constexpr int32_t kDialogMessages = 5;

CSystemMenuTask::ErrorSource s_errorSource = &TakeLastError;

// Makes the child and hands it to the overlay's task list; null when it
// cannot be made or the list has no room (tried again next frame).
template <typename Child>
Child* AddChild()
{
    Child* child = NewInHeap<Child>(kHeapGameResource);
    if (child == nullptr)
        return nullptr;
    // A refused child is still ours, so it is deleted here and the caller's pointer stays null.
    if (g_overlayManager == nullptr || !g_overlayManager->Add(child)) {
        DeleteInHeap(child);
        return nullptr;
    }
    return child;
}

// Takes the child off the overlay list before freeing it, so the list is never left with a
// dangling pointer. Nulling the reference lets FollowFlag create the screen again later.
template <typename Child>
void RemoveChild(Child*& child)
{
    if (child == nullptr)
        return;
    if (g_overlayManager != nullptr)
        g_overlayManager->RemoveNow(child);
    DeleteInHeap(child);
    child = nullptr;
}

// Creates the child while its flag is set, deletes it once clear. 1 when it
// was created, -1 when it was deleted, 0 otherwise.
template <typename Child>
int32_t FollowFlag(Child*& child, int32_t flag)
{
    const bool set = UiFlagGet(flag) != 0;
    if (child == nullptr && set) {
        child = AddChild<Child>();
        // A failed creation reports 0, not 1, so StepChildren does not enable the window layer for
        // a screen that isn't there.
        return child != nullptr ? 1 : 0;
    }
    if (child != nullptr && !set) {
        RemoveChild(child);
        return -1;
    }
    return 0;
}

}  // namespace

const CSystemMenuTask::StepFn CSystemMenuTask::kSteps[3] = {&CSystemMenuTask::StepLoad, &CSystemMenuTask::StepChildren,
                                                            &CSystemMenuTask::StepEnd};
const CSystemMenuTask::DrawFn CSystemMenuTask::kDraws[1] = {nullptr};

CSystemMenuTask::CSystemMenuTask() : CStepSequence(127, kSteps, kDraws) {}

void CSystemMenuTask::SetErrorSource(ErrorSource source)
{
    s_errorSource = source != nullptr ? source : &TakeLastError;
}

void CSystemMenuTask::StepLoad(float)
{
    m_errorHold = 0;
    if (g_menuManager != nullptr) {
        g_menuManager->LoadCommonBinder("game:/menu/DrbBnd/CommonDrb.bnd", -1);
        g_menuManager->LoadDrbSlot(0, "game:/menu/Drb/System.drb");
        g_menuManager->LoadTextureSlot(0, "game:/menu/TexBnd/System.bnd", -1, 0);
        g_menuManager->RegisterSet("System", "System.drb", "System.bnd");
    }
    // The loading flag may already be set at startup; making the screen here saves waiting for the
    // first StepChildren.
    if (m_loading == nullptr && UiFlagGet(kLoadingFlag) != 0)
        m_loading = AddChild<CLoadingScreen>();
    NextStep();
}

void CSystemMenuTask::StepChildren(float)
{
    FollowFlag(m_loading, kLoadingFlag);
    FollowFlag(m_option, kOptionFlag);

    // The village tutorial list keeps the window layer itself (value 30 = 1).
    const int32_t tutorial = FollowFlag(m_tutorial, kTutorialFlag);
    // The layer changes only on the frame the screen appears or goes, so enables and disables stay
    // paired while the list value holds still.
    if (tutorial == 1 && UiValueGet(kTutorialListValue) == 0)
        menupad::EnableLayer(menupad::kWindowLayer);
    else if (tutorial == -1 && UiValueGet(kTutorialListValue) == 0)
        menupad::DisableLayer(menupad::kWindowLayer);

    // The popup may open in the middle of a talk, whose window keeps the layer.
    const int32_t popup = FollowFlag(m_popup, kPopupFlag);
    if (popup == 1)
        menupad::EnableLayer(menupad::kWindowLayer);
    else if (popup == -1 && !(g_talkManager != nullptr && g_talkManager->IsBusy()))
        menupad::DisableLayer(menupad::kWindowLayer);

    if (UiFlagGet(kSystemFlag) == 0)
        NextStep();
    // Until this release the handle stays valid, and PollFileError keeps answering 1 without
    // taking another error.
    if (m_errorNotice.IsValid() && m_errorNotice.IsAnswered() == 1 && m_errorNotice.GetResult() == 0)
        m_errorNotice.Release();
    // The hold is counted in runs of this step: a hold of 30 silences polling until 30 runs have
    // passed.
    if (m_errorHold > 0)
        --m_errorHold;
}

void CSystemMenuTask::StepEnd(float) { NextStep(); }

void CSystemMenuTask::OnRemove()
{
    // Screens go before the set and slots, so none outlives the layouts loaded in StepLoad.
    RemoveChild(m_popup);
    RemoveChild(m_tutorial);
    RemoveChild(m_option);
    RemoveChild(m_loading);
    if (g_menuManager != nullptr) {
        g_menuManager->ReleaseSet("System", false);
        g_menuManager->UnloadCommonBinder();
        g_menuManager->UnloadTextureSlot(0);
        g_menuManager->UnloadDrbSlot(0);
    }
}

int32_t CSystemMenuTask::PollFileError()
{
    // The hold is tested before the notice, so a held poll answers 0 even while a message is up.
    if (m_errorHold > 0)
        return 0;
    if (m_errorNotice.IsValid())
        return 1;
    if (g_noticeQueue == nullptr || !g_noticeQueue->CanPost())
        return 0;
    const int32_t code = s_errorSource();
    int32_t messageId = 0;
    switch (code) {
    case -1:
        messageId = 3103;
        break;
    case -2:
        messageId = 3104;
        break;
    case -3:
        messageId = 3114;
        break;
    default:
        return code;
    }
    NoticeQueuePost(g_noticeQueue, m_errorNotice, messageId, kDialogMessages, 1, 2, 0, 1);
    return m_errorNotice.IsValid() ? 1 : 0;
}

void CSystemMenuTask::HoldFileErrors(int32_t frames)
{
    // A shorter request never cuts a longer hold: with 30 left, asking for 10 leaves 30.
    if (frames > m_errorHold)
        m_errorHold = frames;
}
