#pragma once

#include <cstdint>

// Holds the platform's volatile memory for the game and carves it into the
// blocks of the volatile heaps. The memory is given away while a system utility
// runs and while the console is suspended; it is taken back only when neither
// reason remains. Giving it away empties every volatile heap. Used on the game
// thread only (power callbacks run there too), so it has no lock.
class CVolatileMemoryLock
{
public:
    // Registers the power listeners of a lock; installed by the power listener
    // registry, which sits above the memory foundation.
    using PowerListenerRegistrar = void (*)(CVolatileMemoryLock& lock);

    CVolatileMemoryLock() = default;
    // Gives the memory back.
    ~CVolatileMemoryLock();

    CVolatileMemoryLock(const CVolatileMemoryLock&) = delete;
    CVolatileMemoryLock& operator=(const CVolatileMemoryLock&) = delete;

    // Takes the memory when it is not held. When the platform grants nothing the
    // lock stays empty and every Carve fails.
    void Lock();
    // Gives the memory back when held; address, carve pointer and size become 0.
    void Unlock();
    // The next n bytes of the memory; null when it is not held or fewer than n
    // bytes remain.
    void* Carve(uint32_t n);
    // Forgets every carved block (the next Carve starts at the memory's start again).
    void ResetCarve() { m_carve = m_address; }

    // Before a system utility: every heap suspended, the memory given away.
    void Release();
    // After the utility: the memory taken back and the heaps resumed, unless a
    // suspend still keeps it away.
    void Reacquire();
    // Power suspend or standby: every heap suspended, the memory given away.
    void OnPowerSuspend();
    // Power resume completed: the memory taken back and the heaps resumed, unless
    // a utility still has it.
    void OnPowerResume();

    // Registers OnPowerResume (resume completed, priority 255: before everyone
    // else) and OnPowerSuspend (suspend or standby, priority 0: after everyone
    // else) through the installed registrar; nothing when none is installed.
    void RegisterPowerListeners();
    static void SetPowerListenerRegistrar(PowerListenerRegistrar registrar);

    bool IsHeld() const { return m_address != nullptr; }
    uint8_t* GetAddress() const { return m_address; }
    int32_t GetSize() const { return m_size; }
    uint32_t GetCarvedBytes() const { return static_cast<uint32_t>(m_carve - m_address); }
    bool IsReleasedForPower() const { return m_releasedForPower; }
    bool IsLentToUtility() const { return m_lentToUtility; }

private:
    uint8_t* m_address = nullptr;
    uint8_t* m_carve = nullptr;
    int32_t m_size = 0;
    bool m_releasedForPower = false;
    bool m_lentToUtility = false;
};

// The program's one lock.
CVolatileMemoryLock& GetVolatileMemoryLock();

// True while the program's lock holds the memory.
bool IsVolatileMemoryHeld();
