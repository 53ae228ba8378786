/*
 * Connects the platform's power and exit callbacks to two lists of listeners kept sorted by
 * priority. The platform passes the registry back as the common argument, so the static callbacks
 * recover it from there and dispatch to the matching list. The lists own their items: a refused,
 * removed or shut-down item is freed through DeleteInHeap. Install also hands the volatile memory
 * lock a function that adds its two listeners here, which lets the lock take part without knowing
 * this class.
 */
#include "foundation/system/SystemCallbacks.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/VolatileMemLock.h"
#include "foundation/system/MemberPowerListener.h"
#include "platform/kernel/Power.h"
#include "platform/kernel/System.h"

namespace {

// The registry that the volatile memory lock registers its listeners with.
CSystemCallbacks* g_volatileListenerRegistry = nullptr;

// Runs when the lock calls RegisterPowerListeners. Every call adds two new listeners, since
// nothing here looks for earlier ones, and without an installed registry it does nothing. The
// registry owns both items; the lock is only pointed to and must outlive them.
void RegisterVolatileMemoryListeners(CVolatileMemoryLock& lock)
{
    if (g_volatileListenerRegistry == nullptr) {
        return;
    }
    using Listener = CMemberPowerListener<CVolatileMemoryLock>;
    // The memory comes back before anyone else resumes and goes after everyone
    // else has suspended.
    g_volatileListenerRegistry->AddPowerListener(
        NewInHeap<Listener>(kHeapSystem, kListenerResumeComplete, 255, &lock, &CVolatileMemoryLock::OnPowerResume));
    g_volatileListenerRegistry->AddPowerListener(
        NewInHeap<Listener>(kHeapSystem, kListenerSuspend, 0, &lock, &CVolatileMemoryLock::OnPowerSuspend));
}

// Tests bits, not equality, so one notice can match several kinds. A standby notice reaches
// suspend, standby and all listeners. The exit kind falls to the default and never matches a power
// notice.
bool KindMatches(uint8_t kind, uint32_t flags)
{
    switch (kind) {
    case kListenerSuspend:
        return (flags & (plat::kPowerSuspending | plat::kPowerStandby)) != 0;
    case kListenerResuming:
        return (flags & plat::kPowerResuming) != 0;
    case kListenerResumeComplete:
        return (flags & plat::kPowerResumeComplete) != 0;
    case kListenerStandby:
        return (flags & plat::kPowerStandby) != 0;
    case kListenerBatteryLow:
        return (flags & plat::kPowerBatteryLow) != 0;
    case kListenerBatteryPresent:
        return (flags & plat::kPowerBatteryPresent) != 0;
    case kListenerAll:
        return true;
    default:
        return false;
    }
}

}  // namespace

void CSystemCallbacks::Install(bool withExitCallback)
{
    // An id of 0 or less counts as not installed, so a second Install creates nothing twice and
    // can still add the exit callback that the first one left out.
    if (withExitCallback && m_exitCallback <= 0) {
        m_exitCallback = plat::CreateCallback("exit", ExitCallback, this);
        plat::RegisterExitCallback(m_exitCallback);
    }
    if (m_powerCallback <= 0) {
        m_powerCallback = plat::CreateCallback("POWER", PowerCallback, this);
        m_powerSlot = plat::RegisterPowerCallback(-1, m_powerCallback);
    }
    g_volatileListenerRegistry = this;
    // This only installs the function; the listeners are added when the lock's
    // RegisterPowerListeners is called, so that call has an effect only after Install.
    CVolatileMemoryLock::SetPowerListenerRegistrar(RegisterVolatileMemoryListeners);
}

// Must run while the listeners' heap still exists. Each platform callback is detached before its
// id is deleted, and the ids and the slot go back to -1, so a second Shutdown finds nothing to do
// and a later Install starts afresh.
void CSystemCallbacks::Shutdown()
{
    for (uint32_t i = 0; i < m_exitCount; ++i) {
        DeleteInHeap(m_exitListeners[i]);
        m_exitListeners[i] = nullptr;
    }
    m_exitCount = 0;
    for (uint32_t i = 0; i < m_powerCount; ++i) {
        DeleteInHeap(m_powerListeners[i]);
        m_powerListeners[i] = nullptr;
    }
    m_powerCount = 0;
    if (m_powerSlot >= 0) {
        plat::UnregisterPowerCallback(m_powerSlot);
        m_powerSlot = -1;
    }
    if (m_powerCallback > 0) {
        plat::DeleteCallback(m_powerCallback);
        m_powerCallback = -1;
    }
    if (m_exitCallback > 0) {
        plat::RegisterExitCallback(0);
        plat::DeleteCallback(m_exitCallback);
        m_exitCallback = -1;
    }
    // Another registry may have been installed since; its registration is then left in place.
    if (g_volatileListenerRegistry == this) {
        g_volatileListenerRegistry = nullptr;
        CVolatileMemoryLock::SetPowerListenerRegistrar(nullptr);
    }
}

