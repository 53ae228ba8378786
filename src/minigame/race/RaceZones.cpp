/*
 * Turns the course map's box points into four lists of zones and applies them to the racers. Build
 * sorts the points by their first type byte and measures them against the track band that the
 * course frame's hook supplies. Update then plays the local racer's passing sound and warns the
 * computer racers' brains, while the Find methods collect zones near an x.
 * CRaceProgress::UpdateZones reads the same lists to switch the racers' flags and runs the timers
 * that end some of them. All of it shares g_raceCourseZones, which is null until created.
 */
#include "minigame/race/RaceZones.h"

#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/RacerResource.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "minigame/race/RaceAiBrain.h"
#include "minigame/race/RaceCourseHooks.h"
#include "minigame/race/RaceProgress.h"
#include "multiplayer/NetSession.h"
#include "resource/ParamRowHelpers.h"
#include "sound/SePlayer.h"
#include "world/MsbMap.h"

#include <cmath>

CRaceCourseZones* g_raceCourseZones = nullptr;

namespace {

constexpr int32_t kZonePassSound = 726;
// Racers no brain steers here: the local one, remote ones and those of flag 0x1000.
constexpr uint16_t kNoBrainFlags = kStatusLocalPlayer | kStatusNetworkCopy | 0x1000;
constexpr float kEdgeSlack = 0.2f;
constexpr int32_t kPlayerKey = 58;

// Both bounds are strict: with x 10 and a reach of 2, front edges above 8 and below 12 are taken.
// A full output list ends the walk with what it holds, and the result is still true.
template <typename List>
bool FindByFrontEdge(List* out, const List& zones, float x)
{
    out->Clear();
    const RaceTrackBand band = GetRaceTrackBand();
    if (!band.present)
        return false;
    for (const RaceZone& zone : zones) {
        const float edge = zone.position.x - zone.halfLength;
        if (x + band.reach > edge && x - band.reach < edge && !out->PushBack(zone))
            break;
    }
    return out->Count() > 0;
}

// The action states in which a racer takes a zone of each kind.
bool TakesZone(int32_t state, int32_t own)
{
    // These seven states take a zone of any kind; own adds the one state a kind answers to
    // besides, such as 220 for kind 3.
    switch (state) {
    case 201:
    case 202:
    case 203:
    case 204:
    case 211:
    case 213:
    case 217:
        return true;
    default:
        return state == own;
    }
}

template <typename List>
bool AnyContains(const List& zones, const Vector4& p)
{
    for (const RaceZone& zone : zones)
        if (MsbInRegion(zone.point, p))
            return true;
    return false;
}

}  // namespace

RaceTrackBand GetRaceTrackBand()
{
    RaceTrackBand band;
    // Without a hook the defaults stand: not present, centre 0, reach 2. Most callers stop on
    // that, but Build measures against the defaults.
    if (const auto hook = GetRaceCourseFrameHooks().band)
        band.present = hook(&band.centre, &band.reach);
    return band;
}

bool CreateRaceCourseZones()
{
    if (g_raceCourseZones == nullptr)
        g_raceCourseZones = NewInHeap<CRaceCourseZones>(kHeapGameResource);
    return g_raceCourseZones != nullptr;
}

void DestroyRaceCourseZones()
{
    DeleteInHeap(g_raceCourseZones);
    g_raceCourseZones = nullptr;
}

void CRaceCourseZones::Clear()
{
    m_map = nullptr;
    m_kind0.Clear();
    m_kind1.Clear();
    m_kind2.Clear();
    m_kind3.Clear();
}

