#pragma once

#include "gamedata/items/ItemStackVector.h"

#include <cstdint>
#include <span>

// The building of a facility on its village map: the ids of its three map
// objects and the open flag that shows or hides them, with a 32-byte head and
// 20 item stacks that are only cleared, saved and loaded.
//
// Save form (112 bytes; the system form has the same size): the head at 0,
// 20 compact stack records at 32.
class CFacilityItemRecord
{
public:
    static constexpr uint32_t kHeadSize = 32;
    static constexpr uint32_t kStackCount = 20;
    static constexpr uint32_t kSaveSize = kHeadSize + CItemStack::kCompactSize * kStackCount;
    static_assert(kSaveSize == 112);
    static constexpr uint32_t kObjectCount = 3;
    // The display flags of a shown object (drawn, updated, collidable).
    static constexpr uint32_t kShownFlags = 7;

    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;
    // Sets the display flags of the live map object of that id (nothing when
    // the object or its manager is missing).
    using DisplayFlagsSetter = void (*)(int32_t objectId, uint32_t flags);

    CFacilityItemRecord();
    virtual ~CFacilityItemRecord();
    CFacilityItemRecord(const CFacilityItemRecord&) = delete;
    CFacilityItemRecord& operator=(const CFacilityItemRecord&) = delete;

    static constexpr uint32_t GetSaveSize() { return kSaveSize; }
    static constexpr uint32_t GetSystemSize() { return kSaveSize; }

    // Head zero and no stacks; the object ids and the open flag stay.
    void ClearHead();
    void ClearWithObjects(int32_t first, int32_t second, int32_t third);
    void SetOpen(bool open) { m_open = open ? 1 : 0; }
    bool IsOpen() const { return m_open != 0; }
    // Object 0..2; -1 for another index.
    int32_t GetObjectId(int32_t index) const;
    const CItemStackVector<kStackCount>& GetStacks() const { return m_stacks; }
    CItemStackVector<kStackCount>& GetStacks() { return m_stacks; }

    // The head, then a record for each stack held (the later slots are left
    // as the buffer had them).
    void WriteSave(SaveDest destination) const;
    // The head and all 20 record slots, whatever the writer left in them.
    void ReadSave(SaveSource source);
    // Of the head only the s16 at 0, the byte at 2, the s16 at 4 and the byte
    // at 6; then the 20 record slots.
    void ReadSystem(SaveSource source);

    // Open: the first and third objects shown, the second hidden; closed:
    // all three hidden. Ids below 0 are skipped.
    void ApplyDisplay(DisplayFlagsSetter setDisplayFlags) const;

private:
    uint8_t m_head[kHeadSize] = {};
    CItemStackVector<kStackCount> m_stacks;
    int32_t m_objects[kObjectCount] = {-1, -1, -1};
    uint8_t m_open = 0;
};
