/*
 * Records which object stands in each house and decoration slot of a village, together with the
 * handle of the object spawned for it. Slot values are what is saved; handles exist only at run
 * time and are set by the respawn methods through an installed table of hooks. PlaceItem turns an
 * item into an object id and passes it to PlaceObject, which stores it and respawns that slot.
 * Presets and loading change the record alone, so the slots must be respawned afterwards for the
 * objects to follow.
 */
#include "gamedata/records/VillageDecorationRecord.h"

#include "foundation/util/LittleEndian.h"
#include "gamedata/items/ItemStack.h"
#include "gamedata/items/SpecialItemIdSet.h"
#include "resource/ParamManager.h"
#include "village/rules/DefaultSlots.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int32_t kObjectParamKey = 13;
constexpr uint32_t kItemObjectOffset = 40;
constexpr uint32_t kItemListIndexOffset = 118;
constexpr int32_t kHouseObject = 200;
constexpr int32_t kHouseA = 9;
constexpr int32_t kHouseB = 8;
constexpr int32_t kAttachedHouseSlot = 3;
constexpr int32_t kUnplacedDecorationB = 15;
constexpr int32_t kLastPresetDecoration = 22;

constexpr int32_t kDefaultDecorations[] = {7000, 7001, 7003};
constexpr int32_t kDecorationList1[] = {6030, 6130, 6230, 6300, 6340, 6360, 6490, 6550,
                                        6610, 6750, 6820, 6920, 6950, 6960, 6970};
constexpr int32_t kDecorationList2[] = {6040, 6370, 6495, 6951, 6840, 6140, 6350, 6470, 6961,
                                        6240, 6330, 6410, 6971, 6940, 6570, 6550, 6770};

// Only the pointer is kept, so the table must stay alive while it is installed.
const DecorationObjectHooks* g_hooks = nullptr;

bool HasObjectManager()
{
    // The four hooks tested here are required, and exists is called only after all of them are
    // known to be set. The loadedMapId hook is optional and is tested where it is used.
    return g_hooks != nullptr && g_hooks->exists != nullptr && g_hooks->spawnHouse != nullptr &&
           g_hooks->spawnDecoration != nullptr && g_hooks->remove != nullptr && g_hooks->exists();
}

template <size_t N>
void Register(CDecorationItemSet& decorations, const int32_t (&items)[N])
{
    for (const int32_t item : items)
        decorations.Add(item);
}

bool HasObjectRow(int32_t objectId)
{
    CParamManager* params = GetParamManager();
    // Without a parameter manager no object counts as known, so IsValidSaved then refuses a form
    // with any filled slot.
    return params != nullptr && params->GetRow(kObjectParamKey, static_cast<uint32_t>(objectId)) != nullptr;
}

}  // namespace

void SetDecorationObjectHooks(const DecorationObjectHooks* hooks) { g_hooks = hooks; }

const DecorationObjectHooks* GetDecorationObjectHooks() { return g_hooks; }

void CVillageDecorationRecord::Reset()
{
    m_reserved = 0;
    ClearHouse();
    ClearDecorations();
}

void CVillageDecorationRecord::Clear()
{
    // Reset leaves every slot empty; Clear differs from it by the one house that the preset puts
    // into house slot 0.
    Reset();
    PresetHouseA();
}

void CVillageDecorationRecord::ClearHouse()
{
    // Handles are only forgotten here: no remove hook is called for the objects they name.
    // ClearDecorations works the same way.
    std::fill(std::begin(m_houseSlots), std::end(m_houseSlots), -1);
    std::fill(std::begin(m_houseObjects), std::end(m_houseObjects), -1);
}

void CVillageDecorationRecord::ClearDecorations()
{
    std::fill(std::begin(m_decorationSlots), std::end(m_decorationSlots), -1);
    std::fill(std::begin(m_decorationObjects), std::end(m_decorationObjects), -1);
}

int32_t CVillageDecorationRecord::GetSlot(int32_t slot) const
{
    if (slot >= 0 && slot < kDecorationSlotCount)
        return m_decorationSlots[slot];
    if (slot >= kFirstHouseSlot && slot < kFirstHouseSlot + kHouseSlotCount)
        return m_houseSlots[slot - kFirstHouseSlot];
    // An empty slot and a slot number outside both ranges give the same -1.
    return -1;
}

