/*
 * Keeps one drive callback whose reports go to the file manager, and brings the disc up at start.
 * g_callback says whether the callback exists and g_registered whether it receives reports, so
 * suspending clears only the second. Resuming does nothing unless RegisterUmdCallback created a
 * callback before.
 */
#include "fs/UmdWatcher.h"

#include "foundation/memory/HeapAlloc.h"
#include "fs/DiscDevice.h"
#include "fs/FileManager.h"
#include "fs/UmdDevice.h"
#include "platform/kernel/Callback.h"
#include "platform/umd/Umd.h"

namespace {

constexpr int32_t kActivateAlreadyDone = static_cast<int32_t>(0x80010010u);
constexpr int32_t kActivateAlreadyMounted = static_cast<int32_t>(0x80020326u);

plat::CallbackId g_callback = -1;
bool g_registered = false;

int32_t OnUmdReport(int32_t /*count*/, uint32_t flags, void* common)
{
    static_cast<CFileManager*>(common)->ApplyUmdReport(flags, false);
    return 0;
}

}  // namespace

void RegisterUmdCallback(CFileManager& files)
{
    plat::UmdAttachToFileCalls();
    UnregisterUmdCallback();
    // The address of files becomes the callback's argument, so the file manager must outlive the
    // callback.
    g_callback = plat::CreateCallback("UMD_Callback", OnUmdReport, &files);
    // Ids of 0 and below count as failure; storing -1 sends the other functions down their
    // no-callback path.
    if (g_callback <= 0) {
        g_callback = -1;
        return;
    }
    g_registered = plat::UmdRegisterUmdCallBack(g_callback) == 0;
}

void UnregisterUmdCallback()
{
    if (g_callback <= 0)
        return;
    if (g_registered)
        plat::UmdUnRegisterUmdCallBack(g_callback);
    plat::DeleteCallback(g_callback);
    g_callback = -1;
    g_registered = false;
}

void SuspendUmdWatch()
{
    if (g_callback > 0 && g_registered) {
        plat::UmdUnRegisterUmdCallBack(g_callback);
        g_registered = false;
    }
}

void ResumeUmdWatch(CFileManager& files)
{
    if (g_callback <= 0)
        return;
    if (g_registered)
        plat::UmdUnRegisterUmdCallBack(g_callback);
    // Changes during the suspension gave no report, so the current state is applied before reports
    // start again.
    files.ApplyUmdReport(static_cast<uint32_t>(plat::UmdGetDriveStat()), true);
    g_registered = plat::UmdRegisterUmdCallBack(g_callback) == 0;
}

bool ActivateUmd()
{
    if (plat::UmdCheckMedium() == 0) {
        // A host started without a disc has no drive to wait for.
        if (!plat::UmdHasDisc())
            return false;
        plat::UmdWaitDriveStatCB(plat::kUmdPresent, 0);
    }
    const int32_t result = plat::UmdActivate(1, "disc0:");
    // These two negative codes go on to the ready wait like a success; any other negative code
    // ends in false.
    if (result < 0 && result != kActivateAlreadyDone && result != kActivateAlreadyMounted)
        return false;
    plat::UmdWaitDriveStatCB(plat::kUmdReady, 0);
    return true;
}

void AddDiscDevices(CFileManager& files)
{
    files.AddDevice(NewInHeap<CDiscDevice>(kHeapSystem), 0);
    files.AddDevice(NewInHeap<CUmdDevice>(kHeapSystem), 1);
}

void WaitUmdReady() { plat::UmdWaitDriveStatCB(plat::kUmdReady, 0); }
