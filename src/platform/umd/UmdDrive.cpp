/*
 * Models the drive as a few flags and one shared Disc pointer behind a single mutex. Mounting,
 * activating, ejecting and inserting change the flags under the lock, copy out the callback, and
 * send the new bits after unlocking. Waits poll the same state bits in short delays. A timed eject
 * leaves a deadline for a background thread that calls UmdInsert; UmdReset and the state's
 * destructor both stop and join that thread.
 */
#include "platform/umd/Umd.h"

#include "platform/kernel/Clock.h"
#include "platform/kernel/KernelErrors.h"
#include "platform/umd/DiscLog.h"
#include "platform/umd/UmdInternal.h"

#include <sys/stat.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace plat {

namespace umd {

DriveState& Drive()
{
    static DriveState state;
    return state;
}

// Destroying a std::thread that is still joinable ends the program, so the reinserter is told to
// stop and joined before the members go.
DriveState::~DriveState()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopReinserter = true;
    }
    reinsertChanged.notify_all();
    if (reinserter.joinable())
        reinserter.join();
}

std::shared_ptr<const Disc> ReadyDisc()
{
    DriveState& drive = Drive();
    std::lock_guard<std::mutex> lock(drive.mutex);
    // The pointer is copied under the lock, so a reader keeps its Disc alive even if UmdMountDisc
    // replaces it during the read.
    return drive.discIn && drive.activated ? drive.disc : nullptr;
}

std::shared_ptr<const Disc> MountedDisc()
{
    DriveState& drive = Drive();
    std::lock_guard<std::mutex> lock(drive.mutex);
    return drive.disc;
}

}  // namespace umd

using namespace umd;

namespace {

constexpr uint32_t kWaitStepMicros = 100;

// Caller holds the drive's mutex.
uint32_t StateBits(const DriveState& drive)
{
    // Tested first because activation survives an eject: an activated drive whose disc was taken
    // out reports 0x01 | 0x04 = 0x05.
    if (!drive.discIn)
        return kUmdNotPresent | (drive.ejected ? kUmdChanged : 0u);
    if (!drive.activated)
        return kUmdPresent;
    return kUmdPresent | kUmdInitialised | kUmdReady;
}

void Notify(CallbackId callback, uint32_t bits)
{
    if (callback > 0)
        NotifyCallback(callback, bits);
}

// The state is tested before the time, so a change during the last delay still counts as success.
// With a limit of 250 and exact delays, the steps are 100, 100 and 50, then kErrorTimeout.
int32_t Wait(uint32_t bits, uint32_t timeoutMicros, bool runCallbacks)
{
    // No state matches an empty mask, so a wait without a limit would never end.
    if (bits == 0)
        return kUmdErrorInvalid;
    const uint64_t start = GetSystemTimeWide();
    while (true) {
        if (static_cast<uint32_t>(UmdGetDriveStat()) & bits)
            return 0;
        uint32_t step = kWaitStepMicros;
        if (timeoutMicros != 0) {
            uint64_t elapsed = GetSystemTimeWide() - start;
            if (elapsed >= timeoutMicros)
                return kErrorTimeout;
            if (timeoutMicros - elapsed < step)
                step = static_cast<uint32_t>(timeoutMicros - elapsed);
        }
        if (runCallbacks) {
            DelayThreadCB(step);
        } else {
            DelayThread(step);
        }
    }
}

constexpr auto kReinsertPoll = std::chrono::milliseconds(1);

// Puts a disc taken out for a while back once the system clock (real or
// virtual) reaches its time.
void ReinserterLoop()
{
    DriveState& drive = Drive();
    std::unique_lock<std::mutex> lock(drive.mutex);
    while (!drive.stopReinserter) {
        if (drive.reinsertAt != 0 && GetSystemTimeWide() >= drive.reinsertAt) {
            drive.reinsertAt = 0;
            // UmdInsert locks this same non-recursive mutex. After it returns, the loop tests
            // stopReinserter again, since that may have been set in between.
            lock.unlock();
            UmdInsert();
            lock.lock();
            continue;
        }
        // A virtual clock need not signal when it moves, so the deadline is checked again after
        // each short sleep. The mutex is free during the sleep.
        drive.reinsertChanged.wait_for(lock, kReinsertPoll);
    }
}

void StopReinserter()
{
    DriveState& drive = Drive();
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(drive.mutex);
        drive.stopReinserter = true;
        drive.reinsertAt = 0;
        // Moved out so that the join runs without the mutex, which the loop needs to see the flag
        // and leave.
        thread = std::move(drive.reinserter);
    }
    drive.reinsertChanged.notify_all();
    if (thread.joinable())
        thread.join();
    std::lock_guard<std::mutex> lock(drive.mutex);
    // Left set, this would make the thread of the next UmdEjectFor quit at once.
    drive.stopReinserter = false;
}

