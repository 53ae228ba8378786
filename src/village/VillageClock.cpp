/*
 * Advances the village's day time from the system clock and guards the steps that end the day.
 * VillageClockTick runs the pause and idle logic first, then measures the elapsed time and adds it
 * to the village's day time if nothing holds it back. The phase functions and CanEndDay read the
 * same village, while the day-end request lives in the clock: RequestDayEndEvent sets it and a
 * phase change clears it. The pause owns just one reason in the hold mask, so other reasons can
 * stop time as well.
 */
#include "village/VillageClock.h"

#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "multiplayer/NetSession.h"
#include "platform/host/CallTrace.h"
#include "village/HoldMask.h"
#include "village/VillageServices.h"

CVillageClock* g_villageClock = nullptr;

namespace {

constexpr int32_t kDayEndGroup = 2550;
constexpr int32_t kDayEndEventTimeUp = 60;
constexpr int32_t kDayEndEventBooked = 61;
constexpr uint16_t kDayEndStatusBit = 0x100;
constexpr int32_t kPhaseDay = 0;
constexpr int32_t kPhaseDinner = 1;
constexpr int32_t kPhaseEvening = 2;
constexpr int32_t kPhaseCelebration = 4;
constexpr int32_t kTimeSlotDay = 0;
constexpr int32_t kTimeSlotDinner = 3;

CVillageTimeStub* g_timeStub = nullptr;

CVillageData* CurrentVillage()
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetCurrentVillage() : nullptr;
}

bool IsPhase(int32_t phase)
{
    const CVillageData* village = CurrentVillage();
    return village != nullptr && village->GetPhase() == phase;
}

void SetPhase(int32_t phase)
{
    if (CVillageData* village = CurrentVillage())
        village->GetProgress().SetPhase(phase);
    // Cleared with the phase, since a request left standing would make CanEndDay refuse the next
    // day's end.
    if (g_villageClock != nullptr)
        g_villageClock->SetDayEndRequested(false);
}

bool AnyInput(const CVillageServices& services, int32_t firstLayer, int32_t lastLayer, bool held)
{
    for (int32_t layer = firstLayer; layer <= lastLayer; ++layer) {
        if (held && services.GetPadHeld(layer) != 0)
            return true;
        if (services.GetPadAnalogX(layer) != 0 || services.GetPadAnalogY(layer) != 0)
            return true;
    }
    return false;
}

void ClockNoticeSink(int32_t) {}

}  // namespace

// The notice id must be invalid before Reset runs, since Reset asks the services whether it is
// valid.
CVillageClock::CVillageClock() : m_pauseNotice(CVillageServices::kInvalidNotice) { Reset(); }

CVillageClock::~CVillageClock() { Reset(); }

void CVillageClock::Reset()
{
    m_lastTickTime = 0;
    ReleasePauseNotice();
}

void CVillageClock::ReleasePauseNotice()
{
    CVillageServices& services = GetVillageServices();
    if (services.IsNoticeValid(m_pauseNotice))
        services.ReleaseNotice(m_pauseNotice);
    m_pauseNotice = CVillageServices::kInvalidNotice;
}

bool CVillageClock::CanOpenPause() const
{
    const CVillageServices& services = GetVillageServices();
    if (m_pauseSuppressed != 0 || IsSharedPlayActive() || !services.IsFieldLayerEnabled())
        return false;
    if (!services.StageAllowsPause())
        return false;
    return services.HasPigRace() ? services.PigRaceCanPause() : true;
}