bool CRaceCourseZones::Build(const CMsbMap* map)
{
    if (map == nullptr)
        return false;
    const RaceTrackBand band = GetRaceTrackBand();
    // m_reach is kept for Update's warnings; with no band it stays as it was, 3.5 at first.
    if (band.present)
        m_reach = band.reach;
    m_map = map;
    m_kind0.Clear();
    m_kind1.Clear();
    m_kind2.Clear();
    m_kind3.Clear();
    const float c = band.centre, r = band.reach;
    // Only the points the reader holds are walked: the raw map's count word
    // counts one more than it has.
    for (int32_t i = 0; i < map->GetPointCount(kPointType); ++i) {
        const MsbPointEntry point = map->GetPointOfType(kPointType, i);
        const uint8_t* data = point ? point.GetTypeData() : nullptr;
        if (data == nullptr || point.GetTypeDataBytes() < 3 || point.GetShape() != kZoneShape)
            continue;
        RaceZone zone;
        zone.point = point;
        zone.position = MsbGetPointPosition(point);
        zone.length = point.GetShapeValue(0);
        zone.width = point.GetShapeValue(1);
        zone.halfLength = zone.length * 0.5f;
        zone.halfWidth = zone.width * 0.5f;
        // With centre 0, reach 2 and a zone over z 0 to 2, high holds (2 <= 2.2) and low fails (-2
        // >= -0.2 is false). Unless the data bytes say otherwise, it gets passRule 0 and side 1.
        const bool high = c + r <= zone.position.z + zone.halfWidth + kEdgeSlack;
        const bool low = c - r >= zone.position.z - zone.halfWidth - kEdgeSlack;
        zone.passRule = data[1] == 1 ? 3 : data[1] == 2 ? 2 : (high && low ? 3 : 0);
        zone.side = data[2] == 1 ? 1 : data[2] == 2 ? 2 : (high ? 1 : low ? 2 : 0);
        const auto add = [&zone](auto& list) {
            // The index is the zone's place in its own kind's list, so the count has to be read
            // before the push.
            zone.index = int16_t(list.Count());
            list.PushBack(zone);
        };
        switch (data[0]) {
        case 0:
            add(m_kind0);
            break;
        case 1:
            add(m_kind1);
            break;
        case 2:
            add(m_kind2);
            break;
        case 3:
            add(m_kind3);
            break;
        default:
            break;
        }
    }
    return true;
}

void CRaceCourseZones::Update(float)
{
    const RaceTrackBand band = GetRaceTrackBand();
    if (!band.present || g_raceProgress == nullptr)
        return;
    const CRacerResource* local = g_raceProgress->GetLocalRacer();
    for (RaceZone& zone : m_kind0) {
        // The sound comes as the racer's x plus the reach meets the front edge. passed then stays
        // set until the lists are rebuilt, so a zone sounds once.
        if (local == nullptr || zone.passed != 0 || local->position[0] + band.reach < zone.position.x - zone.halfLength)
            continue;
        zone.passed = 1;
        PlaySe(kZonePassSound, 127);
    }
    if (g_raceAiBrainManager == nullptr)
        return;
    // The computer racers' brains are warned (event 7) on every frame they
    // stand within half a unit before a zone's front edge.
    const auto warn = [this](const RaceZone& zone) {
        const float front = zone.position.x - zone.halfLength;
        for (int32_t n = 0; n < CRaceProgress::kRacerCount; ++n) {
            const CRacerResource* racer = g_raceProgress->GetRacer(n).racer;
            if (racer == nullptr || racer->HasAnyFlag(kNoBrainFlags))
                continue;
            const float x = racer->position[0];
            // For a front edge at 20, x 19.6 warns while 19.5 and 20 do not. Each near zone sends
            // its own event, so overlapping zones can warn a racer more than once in a frame.
            if (x + m_reach >= front && x < front && std::fabs(x - front) < 0.5f)
                g_raceAiBrainManager->SendEvent(n, 7);
        }
    };
    for (const RaceZone& zone : m_kind0)
        warn(zone);
    for (const RaceZone& zone : m_kind1)
        warn(zone);
    for (const RaceZone& zone : m_kind2)
        warn(zone);
    for (const RaceZone& zone : m_kind3)
        warn(zone);
}

bool CRaceCourseZones::FindKind0(Kind0List* out, float x) const { return FindByFrontEdge(out, m_kind0, x); }
bool CRaceCourseZones::FindKind2(Kind2List* out, float x) const { return FindByFrontEdge(out, m_kind2, x); }
bool CRaceCourseZones::FindKind3(Kind3List* out, float x) const { return FindByFrontEdge(out, m_kind3, x); }

bool CRaceCourseZones::FindKind1(Kind1List* out, float x) const
{
    out->Clear();
    const RaceTrackBand band = GetRaceTrackBand();
    if (!band.present)
        return false;
    // The back edge counts here, so a long zone is still found while x is deep inside it, where
    // the front-edge search has already let it go.
    for (const RaceZone& zone : m_kind1)
        if (x + band.reach > zone.position.x - zone.halfLength && x - band.reach < zone.position.x + zone.halfLength &&
            !out->PushBack(zone))
            break;
    return out->Count() > 0;
}