bool IsDiscAlias(const char* alias) { return alias != nullptr && std::strcmp(alias, "disc0:") == 0; }

}  // namespace

// The new disc is opened and checked before the drive is touched, so a failure keeps the old one.
// Activation carries over: a disc mounted into an activated drive is ready at once.
bool UmdMountDisc(std::string_view hostPath)
{
    std::string path(hostPath);
    struct stat st;
    if (path.empty() || stat(path.c_str(), &st) != 0)
        return false;
    std::shared_ptr<const Disc> disc;
    if (S_ISDIR(st.st_mode)) {
        disc = OpenDiscFolder(path);
    } else if (S_ISREG(st.st_mode)) {
        CDiscLogScope log(path);
        std::string error;
        disc = OpenDiscImage(path, &error);
        if (!disc)
            std::fprintf(stderr, "umd: %s: %s\n", path.c_str(), error.c_str());
    }
    // A game disc keeps its data in PSP_GAME/USRDIR; any other folder or
    // image is refused like a missing disc rather than failing later on.
    DiscEntry usrdir;
    if (!disc || !disc->Find("PSP_GAME/USRDIR", &usrdir) || !usrdir.directory)
        return false;
    DriveState& drive = Drive();
    CallbackId callback;
    uint32_t bits;
    {
        std::lock_guard<std::mutex> lock(drive.mutex);
        drive.disc = std::move(disc);
        drive.discIn = true;
        drive.ejected = false;
        callback = drive.callback;
        bits = StateBits(drive);
    }
    // Attached before the notice goes out, so a callback that reacts by opening a file already
    // reaches this module.
    AttachToFileCalls();
    Notify(callback, bits);
    return true;
}

void UmdReset()
{
    // Stopped before the drive is emptied, so no scheduled insert can run in the middle of the
    // reset.
    StopReinserter();
    CloseAllHandles();
    DriveState& drive = Drive();
    std::lock_guard<std::mutex> lock(drive.mutex);
    drive.disc.reset();
    drive.discIn = false;
    drive.ejected = false;
    drive.activated = false;
    drive.callback = 0;
}

int32_t UmdCheckMedium()
{
    DriveState& drive = Drive();
    std::lock_guard<std::mutex> lock(drive.mutex);
    return drive.discIn ? 1 : 0;
}

int32_t UmdActivate(int32_t mode, const char* alias)
{
    if (mode != 1 || !IsDiscAlias(alias))
        return kUmdErrorInvalid;
    DriveState& drive = Drive();
    CallbackId callback;
    {
        std::lock_guard<std::mutex> lock(drive.mutex);
        if (!drive.discIn)
            return kUmdErrorNoDisc;
        if (drive.activated)
            return 0;
        drive.activated = true;
        callback = drive.callback;
    }
    // The flag is already set here, so UmdGetDriveStat reports 0x32 even while this 0x0A notice is
    // being sent.
    Notify(callback, kUmdPresent | kUmdInitialising);
    Notify(callback, kUmdPresent | kUmdInitialised | kUmdReady);
    return 0;
}

int32_t UmdDeactivate(int32_t mode, const char* alias)
{
    if (mode != 1 || !IsDiscAlias(alias))
        return kUmdErrorInvalid;
    DriveState& drive = Drive();
    CallbackId callback;
    uint32_t bits;
    {
        std::lock_guard<std::mutex> lock(drive.mutex);
        // Works with the disc out too; the notice then carries the not-present bits.
        if (!drive.activated)
            return 0;
        drive.activated = false;
        callback = drive.callback;
        bits = StateBits(drive);
    }
    Notify(callback, bits);
    return 0;
}

