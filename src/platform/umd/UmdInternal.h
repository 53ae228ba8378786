#pragma once

#include "platform/kernel/Callback.h"
#include "platform/umd/Disc.h"

#include <memory>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// State shared by the drive (UmdDrive.cpp) and the disc's file calls (UmdIo.cpp).
namespace plat::umd {

struct DriveState
{
    std::mutex mutex;
    std::shared_ptr<const Disc> disc;  // kept while ejected, so the same disc goes back in
    bool discIn = false;
    bool ejected = false;  // the disc was taken out since it was mounted
    bool activated = false;
    CallbackId callback = 0;  // 0: none
    // A disc taken out for a while: the reinserter thread puts it back once
    // the system clock reaches reinsertAt (0: not scheduled).
    uint64_t reinsertAt = 0;
    bool stopReinserter = false;
    std::condition_variable reinsertChanged;
    std::thread reinserter;

    ~DriveState();
};

DriveState& Drive();

// The disc while the drive is ready (in and activated), else null.
std::shared_ptr<const Disc> ReadyDisc();
// The disc in the drive or out of it (null when none was mounted).
std::shared_ptr<const Disc> MountedDisc();

// Handles of the disc's file calls.
void CloseAllHandles();
// Routes the file calls' disc paths and handles to this module.
void AttachToFileCalls();

}  // namespace plat::umd