void CRaceProgress::UpdateZones(float dt)
{
    const CRaceCourseZones* zones = g_raceCourseZones;
    if (zones == nullptr)
        return;
    const bool session = IsMultiplayerActive();
    for (int32_t n = 0; n < kRacerCount; ++n) {
        const RaceRacerSlot& slot = m_racers[n];
        const CActor* actors[2] = {slot.actor, slot.riderActor};
        CRacerResource* records[2] = {slot.racer, slot.rider};
        for (int32_t k = 0; k < 2; ++k) {
            CRacerResource* racer = records[k];
            // In a session each console works out the flags of its own racers; remote ones and
            // network copies are left alone here.
            if (racer == nullptr || (session && (racer->IsRemote() || racer->HasFlags(kStatusNetworkCopy))))
                continue;
            const Vector4 p{racer->position[0], racer->position[1], racer->position[2], 1.0f};
            // Counts the racers strictly further along x, so the leader gets 0 and equal positions
            // do not count against each other.
            if (k == 0) {
                int32_t ahead = 0;
                for (const RaceRacerSlot& other : m_racers)
                    ahead += other.racer != nullptr && other.racer->position[0] > p.x ? 1 : 0;
                racer->scoreWeight = int8_t(ahead);
            }
            const CActorRef* ref = actors[k] != nullptr ? actors[k]->GetRef() : nullptr;
            const int32_t state = ref != nullptr ? ref->GetActionStateId() : 201;
            float& kind3Timer = m_kind3Timers[n][k];
            // The kind 3 timer is 0 when ready, above 0 while flag 80 runs and below 0 during the
            // wait after it, so a zone cannot set the flag again until the wait is over.
            if (kind3Timer == 0.0f && TakesZone(state, 220) && AnyContains(zones->Kind3(), p))
                racer->SetFlag80(true);
            const CParamRowView row = LookUpParamRow(kPlayerKey, uint32_t(racer->pigId));
            if (racer->HasRaceFlag(kRaceFlag80)) {
                // With F32(104) at 2 and F32(0) at 1, the flag holds until the timer reaches 2;
                // the timer then drops to -1 and climbs by dt back to 0.
                if (kind3Timer >= row.F32(104)) {
                    racer->SetFlag80(false);
                    kind3Timer = -row.F32(0);
                } else {
                    kind3Timer += dt;
                }
            } else {
                // fmin stops the wait exactly at 0, which the test for a new flag needs; a
                // positive timer whose flag was cleared elsewhere goes straight to 0.
                kind3Timer = kind3Timer < 0.0f ? std::fmin(kind3Timer + dt, 0.0f) : 0.0f;
            }
            racer->SetFlag40(TakesZone(state, 210) && AnyContains(zones->Kind2(), p));
            racer->SetFlag2(TakesZone(state, 208) && AnyContains(zones->Kind1(), p));
            for (const RaceZone& zone : zones->Kind0()) {
                if (MsbInRegion(zone.point, p)) {
                    racer->raceFlags = uint16_t(racer->raceFlags | kRaceFlagBit1);
                    break;
                }
                racer->raceFlags = uint16_t(racer->raceFlags & ~kRaceFlagBit1);
            }
            // Timer B (flag 4), timer C (flag 8) and timer D (flag 0x1000,
            // the hit's aftermath, against the racer's own race constant)
            // end their flags.
            const auto run = [&](uint16_t bit, float& timer, float limit) {
                if (!racer->HasRaceFlag(bit))
                    return;
                // The limit is tested before dt is added: at limit 1 and dt 0.4 the timer reads
                // 0.4, 0.8, 1.2, and the fourth frame clears the flag.
                if (timer < limit) {
                    timer += dt;
                } else {
                    racer->raceFlags = uint16_t(racer->raceFlags & ~bit);
                    timer = 0.0f;
                }
            };
            run(kRaceFlag4, racer->timers[2], row.F32(0));
            run(kRaceFlagFatigue, m_fatigueTimers[n][k], row.F32(92));
            run(kRaceFlag1000, racer->timers[0], racer->raceConstant);
        }
    }
}