bool CVillageClock::UpdateIdleAndPause(float)
{
    CVillageServices& services = GetVillageServices();
    if (GetSeHoldMask() == 0) {
        ReleasePauseNotice();
        if (CanOpenPause() && (services.GetPadPressed(CVillageServices::kFieldLayer) & kSelectButton) != 0) {
            m_pauseNotice = services.PostNotice(kPauseMessageId, kDialogMessageSlot, 0, 1, 0, 1);
            // The hold depends on the notice: a later call that finds the notice no longer valid
            // removes the hold, even without a button press.
            SeHoldAdd(kHoldPause);
        }
        if (m_idleTimerEnabled != 0) {
            // The limit is in seconds: 60 gives 60000 ms. The stop then lasts until input arrives,
            // and the input test follows so that input in the same frame lifts it at once.
            if (m_idleTime >= static_cast<uint32_t>(m_idleLimit) * 1000u)
                m_idleStop = 1;
            if (m_idleStop != 0 &&
                AnyInput(services, CVillageServices::kFieldLayer, CVillageServices::kMessageLayer, true))
                m_idleStop = 0;
        }
    } else if ((GetSeHoldMask() & kHoldPause) != 0 &&
               (!services.IsNoticeValid(m_pauseNotice) ||
                (services.GetPadPressed(CVillageServices::kMessageLayer) & kSelectButton) != 0 ||
                services.GetNoticeAnswer(m_pauseNotice) == kNoticeDecided)) {
        // The notice's text tells the player that circle goes on: a decide on
        // its box ends the pause as SELECT does.
        ReleasePauseNotice();
        // Only the pause reason is removed; if another reason is set, the mask stays set and time
        // stays stopped.
        SeHoldRemove(kHoldPause);
    }
    return GetSeHoldMask() != 0;
}

void VillageClockTick(CVillageClock* clock, float dt)
{
    if (clock == nullptr)
        return;
    clock->UpdateIdleAndPause(dt);
    // Read after the update, so a pause opened in this frame already stops the day time.
    const bool paused = GetSeHoldMask() != 0;

    // The system time is taken as 32 bits: differences wrap with it, and a
    // long or backward gap counts as one frame step.
    CVillageServices& services = GetVillageServices();
    const uint32_t now = services.GetSystemTimeMs();
    // Unsigned subtraction survives the wrap: from 4294967290 to 10 gives 16.
    uint32_t gap = now - clock->m_lastTickTime;
    if (gap >= CVillageClock::kFrameGapLimitMs) {
        // A dt of 0.5 gives 500 ms, a negative dt gives 0, and the cap keeps the conversion to 32
        // bits in range.
        const float step = dt > 0.0f ? dt * 1000.0f : 0.0f;
        gap = static_cast<uint32_t>(step < 1.0e9f ? step : 1.0e9f);
    }
    // Stored before the early return below, so that time spent behind a busy field target is not
    // added in one lump afterwards.
    clock->m_lastTickTime = now;

    CVillageData* village = CurrentVillage();
    // A busy field target (a fishing attempt) stops the clock: no day time,
    // no event timer, no idle time.
    if (village == nullptr || services.GetFieldTargetBusyCount() > 0)
        return;
    // The event timer counts dt and is not held by the pause, the idle stop or the time stop,
    // which are applied further down.
    CEventTimer& timer = village->GetProgress().GetEventTimer();
    if (timer.GetState() == CEventTimer::kRunning)
        timer.Tick(dt);

    const bool timeStop = village->IsTimeStopped();
    if (IsDayTimeRunning() && !paused && clock->m_idleStop == 0 && !timeStop)
        village->GetProgress().AddDayTime(static_cast<int32_t>(gap));

    const bool input = AnyInput(services, CVillageServices::kFieldLayer, CVillageServices::kWindowLayer, true);
    // Idle time measures unbroken inactivity, so a single frame with input or stopped time starts
    // it again from 0.
    if (input || paused || clock->m_idleTimerEnabled == 0 || clock->m_idleStop != 0 || timeStop)
        clock->m_idleTime = 0;
    else
        clock->m_idleTime += gap;
}

void CClockHold::Acquire()
{
    // m_held makes a token count once however often it is acquired, and a token acquired without a
    // clock stays unheld.
    if (m_held == 0 && g_villageClock != nullptr) {
        ++g_villageClock->m_holdCount;
        m_held = 1;
    }
}

void CClockHold::Release()
{
    if (m_held != 0) {
        // The clock may have been destroyed while the token was held; the token is cleared in
        // either case.
        if (g_villageClock != nullptr)
            --g_villageClock->m_holdCount;
        m_held = 0;
    }
}

void CreateVillageClock()
{
    plat::TraceCall("CreateVillageClock");
    if (g_villageClock == nullptr)
        g_villageClock = NewInHeap<CVillageClock>(kHeapGameResource);
}

