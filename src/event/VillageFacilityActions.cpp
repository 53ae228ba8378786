#include "app/flow/SceneRequests.h"
#include "event/EventArgReader.h"
#include "event/EventCommands.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "village/rules/MapTables.h"
#include "world/MapObject.h"
#include "world/ObjectManager.h"

namespace {

CFacilityKind* FacilityOf(int32_t type)
{
    CGameData* data = GetGameData();
    CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    return village != nullptr ? village->GetFacility(type) : nullptr;
}

// Levels index the kind's per-level row fields: a raise stops at the kind's
// highest level.
bool CanRaise(const CFacilityKind& facility, int32_t level) { return level < facility.GetMaxLevel(); }

template <int32_t Type>
void RaisePendingLevel(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    if (CFacilityKind* facility = FacilityOf(Type); facility != nullptr && CanRaise(*facility, facility->GetLevel()))
        facility->SetLevel(facility->GetLevel() + 1);
}

// The mode flag is slot byte 0 itself.
template <int32_t Type>
void SetMode(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t value = in.U16();
    if (CFacilityKind* facility = FacilityOf(Type); in.Ok() && facility != nullptr)
        facility->SetSlotByte(0, value != 0 ? 1 : 0);
}

// Written in place: no refresh, no medal check.
template <int32_t Type>
void RaiseCurrentLevel(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    CFacilityKind* facility = FacilityOf(Type);
    if (facility != nullptr && CanRaise(*facility, facility->GetCommittedLevel()))
        facility->SavedArea()[CFacilityRecord::kCommittedOffset] =
            static_cast<uint8_t>(facility->GetCommittedLevel() + 1);
}

template <int32_t Type>
void RaiseHighestLevel(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    CFacilityKind* facility = FacilityOf(Type);
    if (facility == nullptr || !CanRaise(*facility, facility->GetHighestLevel()))
        return;
    facility->SavedArea()[CFacilityRecord::kHighestOffset] = static_cast<uint8_t>(facility->GetHighestLevel() + 1);
    facility->ApplyLevel();
}

// Flag byte B is the record's used flag.
template <int32_t Type>
void SetFlagB(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t value = in.U16();
    if (CFacilityKind* facility = FacilityOf(Type); in.Ok() && facility != nullptr)
        facility->SetUsed(value != 0);
}

// Facility 3's special entry is its upgrade in progress.
void GrantFacility3SpecialEntry(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    CGameData* data = GetGameData();
    if (CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr)
        village->GetFacility3().ForceUpgradeA();
}

constexpr int32_t kLevelObjects[6][4] = {
    {30100, 30110, 41000, 41001}, {30120, 30130, 41000, 41001}, {30140, 30150, 41002, 41003},
    {30160, 30170, 41002, 41003}, {30180, 30190, 41004, 41005}, {30200, 30210, 41004, 41005},
};

bool IsLevelObject(int32_t id) { return (id >= 30100 && id <= 30210 && id % 10 == 0) || (id >= 41000 && id <= 41005); }

void PlaceFacility9LevelObjects(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint32_t level = in.U32();
    if (!in.Ok() || GetGameData() == nullptr || g_objectManager == nullptr || g_objectManager->GetMap() == nullptr ||
        !IsMap650(g_sceneRequests.currentMap))
        return;
    for (int32_t slot = 0; slot < g_objectManager->GetSlotCount(); ++slot) {
        const CMapObject* object = g_objectManager->GetAt(slot);
        if (object != nullptr && IsLevelObject(object->GetRowId())) {
            g_objectManager->DeleteObject(object->GetHandle());
            break;
        }
    }
    if (level < 1 || level > 6)
        return;
    for (int32_t point = 0; point < 4; ++point)
        g_objectManager->CreateAtSlot(kLevelObjects[level - 1][point], point);
}

// The facility's sign on its own map: the old one (4100..4105) goes, 4100
// comes at map point 0.
template <int32_t MapId>
void ReplaceFacilityObject(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    if (g_objectManager == nullptr || g_objectManager->GetMap() == nullptr || g_sceneRequests.currentMap != MapId)
        return;
    for (int32_t slot = 0; slot < g_objectManager->GetSlotCount(); ++slot) {
        const CMapObject* object = g_objectManager->GetAt(slot);
        if (object != nullptr && object->GetRowId() >= 4100 && object->GetRowId() <= 4105) {
            g_objectManager->DeleteObject(object->GetHandle());
            break;
        }
    }
    g_objectManager->CreateAtSlot(4100, 0);
}

// The featured cat is the one the ranked lookup's profile criterion answers.
void MarkFeaturedCat(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    CGameData* data = GetGameData();
    if (CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr)
        data->GetSpecialCatMarks().MarkCat(village->GetProfileCatId());
}

template <int32_t Type>
void FillFamily(CEventCommandTable& table, bool wide)
{
    table.Set(1, RaisePendingLevel<Type>);
    if (!wide)
        return;
    table.Set(2, SetMode<Type>);
    table.Set(50, RaiseCurrentLevel<Type>);
    table.Set(51, RaiseHighestLevel<Type>);
    table.Set(52, SetFlagB<Type>);
}

}  // namespace

void FillFacilityActions1(CEventCommandTable& table) { FillFamily<1>(table, false); }
void FillFacilityActions4(CEventCommandTable& table) { FillFamily<4>(table, false); }
void FillFacilityActions3(CEventCommandTable& table)
{
    FillFamily<3>(table, false);
    table.Set(2, GrantFacility3SpecialEntry);
}
void FillFacilityActions2(CEventCommandTable& table) { FillFamily<2>(table, false); }
void FillFacilityActions7(CEventCommandTable& table) { FillFamily<7>(table, true); }
void FillFacilityActions8(CEventCommandTable& table) { FillFamily<8>(table, true); }
void FillFacilityActions6(CEventCommandTable& table) { FillFamily<6>(table, true); }
void FillFacilityActions0Levels(CEventCommandTable& table)
{
    FillFamily<0>(table, false);
    table.Set(30, ReplaceFacilityObject<301>);
}
void FillFacilityActions5Levels(CEventCommandTable& table)
{
    FillFamily<5>(table, true);
    table.Set(30, ReplaceFacilityObject<600>);
    table.Set(41, MarkFeaturedCat);
}
void FillFacilityActions9(CEventCommandTable& table)
{
    FillFamily<9>(table, true);
    table.Set(100, PlaceFacility9LevelObjects);
}
