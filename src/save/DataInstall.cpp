/*
 * Drives the platform's install utility step by step and reports to the UI through hooks.
 * StartDataInstall turns the installed data off, suspends the disc watch and starts the utility.
 * UpdateDataInstall then calls Pump, which handles the stop question, advances the copy and
 * publishes the percentage. When the utility reaches its quit state, Finish chooses the closing
 * notice, and a later Pump ends the run once that notice is done. The single install object and
 * the hook table are shared by all these functions.
 */
#include "save/DataInstall.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapIds.h"
#include "fs/ArchiveDevice.h"
#include "fs/DeviceSetup.h"
#include "fs/FileManager.h"
#include "fs/UmdWatcher.h"
#include "platform/install/GameDataInstall.h"

namespace {

CDataInstallScreen* g_install = nullptr;
CDataInstallScreen::Hooks g_hooks;

// Without a getter the stop request reads as 0, so the question is never opened.
int32_t GetValue(int32_t index) { return g_hooks.getValue != nullptr ? g_hooks.getValue(index) : 0; }

void SetValue(int32_t index, int32_t value)
{
    if (g_hooks.setValue != nullptr)
        g_hooks.setValue(index, value);
}

int32_t NoticeOf(const plat::GameInstallResult& result)
{
    switch (result.outcome) {
    case plat::GameInstallOutcome::Ok:
        return CDataInstallScreen::kDoneNotice;
    case plat::GameInstallOutcome::Stopped:
        return CDataInstallScreen::kStoppedNotice;
    case plat::GameInstallOutcome::NoMemoryStick:
        return CDataInstallScreen::kNoMemoryStickNotice;
    case plat::GameInstallOutcome::NoSpace:
        return CDataInstallScreen::kNoSpaceNotice;
    case plat::GameInstallOutcome::WriteProtected:
        return CDataInstallScreen::kWriteProtectedNotice;
    case plat::GameInstallOutcome::ReadFailed:
        return CDataInstallScreen::kReadFailedNotice;
    // An outcome without a case of its own is reported as a write failure.
    default:
        return CDataInstallScreen::kWriteFailedNotice;
    }
}

// The utility runs with the disc watch suspended; a run cut short gives it
// back too.
void EndUtility()
{
    // Shutdown is started only from the quit state, but the watch is resumed in either case, to
    // match the suspend in StartDataInstall.
    if (plat::GameInstallGetStatus() == plat::kGameInstallQuit)
        plat::GameInstallShutdownStart();
    ResumeUmdWatch(GetFileManager());
}

}  // namespace

void CDataInstallScreen::SetHooks(const Hooks& hooks) { g_hooks = hooks; }

const CDataInstallScreen::Hooks& CDataInstallScreen::GetHooks() { return g_hooks; }

CDataInstallScreen* CreateDataInstall()
{
    if (g_install == nullptr)
        g_install = NewInHeap<CDataInstallScreen>(kHeapGameResource);
    return g_install;
}

void DestroyDataInstall()
{
    if (g_install != nullptr && g_install->IsRunning()) {
        if (g_install->m_asking != 0 && g_hooks.closeQuestion != nullptr)
            g_hooks.closeQuestion();
        // The utility removes the part copied when it stops.
        plat::GameInstallStop();
        // A stop takes effect through further updates, so this blocks and keeps driving the
        // utility until it leaves both active states.
        while (plat::GameInstallGetStatus() == plat::kGameInstallInitialising ||
               plat::GameInstallGetStatus() == plat::kGameInstallRunning)
            plat::GameInstallUpdate();
        EndUtility();
    }
    DeleteInHeap(g_install);
    g_install = nullptr;
}

CDataInstallScreen* GetDataInstall() { return g_install; }

