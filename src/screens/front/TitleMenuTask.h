#pragma once

#include "app/task/StepSequence.h"
#include "menu/NoticeQueue.h"

#include <cstdint>

// The front end's top-level screen (UI flag 4): it holds the "Title" layout
// set and the front screens' message files, shows the start-up notices, and
// makes and deletes the logo screen (flag 76), the title screen (flag 77)
// and the new-game screen (flag 36) by their flags, as tasks of the overlay
// manager.
class CTitleMenuTask : public CStepSequence<CTitleMenuTask>
{
public:
    enum StepIndex : int8_t { kStepLoad, kStepStartupNotice, kStepStickNotice, kStepChildren };
    static constexpr int32_t kOwnFlag = 4;
    static constexpr int32_t kLogoFlag = 76;
    static constexpr int32_t kTitleFlag = 77;
    static constexpr int32_t kNewGameFlag = 36;
    static constexpr int32_t kBackgroundFlag = 82;
    static constexpr int32_t kMenuSlot = 3;
    static constexpr int32_t kStartupMessage = 1006;
    static constexpr int32_t kNoStickMessage = 1000;
    static constexpr int32_t kDialogSlot = 5;

    // Test seam: whether a memory stick is in the slot (null: the file
    // layer's watcher, the game's answer).
    static void SetMemoryStickQuery(bool (*query)());

    CTitleMenuTask();
    ~CTitleMenuTask() override = default;

    void OnRemove() override;

    CSequence* GetLogoScreen() const { return m_children[0]; }
    CSequence* GetTitleScreen() const { return m_children[1]; }
    CSequence* GetNewGameScreen() const { return m_children[2]; }
    const CNoticeHandle& GetNotice() const { return m_notice; }

private:
    void StepLoad(float dt);
    void StepStartupNotice(float dt);
    void StepStickNotice(float dt);
    void StepChildren(float dt);
    void DrawNothing() {}
    // True once the notice of message has been answered with 0 (posted on
    // the first call, again while the queue is full).
    bool RunNotice(int32_t message);

    static const StepFn kSteps[4];
    static const DrawFn kDraws[1];

    CSequence* m_children[3] = {};
    CNoticeHandle m_notice;
};

// The title top-level screen for the overlay manager's slot of flag 4.
CSequence* MakeTitleMenuTask(int32_t argument);
