/*
 * Writes the game data into a heap buffer and drives the save-data manager until it reports an
 * end. The first pass of the save step creates the manager and the buffer and starts the save;
 * later passes find the manager and only update it. Finish is the common exit for success and
 * failure, while the destructor covers removal in mid-save through m_buffer, which is set only
 * while a save is under way.
 */
#include "screens/save/SaveTask.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapIds.h"
#include "gamedata/GameData.h"
#include "gamedata/SaveImage.h"
#include "menu/UiSystem.h"
#include "save/SaveDataManager.h"

#include <span>

const CSaveTask::StepFn CSaveTask::kSteps[2] = {&CSaveTask::StepStart, &CSaveTask::StepSave};
const CSaveTask::DrawFn CSaveTask::kDraws[1] = {nullptr};

CSaveTask::CSaveTask() : CStepSequence(kPriority, kSteps, kDraws) { UiValueSet(kResultValue, 1); }

CSaveTask::~CSaveTask()
{
    // Removed while the save still ran: nothing is left behind.
    if (m_buffer != nullptr) {
        // The manager was given this buffer as the source of its save, so it is destroyed before
        // the memory is freed.
        DestroySaveDataManager();
        FreeToOwnerHeap(m_buffer);
    }
}

void CSaveTask::StepStart(float) { NextStep(); }

void CSaveTask::StepSave(float dt)
{
    CSaveDataManager* manager = GetSaveDataManager();
    if (manager == nullptr) {
        manager = CreateSaveDataManager();
        const uint32_t size = SaveImageSize();
        m_buffer = static_cast<uint8_t*>(AllocFromHeap(size, kHeapGameResource));
        // No manager or no buffer: a failed write, and no save over nothing.
        if (manager == nullptr || m_buffer == nullptr ||
            !SaveImageWrite(GetGameData(), std::span<uint8_t>(m_buffer, size))) {
            UiValueSet(kResultValue, CSaveDataManager::kResultWriteFailed);
            Finish();
            return;
        }
        // A new manager falls through to the first Update below in the same frame.
        manager->Begin();
        manager->StartListSave(m_buffer, size);
    }
    manager->Update(dt);
    if (manager->GetFinishState() == 0 || manager->IsBusy())
        return;
    // After an error the manager has already shown itself, neither branch applies and the value
    // keeps the 1 set by the constructor.
    if (manager->IsSuccess() != 0)
        UiValueSet(kResultValue, 0);
    else if (manager->GetMessageId() != CSaveDataManager::kEndOwnError)
        UiValueSet(kResultValue, manager->GetResult());
    Finish();
}

void CSaveTask::Finish()
{
    FreeToOwnerHeap(m_buffer);
    // Cleared so that the destructor does not free the buffer or destroy the manager a second
    // time.
    m_buffer = nullptr;
    if (CSaveDataManager* manager = GetSaveDataManager())
        manager->End();
    DestroySaveDataManager();
    UiFlagSet(kFlag, 0);
    NextStep();
}

CSequence* MakeSaveTask(int32_t) { return NewInHeap<CSaveTask>(kHeapGameResource); }