bool StartDataInstall()
{
    CDataInstallScreen* install = g_install;
    const CDeviceSetup& setup = GetDeviceSetup();
    const CArchiveDevice* device = setup.gameDevice;
    // These checks come before any side effect, so a refusal here leaves the game's data source
    // and the disc watch as they were.
    if (install == nullptr || install->IsRunning() || device == nullptr || device->GetInstalledPath()[0] == '\0' ||
        setup.installKey.data == nullptr || setup.installKey.length != plat::kInstallKeyBytes)
        return false;
    // The copy being replaced must not be read meanwhile.
    if (g_hooks.useInstalledData != nullptr)
        g_hooks.useInstalledData(false);
    plat::GameInstallParams params;
    params.source = device->GetDataPath();
    params.destination = device->GetInstalledPath();
    params.key = setup.installKey.data;
    // The watch must be resumed on each way out from here: at once when the utility refuses,
    // otherwise through EndUtility.
    SuspendUmdWatch();
    if (plat::GameInstallInitStart(params) != 0) {
        ResumeUmdWatch(GetFileManager());
        return false;
    }
    // A stop request left from before would open the question as soon as the new copy shows
    // progress.
    SetValue(CDataInstallScreen::kCancelValue, 0);
    SetValue(CDataInstallScreen::kRestartValue, 1);
    install->m_running = 1;
    install->m_asking = 0;
    // A notice left from the previous run would send Pump straight into its closing branch.
    install->m_notice = 0;
    return true;
}

void UpdateDataInstall()
{
    if (g_install != nullptr && g_install->IsRunning())
        g_install->Pump();
}

void CDataInstallScreen::Pump()
{
    // With a notice set the copy is over and only the player's reply is awaited; without the hook
    // the run ends on this call.
    if (m_notice != 0) {
        if (g_hooks.isNoticeDone == nullptr || g_hooks.isNoticeDone())
            m_running = 0;
        return;
    }
    if (m_asking != 0) {
        const int32_t answer = g_hooks.answerQuestion != nullptr ? g_hooks.answerQuestion() : kAnswerNo;
        // Returning before GameInstallUpdate is what makes the copy wait while the question is
        // open.
        if (answer == kAnswerOpen)
            return;
        if (g_hooks.closeQuestion != nullptr)
            g_hooks.closeQuestion();
        m_asking = 0;
        SetValue(kQuestionValue, 0);
        // Any closed answer other than yes lets the copy go on. The request must then be cleared,
        // or the test at the end of this same call would open the question again.
        if (answer == kAnswerYes)
            plat::GameInstallStop();
        else
            SetValue(kCancelValue, 0);
    }
    const int32_t status = plat::GameInstallGetStatus();
    if (status == plat::kGameInstallInitialising || status == plat::kGameInstallRunning) {
        plat::GameInstallUpdate();
    }
    // The status is read afresh because the update above may just have reached the quit state.
    if (plat::GameInstallGetStatus() == plat::kGameInstallQuit) {
        Finish();
        return;
    }
    const int32_t percent = plat::GameInstallGetProgress();
    SetValue(kPercentValue, percent);
    // A request made at 0 percent is not lost: the UI value stays 1 and is tested again on later
    // calls.
    if (GetValue(kCancelValue) == 1 && percent > 0 && g_hooks.openQuestion != nullptr) {
        g_hooks.openQuestion(kStopQuestion);
        m_asking = 1;
        SetValue(kQuestionValue, 1);
    }
}

void CDataInstallScreen::Finish()
{
    // The result is fetched before EndUtility can start the utility's shutdown.
    const plat::GameInstallResult result = plat::GameInstallGetResult();
    EndUtility();
    m_notice = NoticeOf(result);
    // A copy the game cannot switch to is no install.
    if (result.outcome == plat::GameInstallOutcome::Ok &&
        (g_hooks.useInstalledData == nullptr || !g_hooks.useInstalledData(true)))
        m_notice = kWriteFailedNotice;
    if (g_hooks.postNotice != nullptr)
        g_hooks.postNotice(m_notice);
    SetValue(kPercentValue, -1);
}
