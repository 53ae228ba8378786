/*
 * Holds the console's volatile memory, hands out consecutive blocks of it and gives it up around
 * utilities and power suspends. A non-null address is what marks it as held. Both ways of giving
 * it up suspend the heaps before unlocking, while their memory is still there; both ways back lock
 * first, so that the heaps have something to carve. Two flags record the two reasons, and each way
 * back checks the other's flag.
 */
#include "foundation/memory/VolatileMemLock.h"

#include "foundation/memory/HeapManager.h"
#include "platform/kernel/VolatileMem.h"

namespace {

CVolatileMemoryLock::PowerListenerRegistrar g_registrar = nullptr;

void SuspendHeaps()
{
    if (CHeapManager* manager = GetHeapManager()) {
        manager->SuspendAll();
    }
}

void ResumeHeaps()
{
    if (CHeapManager* manager = GetHeapManager()) {
        manager->ResumeAll();
    }
}

}  // namespace

CVolatileMemoryLock::~CVolatileMemoryLock() { Unlock(); }

void CVolatileMemoryLock::Lock()
{
    if (IsHeld()) {
        return;
    }
    void* address = nullptr;
    int32_t size = 0;
    plat::VolatileMemLock(0, &address, &size);
    if (address == nullptr || size <= 0) {
        return;
    }
    m_address = static_cast<uint8_t*>(address);
    m_carve = m_address;
    m_size = size;
}

void CVolatileMemoryLock::Unlock()
{
    if (!IsHeld()) {
        return;
    }
    plat::VolatileMemUnlock(0);
    m_address = nullptr;
    m_carve = nullptr;
    m_size = 0;
}

void* CVolatileMemoryLock::Carve(uint32_t n)
{
    if (!IsHeld()) {
        return nullptr;
    }
    const uint64_t carved = static_cast<uint64_t>(m_carve - m_address);
    // The sum is taken in 64 bits, so a huge n cannot wrap below the limit. With 4096 bytes held
    // and 4000 carved, 96 more fit and 97 do not.
    if (carved + n > static_cast<uint64_t>(m_size)) {
        return nullptr;
    }
    uint8_t* block = m_carve;
    m_carve += n;
    return block;
}

void CVolatileMemoryLock::Release()
{
    SuspendHeaps();
    Unlock();
    m_lentToUtility = true;
}

void CVolatileMemoryLock::Reacquire()
{
    // While a power suspend is still in force only the flag is cleared here, and OnPowerResume
    // then takes the memory back.
    if (!m_releasedForPower) {
        Lock();
        ResumeHeaps();
    }
    m_lentToUtility = false;
}

void CVolatileMemoryLock::OnPowerSuspend()
{
    SuspendHeaps();
    Unlock();
    m_releasedForPower = true;
}

void CVolatileMemoryLock::OnPowerResume()
{
    if (!m_lentToUtility) {
        Lock();
        ResumeHeaps();
    }
    m_releasedForPower = false;
}

void CVolatileMemoryLock::RegisterPowerListeners()
{
    if (g_registrar != nullptr) {
        g_registrar(*this);
    }
}

void CVolatileMemoryLock::SetPowerListenerRegistrar(PowerListenerRegistrar registrar) { g_registrar = registrar; }

CVolatileMemoryLock& GetVolatileMemoryLock()
{
    static CVolatileMemoryLock lock;
    return lock;
}

bool IsVolatileMemoryHeld() { return GetVolatileMemoryLock().IsHeld(); }
