/*
 * Moves the game between the title and a running game by writing m_step: prepare, run, start game,
 * wait for the game, then prepare again. StepPrepare takes the title's sound bank and animation
 * heap and redirects textures; StepStartGame undoes this before it makes the game master. The
 * sequence owns m_gameSequence until StepWaitGame or the destructor deletes it.
 */
#include "app/TitleSequence.h"

#include "app/GameSequence.h"
#include "app/core/HeapTable.h"
#include "app/TaskManager.h"
#include "foundation/memory/HeapAlloc.h"
#include "graphics/FadeSet.h"
#include "graphics/SceneLightSystem.h"
#include "menu/UiSystem.h"
#include "sound/GameSound.h"

#include <initializer_list>

const CTitleSequence::StepFn CTitleSequence::kSteps[7] = {
    &CTitleSequence::StepPrepare,     &CTitleSequence::StepRun,       &CTitleSequence::StepAdvance,
    &CTitleSequence::StepWaitNewGame, &CTitleSequence::StepStartGame, &CTitleSequence::StepWaitGame,
    &CTitleSequence::StepClose,
};
const CTitleSequence::DrawFn CTitleSequence::kDraws[1] = {&CTitleSequence::DrawNothing};

CTitleSequence::CTitleSequence() : CStepSequence(127, kSteps, kDraws) { FadeOut(0, 0); }

CTitleSequence::~CTitleSequence() { DeleteInHeap(m_gameSequence); }

// May run after StepStartGame has done the same cleanup; DropAnimationHeap then just returns false
// because the heap is gone.
void CTitleSequence::OnRemove()
{
    StopAllSoundsAndWait();
    UnloadSeBank();
    ResetBgmPrepareFlag();
    if (g_sceneLightSystem != nullptr)
        g_sceneLightSystem->Clear();
    DropAnimationHeap();
}

void CTitleSequence::StepPrepare(float)
{
    // Nothing has been taken yet, so the step can simply be tried again on the next frame.
    if (TitleHoldsAtStart())
        return;
    CreateAnimationHeap();
    UseResourceHeapForTextures();
    ResetBgmPrepareFlag();
    LoadSeBank("title.sec");
    // A quest-view game skips the title screens but still goes through StepStartGame, which undoes
    // the bank and heap setup above.
    if (BeginQuestViewGame()) {
        m_step = kStepStartGame;
        return;
    }
    UiFlagSet(kTopLevelFlag, 1);
    UiFlagSet(kLogoFlag, 1);
    if (g_sceneLightSystem != nullptr)
        g_sceneLightSystem->LoadLight(kBaseLightSlot, kBaseLightRow);
    NextStep();
}

void CTitleSequence::StepRun(float dt)
{
    if (g_sceneLightSystem != nullptr)
        g_sceneLightSystem->Update(dt);
    // The choice (UI value 99) is not looked at: every start goes the same way.
    if (IsFadeCovered(0) && UiFlagGet(kStartChosenFlag) != 0)
        m_step = kStepStartGame;
}

void CTitleSequence::StepAdvance(float) { NextStep(); }

void CTitleSequence::StepWaitNewGame(float dt)
{
    if (g_sceneLightSystem != nullptr)
        g_sceneLightSystem->Update(dt);
    if (UiFlagGet(kNewGameFlag) == 0)
        m_step = kStepStartGame;
}

void CTitleSequence::StepStartGame(float)
{
    StopAllSoundsAndWait();
    UnloadSeBank();
    ResetBgmPrepareFlag();
    // StepRun tests kStartChosenFlag: left set, it would start another game as soon as the next
    // title finds fade layer 0 covered.
    for (int32_t flag : {kTopLevelFlag, kLogoFlag, kTitleFlag, kStartChosenFlag})
        UiFlagSet(flag, 0);
    UseTextureHeapForTextures();
    DropAnimationHeap();
    // The game master is made right after the animation heap has gone.
    m_gameSequence = NewInHeap<CGameSequence>(kHeapGameResource);
    if (g_taskManager != nullptr)
        g_taskManager->Add(m_gameSequence);
    NextStep();
}

void CTitleSequence::StepWaitGame(float)
{
    // Without a game master there is nothing to wait for, and the title starts over.
    if (m_gameSequence != nullptr && !m_gameSequence->IsDone())
        return;
    DeleteInHeap(m_gameSequence);
    m_gameSequence = nullptr;
    m_step = kStepPrepare;
}

void CTitleSequence::StepClose(float)
{
    if (--m_frameCounter < 0) {
        for (int32_t flag : {kTopLevelFlag, kTutorialFlag, kTitleFlag, kStartChosenFlag, kLogoFlag})
            UiFlagSet(flag, 0);
        UiValueSet(kChoiceValue, 0);
        m_frameCounter = 3;
    } else if (m_frameCounter == 0) {
        NextStep();
    }
}
