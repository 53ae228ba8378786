/*
 * Follows a race along x with one global frame that holds the start and goal lines, a focus point
 * and a window round the players. Setup takes the lines from the map and the parameter table;
 * after that each Update measures the players, sizes the window and then moves the focus after the
 * local player, from waiting through following to done. Restart goes back to waiting on the lines
 * Setup found. The lateral tests add the band's limits to the focus's z, and the hooks hand
 * creation, update, destruction and the band to the race scene.
 */
#include "minigame/race/RaceCourseFrame.h"

#include "event/EventWorld.h"
#include "foundation/memory/HeapAlloc.h"
#include "minigame/race/RaceCourseHooks.h"
#include "minigame/race/RaceProgress.h"
#include "resource/ParamManager.h"
#include "world/MsbMap.h"

#include <cmath>

CRaceCourseFrame* g_raceCourseFrame = nullptr;

void CreateRaceCourseFrame()
{
    if (g_raceCourseFrame == nullptr)
        g_raceCourseFrame = NewInHeap<CRaceCourseFrame>(kHeapGameResource);
}

void DestroyRaceCourseFrame()
{
    DeleteInHeap(g_raceCourseFrame);
    g_raceCourseFrame = nullptr;
}

void InstallRaceCourseFrame()
{
    RaceCourseFrameHooks hooks;
    hooks.create = CreateRaceCourseFrame;
    hooks.update = [](float dt) {
        if (g_raceCourseFrame != nullptr)
            g_raceCourseFrame->Update(dt);
    };
    hooks.destroy = DestroyRaceCourseFrame;
    // With limits of -2 and 2 and the focus at z 10 this gives centre 10 and the stored half width
    // as reach. Without a frame both outputs stay untouched.
    hooks.band = [](float* centre, float* reach) {
        if (g_raceCourseFrame == nullptr)
            return false;
        const CRaceCourseFrame& frame = *g_raceCourseFrame;
        *centre = frame.focus.z + 0.5f * (frame.lateralLow + frame.lateralHigh);
        *reach = frame.lateralHalfWidth;
        return true;
    };
    SetRaceCourseFrameHooks(hooks);
}

void CRaceCourseFrame::Setup(const CMsbMap* map)
{
    // A null map counts as no points: the markers keep their earlier values and the lines below
    // are still built from them.
    const int32_t count = map != nullptr ? map->GetPointCount(10) : 0;
    for (int32_t i = 0; i < count; ++i) {
        const MsbPointEntry point = map->GetPointOfType(10, i);
        const uint8_t* data = point ? point.GetTypeData() : nullptr;
        if (data == nullptr || point.GetTypeDataBytes() == 0)
            continue;
        const Vector4 at = point.GetPosition();
        const Vector4 marker{at.x, 0, at.z, 0};
        if (data[0] == 5) {
            goalMarker = marker;
        } else if (data[0] == 4) {
            startMarker = marker;
            startMarkerCopy = marker;
        }
    }
    CParamManager* params = GetParamManager();
    const CParamRowView row = params != nullptr ? params->GetRowView(kCommonTable, 0) : CParamRowView{};
    const float goalOffset = row.F32(32);
    const float startOffset = row.F32(28);
    leadStep = 0.075f;
    // The offsets move a line along x only, so a goal marker at x 100 with an offset of -2 puts
    // the line at 98.
    goalLine = {goalMarker.x + goalOffset, goalMarker.y, goalMarker.z, 0};
    startLine = {startMarker.x + startOffset, startMarker.y, startMarker.z, 0};
    focus = startLine;
    spareWord = 0;
    active = 1;
    phase = kPhaseWaiting;
    focusLeadX = startLine.x + leadStep;
}

void CRaceCourseFrame::Restart()
{
    focus = startLine;
    spareWord = 0;
    focusLeadX = startLine.x + leadStep;
    startMarkerCopy = startMarker;
    phase = kPhaseWaiting;
}

bool CRaceCourseFrame::FindPlayerSpan(float* minimum, float* maximum) const
{
    const CCharacterManager* manager = CCharacterManager::Get();
    if (manager == nullptr)
        return false;
    bool found = false;
    float lo = 0, hi = 0;
    for (uint32_t i = 0; i < manager->GetSlotCount(); ++i) {
        const CCharacterStatus* status = EventStatusOf(manager->GetSlot(i));
        if (status == nullptr || (status->flags & kPlayerStatusFlag) == 0)
            continue;
        const float x = status->position[0];
        // The first player sets both ends; starting from the initial 0 would stretch the span to
        // the origin.
        lo = found ? std::fmin(lo, x) : x;
        hi = found ? std::fmax(hi, x) : x;
        found = true;
    }
    if (found) {
        *minimum = lo;
        *maximum = hi;
    }
    return found;
}

void CRaceCourseFrame::SetWindow(bool anyPlayer, float minimum, float maximum)
{
    windowMinX = -256.0f;
    windowMaxX = 256.0f;
    if (!anyPlayer)
        return;
    const float half = std::fabs(maximum - minimum) * 0.5f;
    // With a margin of 7, players at 10 and 14 have half a span of 2, so the window is 5 to 19
    // round their middle 12. Players at 0 and 20 take the other branch and get -7 to 27.
    if (windowMargin > half) {
        windowMinX = minimum + half - windowMargin;
        windowMaxX = minimum + half + windowMargin;
    } else {
        windowMinX = minimum - windowMargin;
        windowMaxX = maximum + windowMargin;
    }
}

void CRaceCourseFrame::Follow(float playerX, bool raceRunning)
{
    // One call changes the phase at most once, so the goal is first tested on the call after the
    // start line is passed. Standing exactly on a line does not count as passing it.
    if (phase == kPhaseWaiting) {
        if (startLine.x < playerX) {
            phase = kPhaseFollowing;
            focus.x = playerX;
        }
    } else if (phase == kPhaseFollowing) {
        // The focus stays where it is while the race is not running, and the goal test reads the
        // focus, not the player.
        if (raceRunning)
            focus.x = playerX;
        if (goalLine.x < focus.x)
            phase = kPhaseDone;
    }
}

void CRaceCourseFrame::Update(float)
{
    float lo = 0, hi = 0;
    const bool any = FindPlayerSpan(&lo, &hi);
    SetWindow(any, lo, hi);
    const CCharacterManager* manager = CCharacterManager::Get();
    const CCharacterStatus* player = manager != nullptr ? EventStatusOf(manager->GetLocalPlayer()) : nullptr;
    if (player != nullptr)
        Follow(player->position[0], IsRaceRunning(g_raceProgress));
}

int32_t CRaceCourseFrame::ClassifyLateral(const Vector4& position, float margin) const
{
    // A positive margin widens the band, and its edges count as inside: with focus z 0, a high
    // limit of 2 and a margin of 0.5, z 2.5 gives 0 and z 3 gives above, which ClampLateral pulls
    // back to 2.5.
    if (position.z < focus.z + lateralLow - margin)
        return kLateralBelow;
    if (position.z <= focus.z + lateralHigh + margin)
        return 0;
    return kLateralAbove;
}

int32_t CRaceCourseFrame::ClampLateral(Vector4* out, const Vector4& position, float margin) const
{
    *out = position;
    const int32_t flags = ClassifyLateral(position, margin);
    if (flags == kLateralBelow)
        out->z = focus.z + lateralLow - margin;
    else if (flags == kLateralAbove)
        out->z = focus.z + lateralHigh + margin;
    return flags;
}
