/*
 * Runs the platform's save utility for one list save, list load or auto load at a time. A start
 * call fills the parameters, lends the volatile memory to the utility and enters the Utility
 * phase; Update then has to be called repeatedly to drive the utility, take the memory back and
 * pass the outcome to OnUtilityDone. A successful list save goes through a second run, the
 * FollowUp phase, before it ends. Runs end in FinishWith, which stores the result for the caller,
 * except for one cut short by End.
 */
#include "save/SaveDataManager.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapIds.h"
#include "foundation/memory/VolatileMemLock.h"
#include "platform/savedata/SaveData.h"

namespace {

CSaveDataManager* g_manager = nullptr;
// Kept apart from the manager, so the hooks stay in force when the manager is destroyed and
// created again.
CSaveDataManager::Hooks g_hooks;

constexpr const char* kDefaultTitle = "Lumitara";

// The outcome of the utility as the callers' result code.
int32_t ResultOf(plat::SaveDataOutcome outcome)
{
    switch (outcome) {
    case plat::SaveDataOutcome::Ok:
        return CSaveDataManager::kResultSuccess;
    case plat::SaveDataOutcome::Cancelled:
        return CSaveDataManager::kResultCancelled;
    case plat::SaveDataOutcome::NoMemoryStick:
        return CSaveDataManager::kResultNoMemoryStick;
    case plat::SaveDataOutcome::NoSpace:
        return CSaveDataManager::kResultNoSpace;
    case plat::SaveDataOutcome::NoData:
        return CSaveDataManager::kResultNoData;
    case plat::SaveDataOutcome::BrokenData:
        return CSaveDataManager::kResultBrokenData;
    // Both leave the switch, as would an outcome without a case, and come out as a failed write.
    case plat::SaveDataOutcome::WriteFailed:
    case plat::SaveDataOutcome::None:
        break;
    }
    return CSaveDataManager::kResultWriteFailed;
}

}  // namespace

void CSaveDataManager::SetHooks(const Hooks& hooks) { g_hooks = hooks; }

const CSaveDataManager::Hooks& CSaveDataManager::GetHooks() { return g_hooks; }

CSaveDataManager::~CSaveDataManager() { End(); }

void CSaveDataManager::Begin() { m_begun = true; }

// Also the destructor's work. The utility is told to stop before the lent memory is taken back,
// and a run cut off here gets no result and is not marked finished.
void CSaveDataManager::End()
{
    // A run still on screen is brought down so the utility is free again.
    if (IsBusy()) {
        if (plat::SaveDataGetStatus() == plat::kSaveDataQuit)
            plat::SaveDataShutdownStart();
        else if (plat::SaveDataGetStatus() != plat::kSaveDataFinished &&
                 plat::SaveDataGetStatus() != plat::kSaveDataNone)
            plat::SaveDataAbort();
        m_phase = Phase::Idle;
    }
    if (m_lent) {
        GetVolatileMemoryLock().Reacquire();
        m_lent = false;
    }
    m_begun = false;
}

bool CSaveDataManager::StartListSave(uint8_t* buffer, uint32_t size)
{
    return StartUtility(Operation::ListSave, int32_t(plat::SaveDataMode::ListSave), kKindOwn, buffer, size);
}

bool CSaveDataManager::StartListLoad(uint8_t* buffer, uint32_t size, int32_t kind)
{
    return StartUtility(Operation::ListLoad, int32_t(plat::SaveDataMode::ListLoad), kind, buffer, size);
}

bool CSaveDataManager::StartAutoLoad(uint8_t* buffer, uint32_t size)
{
    // Tested here as well as in StartUtility so that a refused load posts no notice; the buffer
    // test below serves the same end.
    if (IsBusy())
        return false;
    if (buffer != nullptr && size != 0 && g_hooks.postNotice != nullptr)
        g_hooks.postNotice(5, kAutoLoadNotice);
    return StartUtility(Operation::AutoLoad, int32_t(plat::SaveDataMode::AutoLoad), kKindOwn, buffer, size);
}

