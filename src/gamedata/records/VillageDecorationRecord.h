#pragma once

#include <cstdint>
#include <span>

#include "gamedata/items/SpecialItemIdSet.h"

// What the decoration record asks of the object manager, installed at
// start-up by the layer that owns it (none: respawns fail).
struct DecorationObjectHooks
{
    // Whether the object manager exists (respawns fail without it).
    bool (*exists)() = nullptr;
    // The loaded map's id, -1 when none is loaded.
    int32_t (*loadedMapId)() = nullptr;
    // Spawns the object of house slot 0..3 at the map's point 0 (slot 3 on
    // the attach point of parent's model) and records its handle in the
    // current village; the handle, -1 when it could not (for slot 3 also
    // when the parent's model gives no point).
    int32_t (*spawnHouse)(int32_t objectId, int32_t slot, int32_t parentHandle) = nullptr;
    // The same for decoration slot 0..26, at the map point of that number.
    int32_t (*spawnDecoration)(int32_t objectId, int32_t slot) = nullptr;
    void (*remove)(int32_t handle) = nullptr;
};

void SetDecorationObjectHooks(const DecorationObjectHooks* hooks);
// Null when none are installed.
const DecorationObjectHooks* GetDecorationObjectHooks();

// The object placed in each slot of the village: slots 100..103 the house
// on the main map (100 the house, 101..103 parts on it), slots 0..26 the
// decoration places of the village area. Beside each, the handle of the
// object spawned for it while a map is loaded (not saved).
//
// Save form (128 bytes, int32 LE): house slots, decoration slots, a zero
// word. Object ids name ObjectParam rows; -1 is empty.
class CVillageDecorationRecord
{
public:
    static constexpr int32_t kHouseSlotCount = 4;
    static constexpr int32_t kDecorationSlotCount = 27;
    static constexpr int32_t kFirstHouseSlot = 100;
    static constexpr uint32_t kSaveSize = 128;
    static constexpr uint32_t kSystemSize = 128;
    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;

    CVillageDecorationRecord() { Reset(); }

    // Every slot and handle -1.
    void Reset();
    // Reset, then the first house.
    void Clear();

    // -1 for a number that names no slot (0..26 and 100..103 do).
    int32_t GetSlot(int32_t slot) const;
    int32_t GetHouseSlot(int32_t index) const { return GetSlot(kFirstHouseSlot + index); }
    int32_t GetDecorationSlot(int32_t index) const { return index < kDecorationSlotCount ? GetSlot(index) : -1; }
    // Stores without spawning; nothing outside 0..3.
    void SetHouseSlot(int32_t index, int32_t objectId);
    int32_t GetHouseObject(int32_t index) const;
    int32_t GetDecorationObject(int32_t index) const;
    void SetHouseObject(int32_t index, int32_t handle);
    void SetDecorationObject(int32_t index, int32_t handle);

    // False for no slot; stores the id and respawns the slot.
    bool PlaceObject(int32_t objectId, int32_t slot);
    // False for no slot, or an item without an ItemParam row or with a
    // negative list index; else places the row's object. The house (object
    // 200 in slot 100) empties slots 101..103 (their spawned objects stay
    // until they are respawned).
    bool PlaceItem(int32_t itemNumber, int32_t slot);
    // False without object hooks, on a loaded map other than 100 and 120, or
    // for an index outside 0..3. Removes the spawned object; true for an
    // empty slot. Slot 103 goes on slot 100's attach point: false when slot
    // 100 has no spawned object or its model gives no point.
    bool RespawnHouseSlot(int32_t index);
    // False without object hooks or for an index outside 0..26; removes the
    // spawned object and spawns the slot's one when it holds an id >= 0.
    bool RespawnDecorationSlot(int32_t index);

    // The presets set the house (or decoration) slots and their handles to
    // -1 first; the registering ones add to decorations (which tells the
    // player profile).
    void PresetHouseA();
    void PresetHouseB();
    void PresetHouseDefault(CDecorationItemSet& decorations);
    void PresetDecorationsB(CDecorationItemSet& decorations);
    void PresetDecorationsC(CDecorationItemSet& decorations);

    void WriteSave(SaveDest destination) const;
    void ReadSave(SaveSource source);
    // The house and decoration slots of the same form.
    void ReadSystem(SaveSource source);
    // Every slot holding an id >= 0 names an ObjectParam row.
    static bool IsValidSaved(SaveSource source);

private:
    void ClearHouse();
    void ClearDecorations();

    int32_t m_houseSlots[kHouseSlotCount];
    int32_t m_decorationSlots[kDecorationSlotCount];
    int32_t m_reserved = 0;
    int32_t m_houseObjects[kHouseSlotCount];
    int32_t m_decorationObjects[kDecorationSlotCount];
};
static_assert((CVillageDecorationRecord::kHouseSlotCount + CVillageDecorationRecord::kDecorationSlotCount + 1) * 4 ==
              CVillageDecorationRecord::kSaveSize);
