/*
 * Throws items to racers from marked points of the course and notes when racers pass them. The
 * points are read from the map at set-up and keep marks for each racer, so none is served or
 * counted twice. On update the deciding console chooses and throws, and tells the others in a
 * session; any other console works off the throws it has queued. Messages name a point by its
 * place in the list, so the consoles must register the same points in the same order.
 */
#include "minigame/race/RaceItemGiving.h"

#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/RacerResource.h"
#include "chr/manager/CharacterManager.h"
#include "minigame/race/RaceCourseFrame.h"
#include "foundation/util/RandomGenerator.h"
#include "minigame/race/RaceItemManager.h"
#include "multiplayer/NetSession.h"
#include "resource/ParamManager.h"
#include "sound/SePlayer.h"
#include "village/VillageRules.h"
#include "world/MsbMap.h"

#include <cstring>

namespace {

CRacerResource* PlayerRacer(int32_t n)
{
    const CCharacterManager* manager = CCharacterManager::Get();
    CActor* actor = manager != nullptr ? manager->GetPlayerByNumber(n) : nullptr;
    return actor != nullptr ? GetRacerResource(actor->GetRef()->GetStatus()) : nullptr;
}

CParamRowView GiveRow(int32_t id)
{
    CParamManager* params = GetParamManager();
    return params != nullptr && id >= 0 ? params->GetRowView(CRaceItemGiving::kGiveItemKey, uint32_t(id))
                                        : CParamRowView{};
}

void ThrowSound(const Vector4& at) { PlaySe3d(CRaceItemGiving::kThrowSound, 127, at, GetSceneSeRange()); }

}  // namespace

// Resetting the counts is enough, as entries beyond them are overwritten before they are used
// again.
void CRaceItemGiving::Clear()
{
    m_count = 0;
    m_head = m_queued = 0;
}

void CRaceItemGiving::RegisterGivePoints(const CMsbMap* map)
{
    m_count = 0;
    const int32_t count = map != nullptr ? map->GetPointCount(kGivePointType) : 0;
    const CCharacterManager* characters = CCharacterManager::Get();
    for (int32_t i = 0; i < count && m_count < kMaxPoints; ++i) {
        const MsbPointEntry point = map->GetPointOfType(kGivePointType, i);
        const uint8_t* data = point ? point.GetTypeData() : nullptr;
        const uint32_t bytes = data != nullptr ? point.GetTypeDataBytes() : 0;
        if (bytes == 0 || data[0] != kGivePointMarker)
            continue;
        RaceGivePoint& entry = m_points[m_count];
        // Wipes the given and passed marks of the last set and puts the interval back to 0.5.
        entry = {};
        entry.position = point.GetPosition();
        entry.index = m_count;
        // Caps the throws; without a character manager it is 0 and the point throws nothing.
        entry.slots = uint8_t(characters != nullptr ? characters->GetMaxPlayers() : 0);
        entry.kindByte = bytes > 1 ? data[1] : 0;
        // Low byte first: 0x2C then 0x01 gives 300.
        entry.rowId = bytes > 3 ? int16_t(data[2] | data[3] << 8) : 0;
        if (entry.kindByte == 99) {
            if (const CParamRowView row = GiveRow(entry.rowId))
                entry.interval = row.F32(8);
        }
        // Starts full, so the first racer in reach need not wait out the interval.
        entry.timer = entry.interval;
        ++m_count;
    }
}

bool CRaceItemGiving::PushGiveMessage(const uint8_t* data)
{
    if (m_queued >= kQueue)
        return false;
    // Written behind the last waiting message, round the ring: head 14 with 3 queued gives slot 17
    // % 16 = 1. The data must hold 12 bytes.
    std::memcpy(m_queue[(m_head + m_queued) % kQueue].bytes, data, RaceGiveMessage::kSize);
    ++m_queued;
    return true;
}

// The row holds four pairs of kind and threshold. With (5, 60), (3, 30), (2, 10), (1, 0), a luck
// of 45 gives kind 3 and a luck of 0 gives 0. The first match wins, so thresholds must fall from
// band to band for the later ones to be reached.
int32_t CRaceItemGiving::DrawKind(const uint8_t* row, uint32_t size, uint32_t luck)
{
    if (row == nullptr || size < 8)
        return 0;
    for (int32_t band = 0; band < 4; ++band) {
        if (luck > row[band * 2 + 1])
            return row[band * 2];
    }
    return 0;
}

bool CRaceItemGiving::IsServedEffect(int32_t effect)
{
    return effect != 1 && effect != 4 && effect != 6 && effect != 7 && effect != 8;
}

void CRaceItemGiving::UpdateGiving(CRaceItemManager& manager, float dt)
{
    // Received throws stay queued until there is a course frame.
    if (g_raceCourseFrame == nullptr)
        return;
    if (RaceIsDecidingConsole())
        Throw(manager, dt);
    else
        Replay(manager);
    Pass();
}

