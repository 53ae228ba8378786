#pragma once

#include <cstdint>

// Which notices reach a listener (the flags are the platform's power bits).
enum : uint8_t {
    kListenerExit = 0,            // exit listeners only
    kListenerSuspend = 1,         // suspending or standby
    kListenerResuming = 2,        // resuming
    kListenerResumeComplete = 3,  // resume completed
    kListenerStandby = 4,         // standby
    kListenerBatteryLow = 5,      // battery low
    kListenerBatteryPresent = 6,  // battery present
    kListenerAll = 7,             // every power notice and the exit request
};

// An item of the system callback registry. Owners allocate items from the
// system heap (heap 0); once the registry accepts one, it owns it and frees it
// to its heap when it removes it.
class CSystemListener
{
public:
    CSystemListener(uint8_t kind, uint8_t priority) : m_kind(kind), m_priority(priority) {}
    virtual ~CSystemListener() = default;

    // One notice: the callback's argument (its count), the power flags (0 for the
    // exit request) and the callback's common argument.
    virtual void Notify(int32_t argument, uint32_t flags, void* common) = 0;

    uint8_t GetKind() const { return m_kind; }
    // Higher runs first.
    uint8_t GetPriority() const { return m_priority; }

private:
    uint8_t m_kind;
    uint8_t m_priority;
};
