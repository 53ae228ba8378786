/*
 * Switches an archive device between its disc copy and an installed copy, and chooses the source
 * of a failed read's next attempt. EnableInstalled checks the installed file, opens it with its
 * key and sets m_installedInUse; power and memory stick events change that state later.
 * PrepareRetry either points a request at the reopened handle or sends it back to the disc path.
 * The entry points that change this state hold m_lock, and EnableInstalled and the helpers below
 * it rely on their caller for that.
 */
#include "fs/ArchiveDevice.h"

#include "foundation/system/SystemCallbacks.h"
#include "fs/FileManager.h"
#include "fs/LoadSlot.h"
#include "fs/MemoryStickWatcher.h"
#include "fs/UmdRetry.h"
#include "platform/io/FileIo.h"
#include "platform/kernel/Clock.h"
#include "platform/kernel/Power.h"
#include "platform/umd/InstallKey.h"

#include <cstring>

namespace {

constexpr uint64_t kResumeGraceMicros = 500000;

bool IsPowerNormal() { return GetSystemCallbacks().GetPowerState() == kPowerStateNormal; }

}  // namespace

bool CArchiveDevice::SetInstalledEnabled(bool enabled)
{
    CScopedLock lock(m_lock);
    return EnableInstalled(enabled);
}

bool CArchiveDevice::IsInstalledAvailable()
{
    return m_installedPath.Length() > 0 && GetFileManager().FileExists(m_installedPath.Data());
}

int32_t CArchiveDevice::TakeLastError()
{
    int32_t error = m_lastError;
    m_lastError = 0;
    return error;
}

// Returns whether the installed copy is in use afterwards, so disabling also returns false, but
// with m_lastError at 0. Disabling only clears the flag; the handle stays open until OpenInstalled
// next replaces it.
bool CArchiveDevice::EnableInstalled(bool enabled)
{
    m_lastError = 0;
    if (!enabled) {
        m_installedInUse = 0;
        return false;
    }
    if (m_installedInUse != 0)
        return true;
    const int32_t check = CheckInstalled();
    if (check < 0) {
        // CheckInstalled's codes are shifted by one for m_lastError: a missing stick goes from -4
        // to -3, a missing PARAM.SFO from -3 to -2, a missing file from -2 to -1.
        m_lastError = check == -4 ? -3 : check == -3 ? -2 : check == -2 ? -1 : -2;
        return false;
    }
    const int32_t opened = OpenInstalled();
    if (opened < 0) {
        m_lastError = opened == plat::kIoErrorInstallKey ? -2 : -1;
        return false;
    }
    m_lastError = 0;
    m_installedInUse = 1;
    return true;
}

int32_t CArchiveDevice::CheckInstalled()
{
    if (m_header == nullptr || m_installedPath.Length() == 0)
        return -2;
    CFileManager& files = GetFileManager();
    if (files.GetFileSize(m_installedPath.Data()) > 0) {
        // PARAM.SFO must lie beside the installed file: "ms0:/DIR\DATA.BIN" becomes
        // "ms0:/DIR/PARAM.SFO". A path without any slash leaves the bare name.
        CString256 record(m_installedPath.Data());
        char* text = record.Buffer();
        for (char* c = text; *c != '\0'; ++c) {
            if (*c == '\\')
                *c = '/';
        }
        char* slash = std::strrchr(text, '/');
        if (slash != nullptr)
            slash[1] = '\0';
        else
            text[0] = '\0';
        record.Append("PARAM.SFO");
        return files.GetFileSize(record.Data()) > 0 ? 1 : -3;
    }
    CMemoryStickWatcher* stick = files.GetMemoryStickWatcher();
    if (std::strncmp(m_installedPath.Data(), "ms0:", 4) == 0 && (stick == nullptr || !stick->IsInserted()))
        return -4;
    return -2;
}

int32_t CArchiveDevice::OpenInstalled()
{
    CloseInstalledHandles();
    if (m_installKey == nullptr || m_installKey->data == nullptr || m_installKey->length != plat::kInstallKeyBytes)
        return -1;
    const int32_t handle = plat::IoOpen(m_installedPath.Data(), plat::kIoInstalledData | plat::kIoReadOnly, 0);
    if (handle < 0)
        return handle;
    // The key is set on the open handle before m_installedHandle takes it, so a refused key closes
    // the handle and leaves the member at -1.
    const int32_t keyed =
        plat::IoIoctl(handle, plat::kIoctlSetInstallKey, m_installKey->data, m_installKey->length, nullptr, 0);
    if (keyed < 0) {
        plat::IoClose(handle);
        return keyed;
    }
    m_installedHandle = handle;
    return 0;
}