void DestroyVillageClock()
{
    plat::TraceCall("DestroyVillageClock");
    DeleteInHeap(g_villageClock);
    g_villageClock = nullptr;
}

float DuskFraction()
{
    const CVillageData* village = CurrentVillage();
    const int32_t time = village != nullptr ? village->GetProgress().GetDayTime() : 0;
    if (time <= CVillageClock::kDuskStartMs)
        return 0.0f;
    // At 1650000 ms this is 150000 / 300000 = 0.5. No clamp is applied here, so a day time past
    // the day length would give more than 1.
    return static_cast<float>(time - CVillageClock::kDuskStartMs) /
           static_cast<float>(CVillageClock::kDayLengthMs - CVillageClock::kDuskStartMs);
}

bool IsDayTimeRunning()
{
    if (IsSharedPlayActive() || IsMultiplayerPlayStarted() || IsAdhocLeaveRequested() || IsAdhocLobbyRequested())
        return false;
    const CVillageServices& services = GetVillageServices();
    if (services.GetStartOfDayPending() != 0)
        return false;
    if (IsPhase(kPhaseDinner) || IsPhase(kPhaseEvening))
        return false;
    if (services.HasSceneContext())
        return false;
    if (services.IsFieldLayerEnabled())
        return true;
    // With the field layer off, time still runs during a talk or while an activity is counted. It
    // stops only when the talk manager and the interaction controller both exist and neither has
    // anything going on.
    if (!services.HasTalkManager() || services.IsTalkBusy())
        return true;
    return !services.HasInteractionController() || services.GetActivityCount() > 0;
}

void SetPhaseDay()
{
    CVillageServices& services = GetVillageServices();
    SetPhase(kPhaseDay);
    if (services.HasVillageEventPlayer())
        services.SetEventTimeSlot(kTimeSlotDay);
}

void SetPhaseDinner()
{
    CVillageServices& services = GetVillageServices();
    SetPhase(kPhaseDinner);
    // Time slots are numbered apart from phases: dinner is phase 1 but slot 3.
    if (services.HasVillageEventPlayer())
        services.SetEventTimeSlot(kTimeSlotDinner);
}

void SetPhaseEvening() { SetPhase(kPhaseEvening); }

bool IsPhase0() { return IsPhase(kPhaseDay); }
bool IsPhase1() { return IsPhase(kPhaseDinner); }
bool IsPhase2() { return IsPhase(kPhaseEvening); }
bool IsPhase4() { return IsPhase(kPhaseCelebration); }

bool CanEndDay()
{
    const CVillageData* village = CurrentVillage();
    if (village == nullptr || village->IsTimeStopped() || village->GetPhase() != kPhaseDay)
        return false;
    if (g_villageClock != nullptr && g_villageClock->IsDayEndRequested())
        return false;
    return village->GetProgress().IsDayTimeUp();
}

bool RequestDayEndEvent(int32_t kind)
{
    CVillageServices& services = GetVillageServices();
    if (!services.ApplyDayEndProduction())
        return false;
    const int32_t number = kind == 0 ? kDayEndEventTimeUp : kind == 1 ? kDayEndEventBooked : -1;
    if (!services.HasVillageEventPlayer() || !services.TriggerVillageEvent(kDayEndGroup, number))
        return false;
    // Set only once the event has been triggered, because CanEndDay refuses another day end while
    // it is set.
    if (g_villageClock != nullptr)
        g_villageClock->SetDayEndRequested(true);
    services.SetLocalPlayerStatusFlags(kDayEndStatusBit);
    return true;
}

void ClockNotice180() { ClockNoticeSink(180); }
void ClockNotice5A() { ClockNoticeSink(5); }
void ClockNotice5B() { ClockNoticeSink(5); }
void ClockNotice10() { ClockNoticeSink(10); }

void CreateVillageTimeStub()
{
    if (g_timeStub == nullptr)
        g_timeStub = NewInHeap<CVillageTimeStub>(kHeapGameResource);
}

void DestroyVillageTimeStub()
{
    DeleteInHeap(g_timeStub);
    g_timeStub = nullptr;
}

void VillageTimeStartHook() {}
void VillageTimeEndHook() {}
