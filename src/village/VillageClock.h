#pragma once

#include <cstdint>

// The one object that turns real time into village time. Each frame the
// scenes that show the village world tick it: it adds the elapsed
// milliseconds to the current village's day time unless something holds
// time still (phases 1 and 2, multiplayer, a scripted scene, a menu that has
// the input, the hold mask, the village's time-stop flag, nobody playing for
// the idle limit), advances the village's event timer, and opens the pause
// notice on SELECT.
class CVillageClock
{
public:
    static constexpr int32_t kDayLengthMs = 1800000;
    static constexpr int32_t kHalfDayMs = 900000;
    static constexpr int32_t kDuskStartMs = 1500000;
    // A gap between two ticks of this size or more is replaced by the frame
    // step: a pause of the platform adds no village time.
    static constexpr uint32_t kFrameGapLimitMs = 1000;
    static constexpr int32_t kDefaultIdleLimitSeconds = 60;
    static constexpr uint32_t kSelectButton = 0x400;
    static constexpr int32_t kPauseMessageId = 6031;
    static constexpr int32_t kDialogMessageSlot = 5;
    // The notice queue's answer of a decide on the box.
    static constexpr int32_t kNoticeDecided = 0;

    CVillageClock();
    virtual ~CVillageClock();
    CVillageClock(const CVillageClock&) = delete;
    CVillageClock& operator=(const CVillageClock&) = delete;

    // Run right after creation and right before destruction; nothing to do.
    void ClockBootHook() {}
    void ClockShutdownHook() {}

    // Last tick time 0; the pause notice released.
    void Reset();
    // Hold mask clear: releases a leftover pause notice, opens a new one on
    // SELECT (hold reason 1) and runs the idle stop. Hold mask set: SELECT on
    // the message layer or a notice that closed releases reason 1. True when
    // the mask is set afterwards.
    bool UpdateIdleAndPause(float dt);
    bool CanOpenPause() const;

    bool IsUnheld() const { return m_holdCount < 1; }
    int32_t GetHoldCount() const { return m_holdCount; }
    bool IsIdleTimerEnabled() const { return m_idleTimerEnabled != 0; }
    void SetIdleTimerEnabled(bool on) { m_idleTimerEnabled = on ? 1 : 0; }
    bool IsIdleStopped() const { return m_idleStop != 0; }
    uint32_t GetIdleTimeMs() const { return m_idleTime; }
    bool IsDayEndRequested() const { return m_dayEndRequested != 0; }
    void SetDayEndRequested(bool on) { m_dayEndRequested = on ? 1 : 0; }
    bool IsPauseSuppressed() const { return m_pauseSuppressed != 0; }
    void SetPauseSuppressed(bool on) { m_pauseSuppressed = on ? 1 : 0; }
    int32_t GetPauseNotice() const { return m_pauseNotice; }

private:
    friend class CClockHold;
    friend void VillageClockTick(CVillageClock* clock, float dt);

    void ReleasePauseNotice();

    uint32_t m_lastTickTime = 0;
    uint32_t m_idleTime = 0;
    int32_t m_idleLimit = kDefaultIdleLimitSeconds;
    int32_t m_holdCount = 0;
    int32_t m_pauseNotice;
    uint8_t m_idleTimerEnabled = 0;
    uint8_t m_idleStop = 0;
    uint8_t m_dayEndRequested = 0;
    uint8_t m_pauseSuppressed = 0;
};

// A token that an object embeds to count itself in the clock's hold count
// while a talk, an interaction, a village event or a scripted scene runs.
// The count stops nothing by itself; the village HUD reads IsUnheld.
class CClockHold
{
public:
    CClockHold() = default;
    ~CClockHold() { Release(); }
    CClockHold(const CClockHold&) = delete;
    CClockHold& operator=(const CClockHold&) = delete;

    void Acquire();
    void Release();
    bool IsHeld() const { return m_held != 0; }

private:
    uint8_t m_held = 0;
};

// Makes the singleton on the game-resource heap (g_villageClock; null when the
// heap has no room). Nothing when one exists.
void CreateVillageClock();
// Deletes it and clears g_villageClock; nothing when absent.
void DestroyVillageClock();

extern CVillageClock* g_villageClock;

// The per-frame update with the frame step in seconds; nothing without a clock.
void VillageClockTick(CVillageClock* clock, float dt);

inline int32_t GetDayLengthMs() { return CVillageClock::kDayLengthMs; }
inline int32_t GetHalfDayMs() { return CVillageClock::kHalfDayMs; }
// 0 until dusk, then rising to 1.0 at the day's end.
float DuskFraction();
bool IsDayTimeRunning();

// The time-of-day phases of the current village: 0 day, 1 dinner, 2 evening
// event, 3 day over, 4 celebration. The setters of 0, 1 and 2 also clear the
// day-end request.
void SetPhaseDay();
void SetPhaseDinner();
void SetPhaseEvening();
bool IsPhase0();
bool IsPhase1();
bool IsPhase2();
bool IsPhase4();

// Day time up in phase 0, time not stopped, no day-end request yet.
bool CanEndDay();
// Kind 0 (time is up) or 1 (an evening event was booked): settles the day's
// facility production and triggers day-end event 60 or 61 of group 2550 in
// the village event player; on success marks the request and the local
// player's status bit 0x100. False when the facility states, the event
// player or the event are missing.
bool RequestDayEndEvent(int32_t kind);

// Fixed amounts passed to a sink that does nothing; kept for their callers.
void ClockNotice180();
void ClockNotice5A();
void ClockNotice5B();
void ClockNotice10();

// Stands beside the village services while they run; holds nothing.
class CVillageTimeStub
{
public:
    virtual ~CVillageTimeStub() = default;
};

void CreateVillageTimeStub();
void DestroyVillageTimeStub();
void VillageTimeStartHook();
void VillageTimeEndHook();