void CVillageDecorationRecord::SetHouseSlot(int32_t index, int32_t objectId)
{
    if (index >= 0 && index < kHouseSlotCount)
        m_houseSlots[index] = objectId;
}

int32_t CVillageDecorationRecord::GetHouseObject(int32_t index) const
{
    return index >= 0 && index < kHouseSlotCount ? m_houseObjects[index] : -1;
}

int32_t CVillageDecorationRecord::GetDecorationObject(int32_t index) const
{
    return index >= 0 && index < kDecorationSlotCount ? m_decorationObjects[index] : -1;
}

void CVillageDecorationRecord::SetHouseObject(int32_t index, int32_t handle)
{
    if (index >= 0 && index < kHouseSlotCount)
        m_houseObjects[index] = handle;
}

void CVillageDecorationRecord::SetDecorationObject(int32_t index, int32_t handle)
{
    if (index >= 0 && index < kDecorationSlotCount)
        m_decorationObjects[index] = handle;
}

bool CVillageDecorationRecord::PlaceObject(int32_t objectId, int32_t slot)
{
    if (slot >= 0 && slot < kDecorationSlotCount) {
        m_decorationSlots[slot] = objectId;
        // The respawn result is ignored, so true means that the slot exists and was stored, not
        // that an object appeared. This lets a slot be filled while no object manager is there.
        RespawnDecorationSlot(slot);
        return true;
    }
    if (slot >= kFirstHouseSlot && slot < kFirstHouseSlot + kHouseSlotCount) {
        m_houseSlots[slot - kFirstHouseSlot] = objectId;
        RespawnHouseSlot(slot - kFirstHouseSlot);
        return true;
    }
    return false;
}

bool CVillageDecorationRecord::PlaceItem(int32_t itemNumber, int32_t slot)
{
    const CParamRowView row = ItemParamRow(itemNumber);
    // An item whose list index is negative cannot be placed; this is tested before anything is
    // stored.
    if (!row || slot < 0 || row.S16(kItemListIndexOffset) < 0)
        return false;
    if (!PlaceObject(row.S32(kItemObjectOffset), slot))
        return false;
    // Object 200 in house slot 0 leaves no room for other house parts. The test reads slot 0
    // rather than the slot just filled, so a part placed in house slot 2 while 200 stands is
    // emptied again.
    if (slot >= kFirstHouseSlot && m_houseSlots[0] == kHouseObject)
        std::fill(m_houseSlots + 1, m_houseSlots + kHouseSlotCount, -1);
    return true;
}

bool CVillageDecorationRecord::RespawnHouseSlot(int32_t index)
{
    if (!HasObjectManager() || index < 0 || index >= kHouseSlotCount)
        return false;
    if (g_hooks->loadedMapId != nullptr) {
        const int32_t map = g_hooks->loadedMapId();
        // House objects are spawned only on maps 100 and 120, or when the map id is negative. On
        // map 110 the call returns false and leaves the old object and its handle as they are.
        if (map >= 0 && map != 100 && map != 120)
            return false;
    }
    if (m_houseObjects[index] >= 0)
        g_hooks->remove(m_houseObjects[index]);
    // The handle is reset before the early returns below, so that an emptied slot or a missing
    // parent leaves no handle of a removed object behind.
    m_houseObjects[index] = -1;
    const int32_t objectId = m_houseSlots[index];
    if (objectId < 0)
        return true;
    // House slot 3 hangs on the object of house slot 0, so slot 0 has to be respawned first;
    // without that parent nothing is spawned.
    if (index == kAttachedHouseSlot && m_houseObjects[0] < 0)
        return false;
    const int32_t parent = index == kAttachedHouseSlot ? m_houseObjects[0] : -1;
    const int32_t handle = g_hooks->spawnHouse(objectId, index, parent);
    m_houseObjects[index] = handle;
    // Only slot 3 reports a failed spawn. For the other slots true means that the spawn was tried,
    // and a negative handle reads as no object.
    return index != kAttachedHouseSlot || handle >= 0;
}

