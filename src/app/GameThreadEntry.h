#pragma once

#include "foundation/thread/Runnable.h"

// The game thread's body: start-up, then frames for ever.
class CGameThreadEntry : public CRunnable
{
public:
    // Initialises the application record, lowers the thread to priority 40
    // and runs frames while the frame routine returns true (always).
    void Run(void* argument) override;
};
