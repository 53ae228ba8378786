#pragma once

#include "resource/ParamFile.h"
#include "resource/ParamRowView.h"

#include <cstdint>

class CHeap;

constexpr int32_t kParamFileBankSlotCount = 11;

// Numbered slots for cast tables loaded by path from "game:/Param/Cast/" as
// the day's or the event's cast changes (0 and 2 the day's casts, 7 dinners
// and celebrations, 8 the multiplayer cast, 10 the boot's test cast). One
// instance for the run. Game thread only.
class CParamFileBank
{
public:
    // Allocates the instance from the game-resource heap; false when that
    // fails. An existing instance is kept.
    static bool Create();
    // Unloads every slot and frees the instance; nothing without one.
    static void Destroy();

    CParamFileBank() = default;
    CParamFileBank(const CParamFileBank&) = delete;
    CParamFileBank& operator=(const CParamFileBank&) = delete;
    virtual ~CParamFileBank();

    // Puts a table of heap, loaded from path, into the slot. False only for a
    // null heap, a slot outside 0..10, a filled slot or a failed allocation:
    // a file that cannot be read (or is malformed) still fills the slot, with
    // a table that finds no rows.
    bool LoadTable(CHeap* heap, int32_t slot, const char* path);
    // The same with a table image in memory that the caller keeps for as long
    // as the slot holds it; false also for a malformed image (the slot is then
    // left empty).
    bool AttachTable(CHeap* heap, int32_t slot, const void* image, uint32_t size);
    void UnloadTable(int32_t slot);
    void UnloadAll();

    // Null for a slot outside 0..10, an empty slot or an absent id.
    const uint8_t* GetRow(int32_t slot, uint32_t id);
    CParamRowView GetRowView(int32_t slot, uint32_t id);
    CParamFile* GetTable(int32_t slot) const;

private:
    CParamFile* m_tables[kParamFileBankSlotCount] = {};
};

// The instance, null before Create and after Destroy.
CParamFileBank* GetParamFileBank();

// The emotion a cast row names (int32 at offset 80), through the emotion
// variant pick; -1 when the row is empty or too short.
int32_t ResolveRowEmotion(const CParamRowView& row);
