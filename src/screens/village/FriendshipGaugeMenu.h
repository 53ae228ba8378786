#pragma once

#include "app/task/StepSequence.h"

#include <cstdint>

class CLayoutControl;
class CLayoutDialog;

// The friendship gauge (UI flag 40): a cat's friendship counting up from UI
// value 43 to UI value 44 over two seconds once the field sets UI value 46
// to 1, then held for 0.8 s and closed. Shows the level name, the number,
// the bar and up to ten stars.
class CFriendshipGaugeMenu : public CStepSequence<CFriendshipGaugeMenu>
{
public:
    static constexpr uint8_t kPriority = 127;
    static constexpr int32_t kFlag = 40;
    static constexpr int32_t kFromValue = 43, kToValue = 44, kStartValue = 46;
    static constexpr int32_t kLevels = 10, kStars = 10;
    static constexpr float kCountSeconds = 2.0f, kHoldSeconds = 0.8f;
    static constexpr const char* kLayoutName = "Village_FE3";

    CFriendshipGaugeMenu();
    ~CFriendshipGaugeMenu() override = default;
    void OnRemove() override;

    // What the gauge shows for a value: the number (one more while the count
    // has only just left the start), the bar's fill and the stars.
    static int32_t ShownValue(float current, int32_t from);
    static float BarRatio(int32_t shown);
    static int32_t StarCount(int32_t shown);

    int32_t GetLevel() const { return m_level; }
    bool IsWaiting() const { return m_step == kStepWait; }
    bool IsCounting() const { return m_step == kStepCount; }

private:
    enum Step : int8_t { kStepOpen = 0, kStepWait, kStepCount, kStepHold, kStepClose };

    void StepOpen(float dt);
    void StepWait(float dt);
    void StepCount(float dt);
    void StepHold(float dt);
    void StepClose(float dt);

    bool ReachedLevel() const;
    void Show();
    void Close();

    static const StepFn kSteps[5];
    static const DrawFn kDraws[1];

    float m_timer = 0;
    float m_speed = 0;
    float m_current = 0;
    int32_t m_level = 0;
    float m_bar[4] = {};
    int32_t m_thresholds[kLevels] = {};
    int32_t m_from = 0, m_to = 0;
    CLayoutDialog* m_friend = nullptr;
    CLayoutControl* m_gauge = nullptr;
};
