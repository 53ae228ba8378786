#pragma once

#include "app/SystemMemberListener.h"

#include <cstdint>

class CSequence;

// The application record: the first two tasks, the power listeners that
// freeze and thaw the small-file cache, and the power gate. One static
// instance, g_gameApp; everything here runs on the game thread.
class CGameApp
{
public:
    using PowerListener = CSystemMemberListener<CGameApp>;

    CGameApp() = default;
    CGameApp(const CGameApp&) = delete;
    CGameApp& operator=(const CGameApp&) = delete;

    // Only when neither listener is held: makes the suspend listener (kind 1)
    // and the resume-completed listener (kind 3), both priority 200, on the
    // system heap and registers them, in that order. A failed allocation
    // leaves its field null.
    void AddPowerListeners();
    // Unregisters each held listener (freeing one the registry hands back)
    // and clears the fields.
    void RemovePowerListeners();

    // Suspend or standby: the small-file cache freezes (and drops its files).
    void OnSuspend(int32_t argument, uint32_t flags, void* common);
    // Resume completed: the small-file cache gets back its state from before.
    void OnResumeCompleted(int32_t argument, uint32_t flags, void* common);

    CSequence* m_bootSequence = nullptr;
    CSequence* m_systemTask = nullptr;
    PowerListener* m_suspendListener = nullptr;
    PowerListener* m_resumeListener = nullptr;
    // 1 and never changed: tasks advance only while the power state allows.
    uint8_t m_powerGate = 1;
};

extern CGameApp g_gameApp;

// The fixed step of a frame and of a reduced frame, in seconds.
inline constexpr float kFrameStep = 1.0f / 30.0f;
inline constexpr float kFastFrameStep = 1.0f / 60.0f;
// The keep-alive runs a reduced frame at most this often, in microseconds.
inline constexpr uint64_t kKeepAliveIntervalMicros = 10000;

// The start-up order; each step tolerates what an earlier one failed to make.
void GameAppInitialize(CGameApp& app);
// One frame. Always true: the game never leaves its frame loop by itself.
bool GameAppUpdate(CGameApp& app);
// One reduced frame for blocking loads: the pad, the UI, the services and the
// UI draw; tasks are neither updated nor drawn. Always true.
bool GameAppUpdateFast(CGameApp& app);
// The mirror of the start-up order.
void GameAppFinalize(CGameApp& app);

// The file manager runs this inside its waits while a blocking load runs: a
// reduced frame, unless one ran less than 10 ms ago (system time).
void LoadingKeepAlive();

// True while the power state is normal, standby or suspending; false while
// resuming (and for any other value).
bool IsUpdateAllowedByPowerState();

// Every hook and services object the game installs into the libraries below
// it at start-up (GameAppInitialize calls it once the devices are mounted):
// what each lower piece reaches of the higher ones. A test or a tool that
// starts the game's services in process calls this rather than a copy. The
// hooks bound to a running piece (the game master's village services, a
// scene's, a manager's) are installed by that piece.
void InstallGameServices();

// Lets the screen fades hold the pad focus's input back through one
// CPadInputBlock (graphics reaches the focus only through these hooks).
void InstallFadePadHooks();

// Lets the menus read the window layer's repeats and any focus layer, and
// switch layers on and off (the menu framework reaches the pad focus only
// through these hooks).
void InstallMenuPadHooks();

// Gives the overlay manager the game's top-level screens, one maker a slot
// (the screens sit above the menu framework).
void InstallOverlayScreens();

// Sets the character the text conversions write for one they cannot convert;
// returns the previous one.
uint16_t SetTextReplacementChar(uint16_t code);

// A host-only viewer may start in place of the boot sequence: the factory
// makes the first game-flow task (in the game-resource heap) once start-up
// is done. Null: the boot sequence.
using FirstTaskFactory = CSequence* (*)();
void SetFirstTaskFactory(FirstTaskFactory factory);
