#pragma once

#include "app/task/StepSequence.h"

#include <cstdint>

class CGameSequence;

// The front of the game: the logo and title screens (opened through UI
// flags 4 and 76), then one game master for the game the player chose. When
// that game ends the title starts over, so in the running game the sequence
// never finishes. Steps 2, 3 and 6 are in its table, but nothing leads to
// them.
class CTitleSequence : public CStepSequence<CTitleSequence>
{
public:
    enum StepIndex : int8_t {
        kStepPrepare = 0,
        kStepRun = 1,
        kStepAdvance = 2,
        kStepWaitNewGame = 3,
        kStepStartGame = 4,
        kStepWaitGame = 5,
        kStepClose = 6,
    };
    // UI flags: the title top-level screen, the logo screen, the title
    // screen, the start chosen, the new-game screen, the tutorial screen; UI
    // value 99 holds the choice (read by nobody here).
    static constexpr int32_t kTopLevelFlag = 4;
    static constexpr int32_t kLogoFlag = 76;
    static constexpr int32_t kTitleFlag = 77;
    static constexpr int32_t kStartChosenFlag = 78;
    static constexpr int32_t kNewGameFlag = 36;
    static constexpr int32_t kTutorialFlag = 6;
    static constexpr int32_t kChoiceValue = 99;
    static constexpr int32_t kBaseLightRow = 9996;
    static constexpr int32_t kBaseLightSlot = 7;

    // Covers the screen at once.
    CTitleSequence();
    ~CTitleSequence() override;

    void OnRemove() override;
    CGameSequence* GetGameSequence() const { return m_gameSequence; }

private:
    void StepPrepare(float dt);
    void StepRun(float dt);
    void StepAdvance(float dt);
    void StepWaitNewGame(float dt);
    void StepStartGame(float dt);
    void StepWaitGame(float dt);
    void StepClose(float dt);
    void DrawNothing() {}

    static const StepFn kSteps[7];
    static const DrawFn kDraws[1];

    CGameSequence* m_gameSequence = nullptr;
    int32_t m_frameCounter = -1;
};