void CArchiveDevice::CloseInstalledHandles()
{
    // A handle the platform would not close stays the previous one.
    if (m_previousHandle >= 0 && plat::IoClose(m_previousHandle) == 0)
        m_previousHandle = -1;
    if (m_installedHandle >= 0) {
        // Moving the handle first leaves m_installedHandle at -1 even when the close fails, and
        // keeps the number for another try.
        m_previousHandle = m_installedHandle;
        m_installedHandle = -1;
        if (plat::IoClose(m_previousHandle) == 0)
            m_previousHandle = -1;
    }
}

void CArchiveDevice::OnPower(int32_t /*argument*/, uint32_t flags)
{
    CScopedLock lock(m_lock);
    if ((flags & plat::kPowerResumeComplete) == 0)
        return;
    m_lastResumeMicros = plat::GetSystemTimeWide();
    if (m_installedInUse != 0) {
        // The handles from before the suspend are replaced.
        m_installedInUse = 0;
        EnableInstalled(true);
    }
}

int32_t CArchiveDevice::OnMemoryStickEvent(int32_t /*argument*/, uint32_t event)
{
    CScopedLock lock(m_lock);
    if (event == 2 && m_installedInUse != 0 && IsPowerNormal()) {
        m_installedInUse = 0;
        m_lastError = -3;
    }
    return 0;
}

// Called by the loader after a failed attempt, before it queues the next one. Clearing kLoadRetry
// does not stop that next attempt; it makes it the last.
void CArchiveDevice::PrepareRetry(CLoadSlot& slot)
{
    CScopedLock lock(m_lock);
    CLoadRequest& request = slot.request;
    if (!IsPowerNormal())
        return;
    if (m_installedPath.Length() == 0 || !SameIgnoringCase(slot.path, m_installedPath.Data())) {
        // A disc read: retried while the drive comes back; a drive that is
        // ready and still fails gives up after a few tries.
        const bool ready = umdretry::IsDriveReady();
        if (IsDiscPath(slot.path) && !ready)
            return;
        if (slot.retryCount >= umdretry::kMaxReadyRetries)
            request.flags &= ~kLoadRetry;
        return;
    }
    const uint64_t now = plat::GetSystemTimeWide();
    if (m_installedInUse != 0 && m_lastResumeMicros != 0 && now - m_lastResumeMicros <= kResumeGraceMicros) {
        // The slot has already left its ring, so retargeting the queued requests does not reach it
        // and its handle is set here.
        request.handle = m_installedHandle;
        GetFileManager().RetargetHandle(m_installedHandle, this);
        return;
    }
    if (m_installedInUse != 0) {
        const bool refusedKey = slot.result == kLoadResultPlatform && slot.detail == plat::kIoErrorInstallKey;
        const bool failedCheck =
            slot.result == kLoadResultSink || slot.result == kLoadResultCrc || slot.result == kLoadResultHmac;
        m_lastError = refusedKey || failedCheck ? -2 : -1;
        CloseInstalledHandles();
        m_installedInUse = 0;
    }
    if (m_previousHandle >= 0 && plat::IoClose(m_previousHandle) == 0)
        m_previousHandle = -1;
    request.flags &= ~kLoadHandleGiven;
    request.handle = -1;
    const char* source = m_dataPath.Data();
    if (IsDiscPath(source)) {
        // The offset becomes absolute on the disc: 4096 in a data file starting at sector 100
        // gives 208896, which the loader seeks as sector 102 of "umd1:".
        const int64_t offset = static_cast<int64_t>(request.offset) + static_cast<int64_t>(m_dataStartSector) * 2048;
        if (offset > INT32_MAX) {
            request.flags &= ~kLoadRetry;
            return;
        }
        request.offset = static_cast<int32_t>(offset);
        source = "umd1:";
    }
    // strncpy adds no terminator when the source fills all 258 bytes, so one is written after it.
    std::strncpy(slot.path, source, 258);
    slot.path[258] = '\0';
}
