#pragma once

#include "app/task/StepSequence.h"
#include "menu/NoticeQueue.h"

#include <cstdint>

// The notice a shared race shows while it waits for the other consoles
// (UI flag 35, the notice's kind in UI value 28). It posts one message box
// and withdraws it when the flag drops, shown or not.
class CRaceWaitNotice : public CStepSequence<CRaceWaitNotice>
{
public:
    static constexpr int32_t kFlag = 35, kKindValue = 28;
    static constexpr int32_t kMessage = 7420, kDialogSlot = 5;

    CRaceWaitNotice();
    void OnAdd() override;
    void OnRemove() override;

    const CNoticeHandle& GetNotice() const { return m_notice; }

private:
    void StepPost(float dt);
    void StepWait(float dt);

    static const StepFn kSteps[2];
    static const DrawFn kDraws[1];

    CNoticeHandle m_notice;
};
