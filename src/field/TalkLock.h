#pragma once

#include <cstdint>

// Held from construction until Release (or destruction): while any lock of
// the program is held the talk manager starts no new talk. Embedded in the
// requests and objects that must finish before the next conversation. Game
// thread only.
class CTalkLock
{
public:
    CTalkLock();
    CTalkLock(const CTalkLock&) = delete;
    CTalkLock& operator=(const CTalkLock&) = delete;
    virtual ~CTalkLock();

    // Gives the lock back once; later calls do nothing.
    void Release();
    bool IsHeld() const { return m_held != 0; }

    // Locks held over the whole program.
    static uint32_t GetHeldCount();

private:
    static uint32_t& Count();

    uint8_t m_held;
};
