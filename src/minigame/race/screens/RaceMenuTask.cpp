#include "minigame/race/screens/RaceMenuTask.h"

#include "foundation/memory/HeapAlloc.h"
#include "menu/MenuManager.h"
#include "menu/OverlayManager.h"
#include "menu/UiSystem.h"
#include "minigame/race/screens/RaceCourseSelect.h"
#include "minigame/race/screens/RaceGoalBanner.h"
#include "minigame/race/screens/RaceHud.h"
#include "minigame/race/screens/RaceMultiBackdrop.h"
#include "minigame/race/screens/RaceResult.h"
#include "minigame/race/screens/RaceRetry.h"
#include "minigame/race/screens/RacePigSelect.h"
#include "minigame/race/screens/RaceRacerSelect.h"
#include "minigame/race/screens/RaceSignScreens.h"

#include <iterator>

namespace {

template <typename T>
CSequence* Make()
{
    return NewInHeap<T>(kHeapGameResource);
}

// One maker per UI flag 23..33, in flag order.
using ChildMaker = CSequence* (*)();
constexpr ChildMaker kMakers[CRaceMenuTask::kChildCount] = {
    &Make<CRaceHud>,        &Make<CRaceSetSign>,     &Make<CRaceCountDown>,     &Make<CRaceStartSign>,
    &Make<CRaceGoalBanner>, &Make<CRaceRacerSelect>, &Make<CRacePigSelect>,     &Make<CRaceCourseSelect>,
    &Make<CRaceResult>,     &Make<CRaceRetry>,       &Make<CRaceMultiBackdrop>,
};

// The wait notice, the tutorial menu and the item popup: screens of the
// overlay manager that must not outlive the race's screens.
constexpr int32_t kFlagsClearedAtTeardown[] = {35, 6, 16};

}  // namespace

const CRaceMenuTask::StepFn CRaceMenuTask::kSteps[2] = {&CRaceMenuTask::Load, &CRaceMenuTask::Run};
const CRaceMenuTask::DrawFn CRaceMenuTask::kDraws[1] = {nullptr};

CRaceMenuTask::CRaceMenuTask() : CStepSequence(127, kSteps, kDraws) {}

CRaceMenuTask::~CRaceMenuTask() { Teardown(); }

void CRaceMenuTask::OnRemove() { Teardown(); }

CSequence* CRaceMenuTask::GetChild(int32_t flag) const
{
    const int32_t index = flag - kFirstChildFlag;
    return index >= 0 && index < kChildCount ? m_children[index] : nullptr;
}

void CRaceMenuTask::Update(float dt)
{
    if (m_loading)
        return;
    CStepSequence::Update(dt);
}

void CRaceMenuTask::Load(float)
{
    // A long read keeps the game alive with frames of the UI system, which
    // come back into this task: those frames must not load again.
    m_loading = true;
    if (g_menuManager != nullptr) {
        g_menuManager->LoadDrbSlot(kLayoutSlot, "game:/menu/Drb/Race.drb");
        g_menuManager->LoadTextureSlot(kLayoutSlot, "game:/menu/TexBnd/Race.bnd", -1, 0);
        g_menuManager->RegisterSet(kSetName, "Race.drb", "Race.bnd");
        m_setLoaded = true;
    }
    m_loading = false;
    NextStep();
}

void CRaceMenuTask::Run(float)
{
    for (int32_t i = 0; i < kChildCount; ++i) {
        const bool flagSet = UiFlagGet(kFirstChildFlag + i) != 0;
        if (m_children[i] == nullptr && flagSet) {
            // Without room or without the task list the flag tries again
            // next frame.
            CSequence* child = kMakers[i]();
            if (child != nullptr && (g_overlayManager == nullptr || !g_overlayManager->Add(child))) {
                DeleteInHeap(child);
                child = nullptr;
            }
            m_children[i] = child;
        } else if (m_children[i] != nullptr && !flagSet) {
            DropChild(i);
        }
    }
    if (UiFlagGet(kFlag) == 0)
        m_step = static_cast<int8_t>(std::size(kSteps));
}

void CRaceMenuTask::DropChild(int32_t index)
{
    // RemoveNow runs OnRemove only while the list still holds the child, so
    // a child that finished by itself is not closed twice.
    if (g_overlayManager != nullptr)
        g_overlayManager->RemoveNow(m_children[index]);
    DeleteInHeap(m_children[index]);
    m_children[index] = nullptr;
}

void CRaceMenuTask::Teardown()
{
    if (m_tornDown)
        return;
    m_tornDown = true;
    for (int32_t i = 0; i < kChildCount; ++i) {
        if (m_children[i] == nullptr)
            continue;
        UiFlagSet(kFirstChildFlag + i, 0);
        DropChild(i);
    }
    // The signs' shared place layout outlives the signs; the set goes with it.
    CloseRaceSignPlaces();
    if (m_setLoaded && g_menuManager != nullptr) {
        g_menuManager->ReleaseSet(kSetName, false);
        g_menuManager->UnloadTextureSlot(kLayoutSlot);
        g_menuManager->UnloadDrbSlot(kLayoutSlot);
        m_setLoaded = false;
    }
    for (int32_t flag : kFlagsClearedAtTeardown)
        UiFlagSet(flag, 0);
}
