#pragma once

#include "app/task/StepSequence.h"
#include "menu/NoticeQueue.h"
#include "menu/OverlayManager.h"

#include <cstdint>

class CLoadingScreen;
class COptionMenu;
class CTutorialMenu;
class CProductTotalPopup;

// The top-level screen of UI flag 0, alive for the whole run: it owns the
// "System" layout set (layout slot 0, texture slot 0) and the four system
// screens that may appear above any scene (loading 17, options 5, tutorial
// 6, product totals 16), and shows disc read errors one message box at a
// time.
class CSystemMenuTask : public CStepSequence<CSystemMenuTask, CFileErrorHost>
{
public:
    using ErrorSource = int32_t (*)();

    CSystemMenuTask();
    // Deletes the children and releases the set and slots.
    void OnRemove() override;

    // With no message up and no hold: takes the disc error and queues 3103,
    // 3104 or 3114 (slot 5) for -1, -2, -3. 1 while the message is up or
    // just queued; the code itself for 0 or any other code; 0 without
    // reading while errors are held. The code is taken only when the queue
    // can take the message, so a full queue loses no error.
    int32_t PollFileError() override;
    // The hold becomes at least frames.
    void HoldFileErrors(int32_t frames) override;
    int32_t IsFileErrorShown() override { return m_errorNotice.IsValid() ? 1 : 0; }

    CLoadingScreen* GetLoadingScreen() const { return m_loading; }
    COptionMenu* GetOptionMenu() const { return m_option; }
    CTutorialMenu* GetTutorialMenu() const { return m_tutorial; }
    CProductTotalPopup* GetProductTotalPopup() const { return m_popup; }
    int32_t GetErrorHold() const { return m_errorHold; }

    // Test seam: where disc errors are taken from, the file system's by
    // default.
    static void SetErrorSource(ErrorSource source);

private:
    void StepLoad(float dt);
    void StepChildren(float dt);
    void StepEnd(float dt);

    static const StepFn kSteps[3];
    static const DrawFn kDraws[1];

    CLoadingScreen* m_loading = nullptr;
    COptionMenu* m_option = nullptr;
    CTutorialMenu* m_tutorial = nullptr;
    CProductTotalPopup* m_popup = nullptr;
    CNoticeHandle m_errorNotice;
    int32_t m_errorHold = 0;
};
