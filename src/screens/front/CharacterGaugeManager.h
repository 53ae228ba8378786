#pragma once

#include "app/task/StepSequence.h"

#include <cstdint>

class CLayoutControl;
class CLayoutDialog;

// What a gauge reads of its character each frame.
struct GaugeTarget
{
    bool qualifies = false;  // resolves, active, not friendly, not blocked
    uint16_t statusFlags = 0;
    bool loaderFlag4 = false;
    int32_t hitPoints = 0;
    int32_t maxHitPoints = 0;
    bool hasNode = false;  // the tracked model node exists
    float node[3] = {};    // its world position
};
using GaugeTargetReader = bool (*)(int32_t handle, GaugeTarget* out);

// The hit-point gauge over one character of a quest field: it follows the
// character's head on screen, shows a red bar for its hit points and a
// yellow trail that catches up, and fades out 2 s after the last hit.
class CCharacterGauge : public CStepSequence<CCharacterGauge>
{
public:
    enum Step : int8_t { kFree = 0, kStart, kTracking, kFade, kReset, kHiddenFade, kHiddenWait };

    static constexpr float kShowTime = 2.0f;
    static constexpr float kFadeTime = 0.5f;
    static constexpr float kTrailSpeed = 10.0f;
    static constexpr int32_t kTrackedNode = 75;

    CCharacterGauge();
    void OnRemove() override;
    // Gauges live until the quest screen deletes them.
    bool IsFinished() override { return false; }

    // Keeps the layout and its bars; the red bar's rectangle is the full bar.
    void Attach(CLayoutDialog* layout);
    CLayoutDialog* GetLayout() const { return m_layout; }

    int32_t GetStep() const { return m_step; }
    int32_t GetCharacter() const { return m_character; }
    int32_t GetTrail() const { return m_trail; }
    float GetShowTime() const { return m_showTime; }
    bool IsInUse() const { return m_step != kFree; }

    // Called by the manager.
    void Take(int32_t handle);
    void Refresh();
    void Release() { m_released = 1; }

    // Test seam: how gauges read their characters, the character manager
    // unless a test or a benchmark hands another (null: back to it).
    static void SetTargetReader(GaugeTargetReader reader);

private:
    void StepStart(float dt);
    void StepTracking(float dt);
    void StepFade(float dt);
    void StepReset(float dt);
    void UpdateBars(const GaugeTarget& target, float dt);
    void SetAlpha(uint8_t alpha);

    static const StepFn kSteps[7];
    static const DrawFn kDraws[1];

    CLayoutDialog* m_layout = nullptr;
    CLayoutControl* m_red = nullptr;
    CLayoutControl* m_yellow = nullptr;
    float m_barRect[4] = {};
    int32_t m_character = -1;
    int32_t m_trail = 0;
    float m_showTime = 0;
    float m_fadeTime = 0;
    int32_t m_released = 0;
};

// The six gauges of a quest field, of which at most three show at once. One
// instance, made by the quest scene and reached through Get (null while
// there is none).
class CCharacterGaugeManager
{
public:
    static constexpr int32_t kGaugeCount = 6;
    static constexpr int32_t kMaxShown = 3;

    // Made in the game-resource heap; nothing when one exists.
    static void Create();
    static void Destroy();
    static CCharacterGaugeManager* Get();

    // Opens "Gauge1".."Gauge6" from "Enemy_gage" of the selected set;
    // nothing without a menu manager.
    void Init();
    // Hands gauge index 0..5 its layout (hidden); other indices ignored.
    void Register(int32_t index, CCharacterGauge* gauge);
    void CloseLayouts();
    // The quest screen deletes its gauges before the manager goes.
    void ForgetGauges()
    {
        for (CCharacterGauge*& g : m_gauges)
            g = nullptr;
    }
    // 1 when a gauge shows the character (just before its hit points drop).
    int32_t ShowGauge(int32_t handle);

    CCharacterGauge* GetGauge(int32_t i) const { return i >= 0 && i < kGaugeCount ? m_gauges[i] : nullptr; }
    // The last character a gauge was asked for, -1 before any.
    int32_t GetLastAsked() const { return m_lastAsked; }

private:
    CCharacterGauge* m_gauges[kGaugeCount] = {};
    int32_t m_lastAsked = -1;
};
