#pragma once

#include "app/task/StepSequence.h"

#include <cstdint>

class CLayoutDialog;

// The progress display of UI flag 81 while the data install copies the
// game's data: a bar, the percentage, an estimate of the time left, an
// animation with a tick each second. It talks to the install only through
// UI values 100 (cancel asked), 101 (percent; -1 once ended), 102 (restart
// the estimate) and 103 (the install's own question is up).
class CMediaInstallScreen : public CStepSequence<CMediaInstallScreen>
{
public:
    static constexpr int32_t kFlag = 81;
    static constexpr int32_t kCancelValue = 100, kPercentValue = 101, kRestartValue = 102, kQuestionValue = 103;
    static constexpr int32_t kClosingPercent = 98;
    static constexpr const char* kLayoutName = "Layout_media_inst";

    CMediaInstallScreen();
    void OnAdd() override;
    void OnRemove() override;

    float GetElapsed() const { return m_elapsed; }
    bool IsAnimationShown() const { return m_animationShown != 0; }
    bool IsClosed() const { return m_finished != 0; }

private:
    void StepOpen(float dt);
    void StepRun(float dt);
    void SetBar(int32_t percent);

    static const StepFn kSteps[2];
    static const DrawFn kDraws[1];

    CLayoutDialog* m_layout = nullptr;
    CLayoutDialog* m_progress = nullptr;
    int32_t m_lastPercent = 0;
    float m_barWidth = 0;
    float m_elapsed = 0;
    uint8_t m_animationShown = 1;
    uint8_t m_finished = 0;
    float m_soundTimer = 0;
    int32_t m_lastSecond = -1;
};
