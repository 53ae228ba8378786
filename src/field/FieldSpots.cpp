#include "field/FieldSpots.h"

#include "app/flow/SceneRequests.h"
#include "field/TalkManager.h"
#include "field/TalkWorld.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/facilities/FacilityKinds.h"
#include "menu/KeyGuideCodes.h"
#include "menu/OverlayManager.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetSession.h"
#include "sound/SePlayer.h"
#include "village/FacilityStates.h"
#include "world/MsbFacing.h"
#include "world/MsbMap.h"

namespace {

constexpr int32_t kExitType = 1;
constexpr int32_t kCounterType = 15;
constexpr uint32_t kPadCircle = 0x10;
constexpr uint32_t kPadSquare = 0x80;
constexpr int32_t kPromptCounter = 7;
constexpr int32_t kBaitFacility = 4;
constexpr int32_t kRodFacility = 9;
constexpr int32_t kFirstMapNumber = 100;

CounterActivityHook g_counterActivity = nullptr;

CFacilityKind* Facility(int32_t type)
{
    CVillageData* village = GameDataVillage();
    return village != nullptr ? village->GetFacility(type) : nullptr;
}

uint8_t DataByte(const MsbPointEntry& point, uint32_t offset)
{
    const uint8_t* data = point.GetTypeData();
    return data != nullptr && offset < point.GetTypeDataBytes() ? data[offset] : 0;
}

int32_t DataS32(const MsbPointEntry& point, uint32_t offset)
{
    const uint8_t* data = point.GetTypeData();
    if (data == nullptr || offset + 4 > point.GetTypeDataBytes())
        return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(data[offset]) | static_cast<uint32_t>(data[offset + 1]) << 8 |
                                static_cast<uint32_t>(data[offset + 2]) << 16 |
                                static_cast<uint32_t>(data[offset + 3]) << 24);
}

Vector4 PositionOf(const CFieldCharacterView& player)
{
    return {player.position[0], player.position[1], player.position[2], 1.0f};
}

int32_t LocalPlayerNumber()
{
    if (!IsMultiplayerActive())
        return 0;
    const CNetMember* self = NetGetSelfMember();
    return self != nullptr ? self->slot : 0;
}

}  // namespace

void SetCounterActivityHook(CounterActivityHook hook) { g_counterActivity = hook; }

CounterActivityHook GetCounterActivityHook() { return g_counterActivity; }

bool CounterAction(int32_t counter, const float position[3], const float rotation[3], uint32_t pressed)
{
    CFacilityKind* bait = Facility(kBaitFacility);
    if (bait == nullptr)
        return false;
    ActionKeyGuideSet60(kPromptCounter);
    if ((pressed & kPadSquare) == 0)
        return false;
    if (bait->GetTotalUnits() < 1) {
        // The rod shop's level stands for the value the no-bait talk asks.
        const CFacilityKind* rod = Facility(kRodFacility);
        if (g_talkManager != nullptr)
            g_talkManager->StartTalk(rod != nullptr && rod->GetLevel() > 0 ? 95002000 : 90001452, 1, -1);
        PlaySe(16, 127);
        return true;
    }
    if (g_counterActivity != nullptr)
        g_counterActivity(counter, position, rotation);
    bait->SetUsed(true);
    return true;
}

bool TrySpots(const CMsbMap* regions, const CFieldCharacterView& player, uint32_t pressed)
{
    if (regions == nullptr || (g_talkManager != nullptr && g_talkManager->IsBusy()))
        return false;
    const Vector4 position = PositionOf(player);
    const int32_t counters = regions->GetPointCount(kCounterType);
    for (int32_t i = 0; i < counters; ++i) {
        const MsbPointEntry point = regions->GetPointOfType(kCounterType, i);
        if (!point || !MsbInRegion(point, position))
            continue;
        if (DataByte(point, 1) != 0 && !MsbFacesRegion(point, position, player.heading, 0))
            continue;
        if (GetFacilityStates() == nullptr)
            continue;
        const int32_t counter = DataByte(point, 0);
        const int32_t type = regions->GetMapNumber() == 610 ? kRodFacility : kBaitFacility;
        if (!IsFacilityFeatureOpen(type, counter) || DataByte(point, 2) != LocalPlayerNumber())
            continue;
        const Vector4 at = point.GetPosition();
        const Vector4 turn = point.GetRotation();
        const float where[3] = {at.x, at.y, at.z};
        const float rotation[3] = {turn.x, turn.y, turn.z};
        return CounterAction(counter, where, rotation, pressed);
    }
    return false;
}

int32_t TryExit(const CMsbMap* regions, const CFieldCharacterView& player, uint32_t pressed)
{
    if (regions == nullptr)
        return -1;
    const Vector4 position = PositionOf(player);
    const int32_t exits = regions->GetPointCount(kExitType);
    for (int32_t i = 0; i < exits; ++i) {
        const MsbPointEntry point = regions->GetPointOfType(kExitType, i);
        // No village exit states are kept yet, so every exit is open. The
        // cast placements are type-1 points too, their first word a small
        // cast id: only a map number makes an exit.
        if (!point || DataS32(point, 0) < kFirstMapNumber || !MsbInRegion(point, position))
            continue;
        ActionKeyGuideSet59(DataS32(point, 12));
        if ((pressed & kPadCircle) == 0)
            return -1;
        const int32_t target = DataS32(point, 0);
        const int32_t entry = DataS32(point, 4);
        g_sceneRequests.mapAreaRequest = target;
        g_sceneRequests.entryPoint = entry;
        if (IsMultiplayerActive() && entry != 0)
            if (const CNetMember* self = NetGetSelfMember())
                g_sceneRequests.entryPoint = entry + self->slot * 10000;
        if (g_overlayManager != nullptr)
            g_overlayManager->HoldFileErrors(2);
        return target;
    }
    return -1;
}
