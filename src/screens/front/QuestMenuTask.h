#pragma once

#include "app/task/StepSequence.h"

#include <cstdint>

class CBalloonScreen;
class CCharacterGauge;
class CCultureShockNotice;
class CQuestHud;

// The quest-clear (flag 21) and quest-failed (flag 22) screens: the layout
// plays, a sound follows after 0.2 s, and the flag clears itself after the
// UI system's display time (or at once when another clears it).
class CQuestResultScreen : public CStepSequence<CQuestResultScreen>
{
public:
    static constexpr float kSoundDelay = 0.2f;

    CQuestResultScreen(int32_t flag, const char* layout, int32_t sound, float displayTime);
    void OnRemove() override;

    float GetElapsed() const { return m_elapsed; }
    bool WasSoundPlayed() const { return m_soundPlayed != 0; }

private:
    void StepOpen(float dt);
    void StepShow(float dt);

    static const StepFn kSteps[2];
    static const DrawFn kDraws[1];

    int32_t m_flag;
    const char* m_layout;
    int32_t m_sound;
    float m_displayTime;
    float m_elapsed = 0;
    int32_t m_soundPlayed = 0;
};

class CQuestClearScreen : public CQuestResultScreen
{
public:
    CQuestClearScreen();
};

class CQuestFailedScreen : public CQuestResultScreen
{
public:
    CQuestFailedScreen();
};

// The banner of one picked-up item on the "System" layout
// "Cultureshock_menu", fed by the pickup notice queue, a second each.
class CQuestItemBanner : public CStepSequence<CQuestItemBanner>
{
public:
    enum Step : int8_t { kOpen = 0, kWait, kShow };
    static constexpr float kShowTime = 1.0f;
    static constexpr int32_t kLineSize = 32;

    CQuestItemBanner();
    void OnRemove() override;
    bool IsFinished() override { return false; }

    void SetEnabled(bool on) { m_enabled = on ? 1 : 0; }
    int32_t GetStep() const { return m_step; }
    const char* GetLine() const { return m_line; }

    // The obtained line of an item name (the name, then the program's
    // Japanese "obtained" suffix), the name cut at a character boundary to fit.
    static void FormatLine(const char* name, char (&line)[kLineSize]);

private:
    void StepOpen(float dt);
    void StepWait(float dt);
    void StepShow(float dt);

    static const StepFn kSteps[3];
    static const DrawFn kDraws[1];

    float m_elapsed = 0;
    int32_t m_enabled = 1;
    char m_line[kLineSize] = {};
};

// Keeps culture-shock notices and item banners from overlapping; pending
// culture-shock notices go first.
class CQuestNoticeHost : public CStepSequence<CQuestNoticeHost>
{
public:
    CQuestNoticeHost();
    void OnRemove() override;
    bool IsFinished() override { return false; }

    CCultureShockNotice* GetPopup() const { return m_popup; }
    CQuestItemBanner* GetBanner() const { return m_banner; }

private:
    void StepCreate(float dt);
    void StepArbitrate(float dt);

    static const StepFn kSteps[2];
    static const DrawFn kDraws[1];

    CCultureShockNotice* m_popup = nullptr;
    CQuestItemBanner* m_banner = nullptr;
};

// The screen layer of the quest field (UI flag 2): it owns the "Quest"
// layout set, the HUD (while flag 20 is set at its start), the notice host, the six character gauges, the three command
// balloons and the clear and failed screens.
class CQuestMenuTask : public CStepSequence<CQuestMenuTask>
{
public:
    static constexpr int32_t kFlag = 2;
    static constexpr int32_t kLayoutSlot = 2;
    static constexpr int32_t kClearFlag = 21;
    static constexpr int32_t kFailedFlag = 22;
    static constexpr int32_t kGaugeCount = 6;
    static constexpr int32_t kBalloonCount = 3;

    CQuestMenuTask();
    ~CQuestMenuTask() override;
    void OnRemove() override;

    CQuestHud* GetHud() const { return m_hud; }
    CQuestNoticeHost* GetNoticeHost() const { return m_noticeHost; }
    CQuestResultScreen* GetClearScreen() const { return m_clear; }
    CQuestResultScreen* GetFailedScreen() const { return m_failed; }
    CCharacterGauge* GetGauge(int32_t i) const { return i >= 0 && i < kGaugeCount ? m_gauges[i] : nullptr; }
    CBalloonScreen* GetBalloon(int32_t i) const { return i >= 0 && i < kBalloonCount ? m_balloons[i] : nullptr; }

private:
    void StepLoad(float dt);
    void StepChildren(float dt);
    void Teardown();

    static const StepFn kSteps[2];
    static const DrawFn kDraws[1];

    CQuestHud* m_hud = nullptr;
    CQuestNoticeHost* m_noticeHost = nullptr;
    CBalloonScreen* m_balloons[kBalloonCount] = {};
    CCharacterGauge* m_gauges[kGaugeCount] = {};
    CQuestResultScreen* m_clear = nullptr;
    CQuestResultScreen* m_failed = nullptr;
    bool m_setLoaded = false;
    bool m_tornDown = false;
};
