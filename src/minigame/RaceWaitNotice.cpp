/*
 * Posts one message box to the notice queue, then polls the UI flag and releases the box once the
 * flag reads zero. The window pad layer stays enabled from OnAdd to OnRemove.
 */
#include "minigame/RaceWaitNotice.h"

#include "menu/MenuPad.h"
#include "menu/UiSystem.h"
#include "resource/MessageBank.h"

const CRaceWaitNotice::StepFn CRaceWaitNotice::kSteps[2] = {&CRaceWaitNotice::StepPost, &CRaceWaitNotice::StepWait};
const CRaceWaitNotice::DrawFn CRaceWaitNotice::kDraws[1] = {nullptr};

CRaceWaitNotice::CRaceWaitNotice() : CStepSequence(127, kSteps, kDraws) {}

void CRaceWaitNotice::OnAdd() { menupad::EnableLayer(menupad::kWindowLayer); }

void CRaceWaitNotice::OnRemove() { menupad::DisableLayer(menupad::kWindowLayer); }

void CRaceWaitNotice::StepPost(float)
{
    // Kind 0 closes with a sound only while the race asks for it; otherwise
    // the box closes silently.
    if (GetMessageBank() != nullptr && !m_notice.IsValid())
        NoticeQueuePost(g_noticeQueue, m_notice, kMessage, kDialogSlot, 0, 4, 1, UiValueGet(kKindValue) != 0 ? 1 : 0);
    // Advances even when nothing was posted, so the wait for the flag runs either way.
    NextStep();
}

void CRaceWaitNotice::StepWait(float)
{
    if (UiFlagGet(kFlag) != 0)
        return;
    m_notice.Release();
    m_step = -1;
}
