/*
 * Keeps cat records in step with cats that are taken through a map exit or released in the field.
 * A cat sent through an exit gets the new map with kFreeSpot and is noted in the resident activity
 * list; other kind-3 cats in that state then return to their last spot. WriteBackReleased works
 * separately, copying a field character's place and heading into its record.
 */
#include "field/CatTransit.h"

#include "field/TalkWorld.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "multiplayer/NetSession.h"
#include "village/ResidentActivityList.h"

namespace {

constexpr int32_t kCatKind3 = 3;
constexpr int32_t kTakenLifted = 2;
constexpr int32_t kTakenCarried = 1;

int32_t TakenAlong() { return g_residentActivityList != nullptr ? g_residentActivityList->m_carriedCharacter : -1; }

bool TransitRulesApply()
{
    // Restoring needs a village whose committed level is at least 1, and does not happen during
    // multiplayer.
    const CVillageData* village = GameDataVillage();
    return village != nullptr && village->GetGrowthRecord().GetCommittedLevel() >= 1 && !IsMultiplayerActive();
}

// map -1: any map.
void RestoreInTransit(int32_t map)
{
    CCatRoster* roster = CurrentCatRoster();
    if (roster == nullptr || !TransitRulesApply())
        return;
    const int32_t along = TakenAlong();
    const int32_t used = static_cast<int32_t>(roster->GetUsedCount());
    for (int32_t i = 0; i < used; ++i) {
        CCatRecord* cat = roster->GetByIndex(i);
        // Passed over are the cat being taken along, cats that hold a spot, other kinds and, when
        // a map is given, cats on other maps.
        if (cat == nullptr || cat->GetId() == along || cat->GetSpot() != CCatRecord::kFreeSpot ||
            cat->GetEffectiveKind() != kCatKind3 || (map >= 0 && cat->GetMapId() != map))
            continue;
        const int32_t last = cat->GetLastSpot();
        // Without a last spot there is no assignment to give back.
        if (last < 0 || last == CCatRecord::kFreeSpot)
            continue;
        // The spot number carries its map in the thousands: a last spot of 12003 gives map 12,
        // spot 12003.
        cat->SetLocation(last / 1000, last, false);
    }
}

void SendThroughExit(int32_t itemHandle, int32_t map, int32_t how)
{
    CFieldCharacterView c;
    CCatRoster* roster = CurrentCatRoster();
    CCatRecord* cat =
        GetTalkWorld().GetItemCharacter(itemHandle, &c) && roster != nullptr ? roster->FindById(c.id) : nullptr;
    if (cat == nullptr)
        return;
    cat->SetLocation(map, CCatRecord::kFreeSpot, false);
    if (g_residentActivityList != nullptr) {
        // The id must be stored before RestoreOthersInTransit runs, since that reads it back
        // through TakenAlong to leave this cat out. Otherwise the cat just sent could be put back
        // at its last spot.
        g_residentActivityList->m_carriedCharacter = c.id;
        g_residentActivityList->m_carryMode = how;
    }
    RestoreOthersInTransit();
}

}  // namespace

void SendHeldThroughExit(int32_t itemHandle, int32_t map) { SendThroughExit(itemHandle, map, kTakenLifted); }

void SendCarriedThroughExit(int32_t itemHandle, int32_t map) { SendThroughExit(itemHandle, map, kTakenCarried); }

void RestoreOthersInTransit() { RestoreInTransit(-1); }

void RestoreWaitingAt(int32_t map)
{
    // A negative map would mean any map to RestoreInTransit, so it is stopped here.
    if (map >= 0)
        RestoreInTransit(map);
}

void WriteBackReleased(int32_t* characterHandle)
{
    if (characterHandle == nullptr || *characterHandle == -1)
        return;
    CTalkWorld& world = GetTalkWorld();
    CCatRoster* roster = CurrentCatRoster();
    const uint32_t count = world.GetCharacterCount();
    // With no roster the loop is skipped, yet the caller's handle is still reset to -1 at the end,
    // as it is when no character matches.
    for (uint32_t i = 0; i < count && roster != nullptr; ++i) {
        CFieldCharacterView c;
        if (!world.GetCharacter(i, &c) || c.handle != static_cast<uint32_t>(*characterHandle))
            continue;
        if (CCatRecord* cat = roster->FindById(c.id)) {
            cat->SetSpot(CCatRecord::kFreeSpot);
            cat->SetPosition(c.position[0], c.position[1], c.position[2]);
            cat->SetFacing(c.heading);
        }
        break;
    }
    *characterHandle = -1;
}