bool CVillageDecorationRecord::RespawnDecorationSlot(int32_t index)
{
    if (!HasObjectManager() || index < 0 || index >= kDecorationSlotCount)
        return false;
    // Unlike house slots, decorations are not tied to a map. The old object is removed even when
    // the slot is now empty, which is how emptying a slot takes its object away.
    if (m_decorationObjects[index] >= 0)
        g_hooks->remove(m_decorationObjects[index]);
    m_decorationObjects[index] = -1;
    if (m_decorationSlots[index] >= 0)
        m_decorationObjects[index] = g_hooks->spawnDecoration(m_decorationSlots[index], index);
    return true;
}

void CVillageDecorationRecord::PresetHouseA()
{
    ClearHouse();
    m_houseSlots[0] = kHouseA;
}

void CVillageDecorationRecord::PresetHouseB()
{
    ClearHouse();
    m_houseSlots[0] = kHouseB;
}

void CVillageDecorationRecord::PresetHouseDefault(CDecorationItemSet& decorations)
{
    ClearHouse();
    for (int32_t i = 0; i < kHouseSlotCount; ++i)
        m_houseSlots[i] = DefaultSlotIdA(i);
    Register(decorations, kDefaultDecorations);
}

namespace {

// Slots 0..22 from the group, except 15; 15 and 23..26 stay empty.
void FillDecorations(int32_t* slots, int32_t (*defaultId)(int32_t))
{
    // Callers clear the slots first, because slot 15 and those after 22 are not written here and
    // would keep their old decorations.
    for (int32_t i = 0; i <= kLastPresetDecoration; ++i)
        if (i != kUnplacedDecorationB)
            slots[i] = defaultId(i);
}

}  // namespace

void CVillageDecorationRecord::PresetDecorationsB(CDecorationItemSet& decorations)
{
    ClearDecorations();
    FillDecorations(m_decorationSlots, DefaultSlotIdB);
    Register(decorations, kDecorationList1);
}

void CVillageDecorationRecord::PresetDecorationsC(CDecorationItemSet& decorations)
{
    ClearDecorations();
    FillDecorations(m_decorationSlots, DefaultSlotIdC);
    // Item 6550 stands in both decoration lists, so Add receives it twice in this preset.
    Register(decorations, kDecorationList1);
    Register(decorations, kDefaultDecorations);
    Register(decorations, kDecorationList2);
}

void CVillageDecorationRecord::WriteSave(SaveDest destination) const
{
    uint8_t* out = destination.data();
    for (int32_t i = 0; i < kHouseSlotCount; ++i)
        StoreLe32(out + 4 * i, static_cast<uint32_t>(m_houseSlots[i]));
    // Decorations follow the house slots directly, four bytes each, and the reserved value takes
    // the last four bytes. An empty slot is stored as four 0xFF bytes and reads back as -1.
    for (int32_t i = 0; i < kDecorationSlotCount; ++i)
        StoreLe32(out + 4 * (kHouseSlotCount + i), static_cast<uint32_t>(m_decorationSlots[i]));
    StoreLe32(out + kSaveSize - 4, static_cast<uint32_t>(m_reserved));
}

void CVillageDecorationRecord::ReadSystem(SaveSource source)
{
    const uint8_t* in = source.data();
    for (int32_t i = 0; i < kHouseSlotCount; ++i)
        m_houseSlots[i] = static_cast<int32_t>(LoadLe32(in + 4 * i));
    for (int32_t i = 0; i < kDecorationSlotCount; ++i)
        m_decorationSlots[i] = static_cast<int32_t>(LoadLe32(in + 4 * (kHouseSlotCount + i)));
}

void CVillageDecorationRecord::ReadSave(SaveSource source)
{
    // The system form supplies the slots but not the reserved value, which is why only this method
    // reads it. Neither method touches the handles.
    ReadSystem(source);
    m_reserved = static_cast<int32_t>(LoadLe32(source.data() + kSaveSize - 4));
}

bool CVillageDecorationRecord::IsValidSaved(SaveSource source)
{
    // House and decoration slots lie in one run, so a single loop covers both. Any negative id
    // passes as empty, and the reserved value is not checked.
    for (int32_t i = 0; i < kHouseSlotCount + kDecorationSlotCount; ++i) {
        const int32_t objectId = static_cast<int32_t>(LoadLe32(source.data() + 4 * i));
        if (objectId >= 0 && !HasObjectRow(objectId))
            return false;
    }
    return true;
}
