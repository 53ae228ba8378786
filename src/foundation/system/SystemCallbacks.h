#pragma once

#include "foundation/system/SystemListener.h"
#include "platform/kernel/Callback.h"

#include <cstdint>

// Power states.
enum : int32_t {
    kPowerStateNormal = 0,
    kPowerStateStandby = 1,
    kPowerStateResuming = 2,
    kPowerStateSuspending = 3,
};

// Owns the platform's power (and optionally exit) callback, keeps the power
// state and forwards each notice to the registered listeners, higher priority
// first. Callbacks run only on the thread that installed them, inside
// PollSystemCallbacks and the waits that process callbacks; the lists are not
// locked, and a listener must not add or remove listeners from Notify.
class CSystemCallbacks
{
public:
    static constexpr uint32_t kMaxListeners = 32;

    CSystemCallbacks() = default;
    // Does nothing: Shutdown frees the listeners while their heap still exists.
    ~CSystemCallbacks() = default;

    CSystemCallbacks(const CSystemCallbacks&) = delete;
    CSystemCallbacks& operator=(const CSystemCallbacks&) = delete;

    // Creates and registers the "POWER" callback (any free slot) and, when
    // withExitCallback is true, the "exit" callback, owned by the calling thread.
    // Also lets the volatile memory lock register its power listeners here.
    // A part already installed is left as it is.
    void Install(bool withExitCallback);
    // Frees every listener; unregisters and deletes the platform callbacks.
    void Shutdown();

    // False for null. A refused item (wrong kind, list full) is freed.
    // Exit listeners: kinds 0 and 7. Power listeners: kinds 1 to 7.
    bool AddExitListener(CSystemListener* item);
    bool AddPowerListener(CSystemListener* item);
    // Null when the item was registered (it is freed now) and for null; otherwise
    // the item itself, which the caller still owns.
    CSystemListener* RemovePowerListener(CSystemListener* item);

    void DispatchExit(int32_t argument, uint32_t flags, void* common);
    // Sets the power state from the flags, then notifies every power listener
    // whose kind matches them.
    void DispatchPower(int32_t argument, uint32_t flags, void* common);

    int32_t GetPowerState() const { return m_powerState; }
    int32_t GetPowerSlot() const { return m_powerSlot; }
    uint32_t GetExitListenerCount() const { return m_exitCount; }
    uint32_t GetPowerListenerCount() const { return m_powerCount; }
    CSystemListener* GetPowerListener(uint32_t index) const
    {
        return index < m_powerCount ? m_powerListeners[index] : nullptr;
    }

    // The platform callbacks.
    static int32_t PowerCallback(int32_t count, uint32_t flags, void* common);
    static int32_t ExitCallback(int32_t count, uint32_t flags, void* common);

private:
    static bool Insert(CSystemListener** list, uint32_t& count, CSystemListener* item);

    CSystemListener* m_exitListeners[kMaxListeners] = {};
    CSystemListener* m_powerListeners[kMaxListeners] = {};
    uint32_t m_exitCount = 0;
    uint32_t m_powerCount = 0;
    int32_t m_powerSlot = -1;
    int32_t m_powerState = kPowerStateNormal;
    plat::CallbackId m_exitCallback = -1;
    plat::CallbackId m_powerCallback = -1;
};

// The program's instance.
CSystemCallbacks& GetSystemCallbacks();

// Runs the platform callbacks pending for the calling thread (power, memory
// stick, UMD). Safe to call any number of times, e.g. after each loader step.
void PollSystemCallbacks();

// The frame's callback service, exactly once per full or reduced frame:
// PollSystemCallbacks, then the host's frame hook.
void PollFrameCallbacks();

// The language (0 to 11; anything else gives 0) and confirm-button mode (1, or
// 0 for anything else) of the system dialogs.
void SetSystemLanguage(int32_t language, int32_t buttonMode);