// Takes ownership whatever the result: after false the item is already freed and the caller must
// not touch it. With priorities 255, 10, 0 in the list, a new 10 stops at index 1 and the list
// becomes 255, new 10, old 10, 0.
bool CSystemCallbacks::Insert(CSystemListener** list, uint32_t& count, CSystemListener* item)
{
    if (count >= kMaxListeners) {
        DeleteInHeap(item);
        return false;
    }
    // Before the first item of no greater priority: among equals the newest runs first.
    uint32_t at = 0;
    while (at < count && list[at]->GetPriority() > item->GetPriority()) {
        ++at;
    }
    // Shifts from the back so that no entry is overwritten before it is copied. The count check
    // above guarantees a free slot at the end.
    for (uint32_t i = count; i > at; --i) {
        list[i] = list[i - 1];
    }
    list[at] = item;
    ++count;
    return true;
}

bool CSystemCallbacks::AddExitListener(CSystemListener* item)
{
    if (item == nullptr) {
        return false;
    }
    if (item->GetKind() != kListenerExit && item->GetKind() != kListenerAll) {
        DeleteInHeap(item);
        return false;
    }
    return Insert(m_exitListeners, m_exitCount, item);
}

bool CSystemCallbacks::AddPowerListener(CSystemListener* item)
{
    if (item == nullptr) {
        return false;
    }
    // A kind above 7 would never be notified: refuse it like kind 0.
    if (item->GetKind() == kListenerExit || item->GetKind() > kListenerAll) {
        DeleteInHeap(item);
        return false;
    }
    return Insert(m_powerListeners, m_powerCount, item);
}

CSystemListener* CSystemCallbacks::RemovePowerListener(CSystemListener* item)
{
    if (item == nullptr) {
        return nullptr;
    }
    // Compares addresses only and does not read the item before it is found, then closes the gap
    // in order, so the list stays sorted by priority.
    for (uint32_t i = 0; i < m_powerCount; ++i) {
        if (m_powerListeners[i] == item) {
            for (uint32_t j = i + 1; j < m_powerCount; ++j) {
                m_powerListeners[j - 1] = m_powerListeners[j];
            }
            m_powerListeners[--m_powerCount] = nullptr;
            DeleteInHeap(item);
            return nullptr;
        }
    }
    return item;
}

void CSystemCallbacks::DispatchExit(int32_t argument, uint32_t flags, void* common)
{
    // No kind test is needed, because AddExitListener admits only the exit and all kinds.
    for (uint32_t i = 0; i < m_exitCount; ++i) {
        m_exitListeners[i]->Notify(argument, flags, common);
    }
}

// The state is set before anyone is notified, so a listener that asks for it sees the new one. A
// notice with both standby and suspending ends as suspending, and one with battery bits alone
// leaves the state as it was.
void CSystemCallbacks::DispatchPower(int32_t argument, uint32_t flags, void* common)
{
    // In this order, so that the last present bit wins.
    if ((flags & plat::kPowerStandby) != 0) {
        m_powerState = kPowerStateStandby;
    }
    if ((flags & plat::kPowerSuspending) != 0) {
        m_powerState = kPowerStateSuspending;
    }
    if ((flags & plat::kPowerResuming) != 0) {
        m_powerState = kPowerStateResuming;
    }
    if ((flags & plat::kPowerResumeComplete) != 0) {
        m_powerState = kPowerStateNormal;
    }
    // By index against the live count: a listener that breaks the rule and
    // removes one cannot make this walk past the list.
    for (uint32_t i = 0; i < m_powerCount; ++i) {
        CSystemListener* listener = m_powerListeners[i];
        if (KindMatches(listener->GetKind(), flags)) {
            listener->Notify(argument, flags, common);
        }
    }
}

int32_t CSystemCallbacks::PowerCallback(int32_t count, uint32_t flags, void* common)
{
    auto* self = static_cast<CSystemCallbacks*>(common);
    constexpr uint32_t kBoth = plat::kPowerSuspending | plat::kPowerResumeComplete;
    // One pass would run listeners by priority alone: the volatile memory lock's resume (255)
    // would come before its suspend (0), and the memory would stay away after the console is back.
    // With the split, a listener of the all kind is notified twice, once for each half.
    if ((flags & kBoth) == kBoth) {
        // A suspend and its resume in one notice: the suspend happened first, so it
        // is dispatched first and the state ends normal with the memory taken back.
        self->DispatchPower(count, flags & ~plat::kPowerResumeComplete, common);
        self->DispatchPower(count, flags & ~plat::kPowerSuspending, common);
    } else {
        self->DispatchPower(count, flags, common);
    }
    return 0;
}

int32_t CSystemCallbacks::ExitCallback(int32_t count, uint32_t flags, void* common)
{
    // The exit listeners run to completion before the game is ended, so this is their chance to
    // finish their work.
    static_cast<CSystemCallbacks*>(common)->DispatchExit(count, flags, common);
    plat::ExitGame(0);
}

CSystemCallbacks& GetSystemCallbacks()
{
    static CSystemCallbacks callbacks;
    return callbacks;
}

void PollSystemCallbacks() { plat::CheckCallbacks(); }

void PollFrameCallbacks() { plat::PollCallbacks(); }

void SetSystemLanguage(int32_t language, int32_t buttonMode)
{
    plat::SetLanguageMode(language >= 0 && language < plat::kLanguageCount ? language : 0, buttonMode == 1 ? 1 : 0);
}
