#pragma once

#include "foundation/thread/Runnable.h"

#include <atomic>

// The game thread's body: start-up, then frames for ever.
class CGameThreadEntry : public CRunnable
{
public:
    // Initialises the application record, lowers the thread to priority 40
    // and runs frames while the frame routine returns true (always).
    void Run(void* argument) override;

    // Blocks until Run has begun. The thread's owner must not ask the thread
    // to stop before that, or the body would end without running the game:
    // host threads run in parallel, so starting one does not mean it ran.
    void WaitUntilEntered();

private:
    std::atomic<bool> m_entered{false};
};
