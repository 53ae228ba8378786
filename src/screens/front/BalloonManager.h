#pragma once

#include "ai/AiMemberSuggestions.h"
#include "app/task/StepSequence.h"

#include <cstdint>

class CLayoutDialog;

// One speech balloon over a companion: the main dialog with the command's
// button and icon, and three tail bubbles down to the cat. It pops in
// bubble by bubble, rises while the command waits, and closes with a flash
// (the cat took the command) or a drop.
class CBalloonScreen : public CStepSequence<CBalloonScreen>
{
public:
    enum Step : int8_t { kFree = 0, kAppear, kPop, kShown, kClose, kReset };
    enum Part : int32_t { kMain = 0, kLarge, kMiddle, kSmall, kPartCount };

    static constexpr float kStartHeight = 125.0f;
    static constexpr float kEndHeight = 50.0f;
    static constexpr float kScreenWidth = 480.0f;

    CBalloonScreen();
    // Balloons live until the quest screen deletes them.
    bool IsFinished() override { return false; }

    void SetDialogs(CLayoutDialog* main, CLayoutDialog* large, CLayoutDialog* middle, CLayoutDialog* small);
    // False (nothing changed) without "Icon_posi" and its shape.
    bool Setup(int32_t button, int32_t icon, const float (&anchor)[2], int32_t sound);
    void SetColour(int32_t index);
    // Scales each of the four dialogs to min(size, 75) x 0.013 of its
    // template's size, the main one about the position, the tails about
    // their centres.
    void Resize(int32_t size);
    void Place();
    void LayOutTails();
    void StartClose(int32_t result);
    void SetAnchor(const float (&anchor)[2]);
    void SetTargetX(float x);

    int32_t GetStep() const { return m_step; }
    bool IsInUse() const { return m_step != kFree; }
    int32_t GetButton() const { return m_button; }
    int32_t GetIcon() const { return m_icon; }
    int32_t GetHandle() const { return m_handle; }
    void SetHandle(int32_t handle) { m_handle = handle; }
    float GetX() const { return m_position[0]; }
    float GetY() const { return m_position[1]; }
    float GetAnchorX() const { return m_anchor[0]; }
    float GetWidth() const;
    CLayoutDialog* GetDialog(int32_t part) const { return part >= 0 && part < kPartCount ? m_dialogs[part] : nullptr; }

private:
    void StepAppear(float dt);
    void StepPop(float dt);
    void StepShown(float dt);
    void StepClose(float dt);
    void StepReset(float dt);
    void ApplyAlpha();
    void SetAlphaAll(uint8_t alpha);
    bool ShowFocus(bool on);

    static const StepFn kSteps[6];
    static const DrawFn kDraws[1];

    int32_t m_handle = -1;
    CLayoutDialog* m_dialogs[kPartCount] = {};
    float m_anchor[2] = {};
    float m_position[2] = {};
    int32_t m_button = 0;
    int32_t m_icon = 0;
    uint8_t m_soundKind = 0;
    uint8_t m_closing = 0;
    uint8_t m_closeResult = 0;
    float m_popTimer = 0;
    float m_closeTimer = 0;
    int32_t m_size = 0;
    int32_t m_popStage = 0;
};

// The three command balloons of a quest field, one per command button
// (square, triangle, circle), kept side by side on screen. One instance,
// made by the quest scene and reached through Get (null while there is
// none); while it exists the AI opens and answers its balloons through it.
class CBalloonManager final : public IAiBalloons
{
public:
    static constexpr int32_t kCount = 3;
    static constexpr float kPopSpeed = 60.0f;
    static constexpr float kMaxStep = 10.0f;

    // Made in the game-resource heap; nothing when one exists.
    static void Create();
    static void Destroy();
    static CBalloonManager* Get();

    // Opens the twelve layouts of the selected set.
    void Init();
    // Gives balloon 0..2 its four layouts (hidden); ignored for another
    // index or when one is missing.
    void Register(int32_t index, CBalloonScreen* balloon);
    void CloseLayouts();
    // The quest screen deletes its balloons before the manager goes.
    void ForgetScreens()
    {
        for (CBalloonScreen*& b : m_balloons)
            b = nullptr;
    }
    // Once a frame: keeps the balloons in button order without overlap.
    void Arrange();

    // The handle; -1 when none is free, the button is out of 0..2 or already
    // shown, or its balloon is not registered. Colours outside 0..2 show
    // colour 0.
    int32_t Open(int32_t button, int32_t icon, const float position[3], int32_t colour, int32_t sound) override;
    // result 1: the cat took the command.
    void Close(int32_t handle, int32_t result) override;
    void Move(int32_t handle, const float position[3]) override;
    void SetSize(int32_t handle, int32_t size) override;
    bool AllFree() const override;
    bool IsButtonShown(int32_t button) const override;

    CBalloonScreen* GetBalloon(int32_t i) const { return i >= 0 && i < kCount ? m_balloons[i] : nullptr; }
    int32_t GetInUseCount() const;
    // The result the last balloon of a button closed with; -1 before any.
    int32_t GetLastCloseResult(int32_t button) const
    {
        return button >= 0 && button < kCount ? m_lastResults[button] : -1;
    }

    // Elapsed over total time of the companions' current command, 0..1; 0
    // without their command manager.
    static float CommandRatio();
    static float CommandTotalTime();

private:
    CBalloonScreen* Find(int32_t handle) const;

    CBalloonScreen* m_balloons[kCount] = {};
    int32_t m_lastResults[kCount] = {-1, -1, -1};
    int32_t m_nextHandle = 0;
};
