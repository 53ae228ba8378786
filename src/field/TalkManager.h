#pragma once

#include <cstdint>

// Stands in for the talk manager until conversations are built: it holds no
// conversation; IsBusy answers what the owner of the stand-in last set.
class CTalkManager
{
public:
    // The singleton on the game-resource heap (g_talkManager). Nothing when
    // one exists.
    static void Create();
    static void Destroy();

    // 1 while a conversation runs.
    int32_t IsBusy() const { return m_busy ? 1 : 0; }
    void SetBusyForStandIn(bool busy) { m_busy = busy; }

private:
    bool m_busy = false;
};

extern CTalkManager* g_talkManager;