int32_t UmdGetDriveStat()
{
    DriveState& drive = Drive();
    std::lock_guard<std::mutex> lock(drive.mutex);
    return static_cast<int32_t>(StateBits(drive));
}

int32_t UmdWaitDriveStat(uint32_t bits) { return Wait(bits, 0, false); }

// Wait takes zero as no limit, so zero is passed on as one microsecond.
int32_t UmdWaitDriveStatWithTimer(uint32_t bits, uint32_t timeoutMicros)
{
    // A zero time-out still checks once.
    return Wait(bits, timeoutMicros == 0 ? 1 : timeoutMicros, false);
}

int32_t UmdWaitDriveStatCB(uint32_t bits, uint32_t timeoutMicros) { return Wait(bits, timeoutMicros, true); }

int32_t UmdRegisterUmdCallBack(CallbackId callback)
{
    if (callback <= 0)
        return kUmdErrorInvalid;
    DriveState& drive = Drive();
    std::lock_guard<std::mutex> lock(drive.mutex);
    drive.callback = callback;
    return 0;
}

int32_t UmdUnRegisterUmdCallBack(CallbackId callback)
{
    DriveState& drive = Drive();
    std::lock_guard<std::mutex> lock(drive.mutex);
    // Zero stands for no callback and would match an empty registration, so it is refused before
    // the comparison.
    if (callback <= 0 || drive.callback != callback)
        return kUmdErrorInvalid;
    drive.callback = 0;
    return 0;
}

void UmdEject()
{
    DriveState& drive = Drive();
    CallbackId callback;
    {
        std::lock_guard<std::mutex> lock(drive.mutex);
        if (!drive.discIn)
            return;
        drive.discIn = false;
        // The disc pointer and the activation stay, which lets UmdInsert bring the drive back to
        // ready without a new UmdActivate.
        drive.ejected = true;
        callback = drive.callback;
    }
    Notify(callback, kUmdNotPresent | kUmdChanged);
}

void UmdEjectFor(uint32_t millis)
{
    UmdEject();
    DriveState& drive = Drive();
    {
        std::lock_guard<std::mutex> lock(drive.mutex);
        // Nothing was ever mounted, or another thread put the disc back between the two locks.
        if (drive.discIn || !drive.disc)
            return;
        // At clock 5000, 2 ms gives 5000 + 2000 + 1 = 7001. The extra 1 keeps the deadline
        // nonzero, as zero means not scheduled, and the 64-bit product holds long durations.
        drive.reinsertAt = GetSystemTimeWide() + static_cast<uint64_t>(millis) * 1000 + 1;
        if (!drive.reinserter.joinable())
            drive.reinserter = std::thread(ReinserterLoop);
    }
    drive.reinsertChanged.notify_all();
}

void UmdInsert()
{
    DriveState& drive = Drive();
    CallbackId callback;
    bool activated;
    {
        std::lock_guard<std::mutex> lock(drive.mutex);
        // Cancels a timed return even when the disc is already in.
        drive.reinsertAt = 0;
        if (drive.discIn || !drive.disc)
            return;
        drive.discIn = true;
        callback = drive.callback;
        activated = drive.activated;
    }
    Notify(callback, kUmdPresent | kUmdInitialising);
    if (activated)
        Notify(callback, kUmdPresent | kUmdInitialised | kUmdReady);
}

void UmdAttachToFileCalls() { AttachToFileCalls(); }

bool UmdIsDiscIn() { return UmdCheckMedium() == 1; }

bool UmdHasDisc() { return MountedDisc() != nullptr; }

bool UmdHandleScriptEvent(std::string_view verb, std::span<const std::string_view> args)
{
    if (verb == "eject") {
        if (args.empty()) {
            UmdEject();
            return true;
        }
        uint32_t millis = 0;
        auto [end, error] = std::from_chars(args[0].data(), args[0].data() + args[0].size(), millis);
        // The whole argument must be one number that fits 32 bits: "500" passes, while "500ms"
        // stops early at the "m" and "-1" does not parse.
        if (args.size() != 1 || error != std::errc() || end != args[0].data() + args[0].size()) {
            std::fprintf(stderr, "umd: bad arguments to 'eject'\n");
            return true;
        }
        UmdEjectFor(millis);
        return true;
    }
    if (verb == "insert") {
        UmdInsert();
        return true;
    }
    return false;
}

}  // namespace plat
