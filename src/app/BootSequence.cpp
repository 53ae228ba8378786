/*
 * Brings the game up and down in six steps, each of which does its work and then calls NextStep.
 * Resident data comes first, then the game state, then the title sequence, and the later steps
 * take them down in the opposite order. Two flags record which of the first two are standing, so
 * that the destructor does only the teardown that the steps have not done. The menu title messages
 * lie outside the steps and follow OnAdd and OnRemove.
 */
#include "app/BootSequence.h"

#include "app/TaskManager.h"
#include "app/TitleSequence.h"
#include "field/FieldTargetState.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "fs/BinderFile.h"
#include "gamedata/GameData.h"
#include "menu/UiSystem.h"
#include "platform/kernel/System.h"
#include "resource/MessageBank.h"
#include "resource/ParamFileBank.h"
#include "resource/ParamManager.h"
#include "sfx/SfxManager.h"
#include "village/VillageClock.h"

// The entries must match the count of 80: the language fills a short list with zeros, which would
// attach key 0 a second time. UnloadResident goes through the same list.
const int32_t CBootSequence::ResidentParamKeys[kResidentParamKeyCount] = {
    2,  0,  1,  4,  3,  5,  6,  7,  8,  9,  11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
    29, 30, 31, 32, 34, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 35, 36, 37, 54, 55, 56,
    66, 67, 68, 69, 70, 71, 73, 74, 75, 76, 77, 78, 79, 80, 82, 83, 84, 85, 86, 87, 88, 89, 28, 10, 90, 91,
};

// The paths go to the message bank exactly as written, so the spelling "Breif" has to stay for as
// long as the files are named that way.
const CBootSequence::MessageSlotFile CBootSequence::ResidentMessages[kResidentMessageCount] = {
    {2, "game:/msg/Help.fmg"},
    {3, "game:/msg/KeyGuide.fmg"},
    {4, "game:/msg/Item.fmg"},
    {5, "game:/msg/Dialog.fmg"},
    {6, "game:/msg/TutorialTitle.fmg"},
    {7, "game:/msg/TutorialBreif.fmg"},
    {18, "game:/msg/VlgTutorialTitle.fmg"},
    {19, "game:/msg/VlgTutorialBreif.fmg"},
};

// The order must agree with the kStep constants in the header; entry 3, for instance, has to be
// the function for kStepWaitTitle.
const CBootSequence::StepFn CBootSequence::kSteps[6] = {
    &CBootSequence::StepWait,      &CBootSequence::StepLoadResident, &CBootSequence::StepStartTitle,
    &CBootSequence::StepWaitTitle, &CBootSequence::StepEndTitle,     &CBootSequence::StepUnloadResident,
};

CBootSequence::CBootSequence() : CStepSequence(127, kSteps) {}

CBootSequence::~CBootSequence()
{
    DeleteInHeap(m_titleSequence);
    m_titleSequence = nullptr;
    if (m_gameStateMade)
        EndGameState();
    if (m_residentLoaded)
        UnloadResident();
    // Freed last, because attached tables point into its memory. The unload step leaves the binder
    // alone, so this is the one place that deletes it.
    DeleteInHeap(m_residentBinder);
    m_residentBinder = nullptr;
}

void CBootSequence::OnAdd()
{
    if (CMessageBank* bank = GetMessageBank())
        bank->Load(GetHeap(kHeapGameResource), kMenuTitleMessages.slot, kMenuTitleMessages.path, false, false);
}

void CBootSequence::OnRemove()
{
    if (CMessageBank* bank = GetMessageBank())
        bank->Unload(kMenuTitleMessages.slot);
}

void CBootSequence::StepWait(float)
{
    // Counts down before testing: the first five calls bring 5 down to 0 and stay, the sixth
    // reaches -1 and moves on.
    if (--m_wait < 0)
        NextStep();
}

void CBootSequence::StepLoadResident(float)
{
    LoadResident();
    NextStep();
}

void CBootSequence::StepStartTitle(float)
{
    if (CGameData* data = CreateGameData())
        data->BootInit();
    CreateVillageClock();
    if (g_villageClock != nullptr)
        g_villageClock->ClockBootHook();
    CFieldTargetState::Create();
    // Set before the title sequence is made, so that a boot deleted while the title runs still
    // ends the game state.
    m_gameStateMade = true;

    UiFlagSet(0, 1);
    UiFlagSet(17, 0);

    m_titleSequence = NewInHeap<CTitleSequence>(kHeapGameResource);
    if (g_taskManager != nullptr)
        g_taskManager->Add(m_titleSequence);
    NextStep();
}

void CBootSequence::StepWaitTitle(float)
{
    // If no title sequence could be made, the boot stays in this step.
    if (m_titleSequence != nullptr && m_titleSequence->IsDone())
        NextStep();
}

void CBootSequence::StepEndTitle(float)
{
    DeleteInHeap(m_titleSequence);
    m_titleSequence = nullptr;
    EndGameState();
    NextStep();
}

void CBootSequence::StepUnloadResident(float)
{
    UnloadResident();
    NextStep();
}

void CBootSequence::LoadResident()
{
    CHeap* heap = GetHeap(kHeapGameResource);
    // A binder from an earlier load is used again instead of being read a second time.
    if (m_residentBinder == nullptr) {
        m_residentBinder = NewInHeap<CBinderFile>(kHeapGameResource, heap);
        // The resident tables are what every screen reads: the game cannot go
        // on without them.
        if (m_residentBinder != nullptr && !m_residentBinder->Load(kResidentBinderPath))
            plat::ReportFileFault(kResidentBinderPath, "cannot be read, or is no binder", true);
    }

    // The tables point into the binder's memory: it stays loaded while they
    // are attached. A table the binder lacks is attached without rows.
    if (CParamManager* params = GetParamManager(); params != nullptr && m_residentBinder != nullptr) {
        for (int32_t key : ResidentParamKeys)
            params->AttachTableFromBinder(heap, key, *m_residentBinder);
    }

    if (CMessageBank* bank = GetMessageBank()) {
        for (const MessageSlotFile& file : ResidentMessages)
            bank->Load(heap, file.slot, file.path, false, false);
    }

    if (CParamFileBank* casts = GetParamFileBank())
        casts->LoadTable(heap, kTestCastSlot, kTestCastPath);

    CreateSfxManager();
    // Set even if a manager was absent and its part was skipped; UnloadResident tests for each
    // manager again.
    m_residentLoaded = true;
}

void CBootSequence::UnloadResident()
{
    // Takes back the flag that StepStartTitle set.
    UiFlagSet(0, 0);
    DestroySfxManager();
    if (CMessageBank* bank = GetMessageBank()) {
        for (const MessageSlotFile& file : ResidentMessages)
            bank->Unload(file.slot);
    }
    if (CParamManager* params = GetParamManager()) {
        for (int32_t key : ResidentParamKeys)
            params->UnloadTable(key);
    }
    if (CParamFileBank* casts = GetParamFileBank())
        casts->UnloadTable(kTestCastSlot);
    m_residentLoaded = false;
}

// The clock and the field target state go before the game data, which was made ahead of them.
// Clearing the flag at the end keeps the destructor from running this again after StepEndTitle.
void CBootSequence::EndGameState()
{
    if (g_villageClock != nullptr)
        g_villageClock->ClockShutdownHook();
    DestroyVillageClock();
    CFieldTargetState::Destroy();
    if (CGameData* data = GetGameData())
        data->Shutdown();
    DestroyGameData();
    m_gameStateMade = false;
}
