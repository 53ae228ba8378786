#pragma once

#include "app/task/StepSequence.h"

#include <cstdint>

class CLayoutControl;
class CLayoutDialog;

// The quest gauge on the HUD's "yaruki_set": the bar eases toward UI value
// 0 of maximum value 1, a difference bar shows what is gained or lost, a
// point and the level label ride on the bar's end, and the bar's colours
// cross-fade when the level changes. Only the red bar and point show; the
// blue and green ones lend their colours.
class CQuestGaugeDisplay : public CStepSequence<CQuestGaugeDisplay>
{
public:
    enum Step : int8_t { kOpen = 0, kSteady, kRising, kFalling };
    static constexpr float kEaseFactor = 0.5f;
    static constexpr float kFadeTime = 0.3f;

    CQuestGaugeDisplay();
    bool IsFinished() override { return false; }

    void Attach(CLayoutDialog* dialog);

    int32_t GetStep() const { return m_step; }
    float GetShownValue() const { return m_shown; }
    int32_t GetLevel() const { return m_level; }
    float GetFadeTime() const { return m_fadeTime; }

    // The level of a value: the quest gauge's thresholds, else thirds of
    // UI value 1.
    static int32_t LevelOf(int32_t value);

private:
    void StepOpen(float dt);
    void StepSteady(float dt);
    void StepRising(float dt);
    void StepFalling(float dt);
    void SetBar(CLayoutControl* bar, float value) const;
    void SetLevelBars(float value) const;
    void LayOut(bool rising);
    void ColourPass(float dt);
    void ApplyFade(float b);
    void LevelCheck();

    static const StepFn kSteps[4];
    static const DrawFn kDraws[1];

    CLayoutControl* m_bars[3] = {};
    CLayoutControl* m_difference = nullptr;
    CLayoutControl* m_points[3] = {};
    CLayoutControl* m_labels[3] = {};
    float m_barRect[4] = {};
    uint32_t m_vertexColours[3][4] = {};
    int32_t m_level = 2;
    float m_fadeTime = 0;
    int32_t m_fadeFrom = 2;
    int32_t m_fadeTo = 2;
    uint32_t m_pointColours[3] = {};
    float m_shown = 0;
    int32_t m_target = 0;
};

// The horn of the companion commands (UI value 6: 0 ready, 1 sounding,
// 2 unavailable) on "tuno_hue".
class CQuestHornIndicator : public CStepSequence<CQuestHornIndicator>
{
public:
    static constexpr uint32_t kReady = 0xffffffffu;
    static constexpr uint32_t kUnavailable = 0xff808080u;
    static constexpr float kNoteTime = 1.5f;

    CQuestHornIndicator();
    bool IsFinished() override { return false; }

private:
    void StepFind(float dt);
    void StepShow(float dt);

    static const StepFn kSteps[2];
    static const DrawFn kDraws[1];

    float m_noteTimer = 0;
    int32_t m_previous = 0;
};

// "3/5" beside the name of what the quest asks for (UI values 9 to 14).
class CQuestTargetInfo : public CStepSequence<CQuestTargetInfo>
{
public:
    CQuestTargetInfo();
    bool IsFinished() override { return m_step < 0 || m_step >= 2; }

    // The name of the target by UI values 9 to 12; null for none.
    static const char* TargetName();

private:
    void StepOpen(float dt);
    void StepCount(float dt);
    void ShowCount();

    static const StepFn kSteps[2];
    static const DrawFn kDraws[1];

    int32_t m_shownCount = 0;
};

// The quest field's HUD (UI flag 20) on the "Quest" layout "layout": the
// minimap's walking cat, the horn, the target counter and the quest gauge.
class CQuestHud : public CStepSequence<CQuestHud>
{
public:
    static constexpr int32_t kFlag = 20;
    static constexpr float kArrival = 0.95f;

    CQuestHud();
    ~CQuestHud() override;
    void OnRemove() override;

    bool HasArrived() const { return m_arrived != 0; }
    CQuestGaugeDisplay* GetGaugeDisplay() const { return m_gauge; }

private:
    void StepOpen(float dt);
    void StepMinimap(float dt);
    void Teardown();

    static const StepFn kSteps[2];
    static const DrawFn kDraws[1];

    CLayoutControl* m_area = nullptr;
    CLayoutControl* m_marker = nullptr;
    CLayoutControl* m_frames[4] = {};
    float m_blink = 0;
    float m_previousBlink = -1;
    float m_areaLeft = 0;
    uint8_t m_arrived = 0;
    CQuestGaugeDisplay* m_gauge = nullptr;
    CQuestHornIndicator* m_horn = nullptr;
    CQuestTargetInfo* m_target = nullptr;
    float m_markerWidth = 0;
    float m_travel = 0;
    bool m_tornDown = false;
};