// False has two meanings. When busy, the current run and its state are left untouched; otherwise
// the new run has already ended through FinishWith and its result can be read.
bool CSaveDataManager::StartUtility(Operation operation, int32_t mode, int32_t kind, uint8_t* buffer, uint32_t size)
{
    if (IsBusy())
        return false;
    m_operation = operation;
    m_slot = -1;
    m_errorCode = 0;
    m_reachedGameSave = false;
    m_finished = false;
    m_endState = kEndNone;
    // Never a utility run over a missing buffer: a failed write at once.
    if (buffer == nullptr || size == 0) {
        FinishWith(kResultWriteFailed, kEndNone);
        return false;
    }
    const std::string title = g_hooks.saveTitle != nullptr ? g_hooks.saveTitle() : std::string(kDefaultTitle);
    plat::SaveDataParams params;
    params.mode = static_cast<plat::SaveDataMode>(mode);
    params.kind = kind;
    params.title = title;
    params.buffer = buffer;
    params.size = size;
    // The utility lists and loads only own saves the game can read.
    if (kind == kKindOwn)
        params.accept = g_hooks.acceptImage;
    // The memory is lent before the utility starts, and m_lent records it so that a failed start,
    // Update or End takes it back exactly once.
    GetVolatileMemoryLock().Release();
    m_lent = true;
    const int32_t started = plat::SaveDataInitStart(params);
    if (started != 0) {
        GetVolatileMemoryLock().Reacquire();
        m_lent = false;
        // A sibling kind without folders has no saves to list.
        FinishWith(started == plat::kSaveDataErrorBadParams && kind != kKindOwn ? kResultNoData : kResultWriteFailed,
                   kEndNone);
        return false;
    }
    m_phase = Phase::Utility;
    return true;
}

void CSaveDataManager::FinishWith(int32_t result, int32_t endState)
{
    m_result = result;
    m_endState = endState;
    m_phase = Phase::Idle;
    m_finished = true;
}

void CSaveDataManager::Update(float)
{
    if (m_phase == Phase::Idle)
        return;
    const int32_t status = plat::SaveDataGetStatus();
    if (status == plat::kSaveDataInitialising || status == plat::kSaveDataVisible) {
        plat::SaveDataUpdate();
        return;
    }
    // The result is not fetched yet: that waits for a later Update that finds the status past
    // quit.
    if (status == plat::kSaveDataQuit) {
        plat::SaveDataShutdownStart();
        return;
    }
    // Finished (or reset under the manager): the memory goes back to the game.
    if (m_lent) {
        GetVolatileMemoryLock().Reacquire();
        m_lent = false;
    }
    // Has to follow the Reacquire, because a finished list save can lend the memory again for its
    // second run.
    OnUtilityDone();
}

void CSaveDataManager::OnUtilityDone()
{
    const plat::SaveDataResult result = plat::SaveDataGetResult();
    // The slot and error code stay those of the first run.
    if (m_phase == Phase::FollowUp) {
        // The save itself succeeded; the system slot only names it.
        FinishWith(kResultSuccess, result.outcome == plat::SaveDataOutcome::Ok ? kEndFollowUpDone : kEndNone);
        return;
    }
    int32_t code = ResultOf(result.outcome);
    m_errorCode = result.errorCode;
    m_reachedGameSave = m_operation == Operation::AutoLoad && result.reachedSlot;
    // Otherwise the slot stays at the -1 that StartUtility set.
    if (code == kResultSuccess)
        m_slot = result.slot;
    // The second run hands the saved slot to a system save. If it cannot start, the memory is
    // taken back and the list save still ends as a success, with kEndNone.
    if (code == kResultSuccess && m_operation == Operation::ListSave) {
        plat::SaveDataParams params;
        params.mode = plat::SaveDataMode::SystemSave;
        params.slot = result.slot;
        GetVolatileMemoryLock().Release();
        m_lent = true;
        if (plat::SaveDataInitStart(params) == 0) {
            m_phase = Phase::FollowUp;
            return;
        }
        GetVolatileMemoryLock().Reacquire();
        m_lent = false;
    }
    FinishWith(code, code != kResultSuccess && result.errorShown ? kEndOwnError : kEndNone);
}

CSaveDataManager* CreateSaveDataManager()
{
    if (g_manager == nullptr)
        g_manager = NewInHeap<CSaveDataManager>(kHeapGameResource);
    return g_manager;
}

void DestroySaveDataManager()
{
    DeleteInHeap(g_manager);
    // With the pointer null, GetSaveDataManager returns null and CreateSaveDataManager can build a
    // new manager.
    g_manager = nullptr;
}

CSaveDataManager* GetSaveDataManager() { return g_manager; }

// Reports the code of the latest run until the next start sets it back to 0; out is not written
// when the answer is false.
bool GetSaveDataErrorCode(int32_t& out)
{
    if (g_manager == nullptr || g_manager->GetErrorCode() == 0)
        return false;
    out = g_manager->GetErrorCode();
    return true;
}