void CRaceItemGiving::Throw(CRaceItemManager& manager, float dt)
{
    const CRaceCourseFrame& view = *g_raceCourseFrame;
    const float reach = view.lateralHalfWidth;
    CRandomGenerator& random = GetRandomGenerator(kRandomRaceCharacters);
    for (int32_t p = 0; p < m_count; ++p) {
        RaceGivePoint& point = m_points[p];
        // Decided once for a point in each update, so racers in reach together are served
        // together. A timer that fills now opens the point only in the next update.
        bool ready = point.throws < point.slots;
        if (point.timer < point.interval) {
            point.timer += dt;
            ready = false;
        }
        for (int32_t slot = 0; slot < 4; ++slot) {
            CRacerResource* racer = PlayerRacer(slot);
            if (racer == nullptr || !IsServedEffect(racer->costumeKind))
                continue;
            // With a reach of 3.5, a point at x 40 serves racers beyond 36.5, even those already
            // past it.
            if (!ready || point.given[slot] != 0 || !(point.position.x < racer->position[0] + reach))
                continue;
            Vector4 target{0, racer->position[1], racer->position[2], 1.0f};
            view.ClampLateral(&target, target, -0.5f);
            // Set after the clamp, replacing the x it was given; the distance counts from the
            // point, not from the racer.
            target.x = point.position.x +
                       random.NextFloatInRange(float(manager.GetThrowMinimum()), float(manager.GetThrowMaximum()));
            int32_t kind = 0;
            if (point.kindByte == 99) {
                const CParamRowView row = GiveRow(point.rowId);
                kind = DrawKind(row.data, row.size, uint32_t(int32_t(racer->GetRaceScore())));
            } else {
                kind = CRaceItemManager::MapItemKind(point.kindByte);
            }
            // Marked before the kind is tested, so a draw of nothing still uses up the racer's
            // turn, though it leaves the timer full.
            point.given[slot] = 1;
            point.throws += 1;
            if (kind == 0) {
                point.timer = point.interval;
                continue;
            }
            point.timer = 0.0f;
            RaceItemSpawn request;
            request.start = point.position;
            request.target = target;
            request.kind = kind;
            request.mode = 1;
            request.owner = uint8_t(RaceLocalMemberNumber());
            request.serial = manager.NextSerial();
            manager.SpawnItem(request);
            ThrowSound(point.position);
            if (IsMultiplayerActive()) {
                uint8_t message[RaceGiveMessage::kSize] = {};
                std::memcpy(message, &target.x, 4);
                std::memcpy(message + 4, &target.z, 4);
                // Point 5 and owner 2 pack to 5 + 32 = 37; four bits just hold the 16 point
                // numbers.
                message[8] = uint8_t((point.index & 0xF) | (request.owner & 3) << 4);
                message[9] = request.serial;
                message[10] = uint8_t(kind);
                RacePlayerSend(-1, kGiveMessage, message, sizeof(message));
            }
        }
    }
}

// Empties the whole queue, dropping messages for points not registered here. The kind is taken as
// sent, not drawn again, and the sender's owner and serial are kept so that the item is numbered
// alike on both consoles.
void CRaceItemGiving::Replay(CRaceItemManager& manager)
{
    while (m_queued > 0) {
        const uint8_t* message = m_queue[m_head].bytes;
        const int32_t index = message[8] & 0xF;
        if (index < m_count) {
            RaceItemSpawn request;
            request.start = m_points[index].position;
            std::memcpy(&request.target.x, message, 4);
            std::memcpy(&request.target.z, message + 4, 4);
            request.target.w = 1.0f;
            request.kind = message[10];
            request.mode = 1;
            request.owner = uint8_t(message[8] >> 4 & 3);
            request.serial = message[9];
            manager.SpawnItem(request);
            ThrowSound(m_points[index].position);
        }
        m_head = (m_head + 1) % kQueue;
        --m_queued;
    }
}

// In a session a console handles its own racers and skips remote ones. Passing does not depend on
// giving: a racer who was thrown nothing still loses points, once for each point.
void CRaceItemGiving::Pass()
{
    const bool session = IsMultiplayerActive();
    for (int32_t p = 0; p < m_count; ++p) {
        RaceGivePoint& point = m_points[p];
        for (int32_t slot = 0; slot < 4; ++slot) {
            CRacerResource* racer = PlayerRacer(slot);
            if (racer == nullptr || (session && racer->IsRemote()))
                continue;
            if (point.passed[slot] == 0 && point.position.x <= racer->position[0]) {
                point.passed[slot] = 1;
                racer->LosePoints();
            }
        }
    }
}
