#pragma once

#include "foundation/text/String.h"

#include <cstdint>

class CHeap;
class CMessageTable;

// The numbered message slots through which every text is fetched by
// (slot, id). One instance (GetMessageBank), made at start-up. A slot is
// filled by its loader and emptied by it again; loading a filled slot fails,
// so scenes sharing a file keep the copy loaded first. Every call checks the
// slot number: outside 0..kSlotCount-1 it fails as for an empty slot.
// Game thread only.
class CMessageBank
{
public:
    static constexpr int32_t kSlotCount = 328;

    // Slots of the talk files, pinned: talk ids 700..899 in 124..323.
    static constexpr int32_t kFirstTalkId = 700;
    static constexpr int32_t kLastTalkId = 899;
    static constexpr int32_t kTalkSlotBase = 576;
    // The banned-word list's file.
    static constexpr int32_t kForbiddenWordSlot = 327;

    // Makes the bank in the game-resource heap (GetMessageBank null when it
    // has no room). Nothing when one exists.
    static void Create();
    // Destroys the bank and its tables; nothing when there is none.
    static void Destroy();

    CMessageBank() = default;
    CMessageBank(const CMessageBank&) = delete;
    CMessageBank& operator=(const CMessageBank&) = delete;
    // Releases and frees every table.
    virtual ~CMessageBank();

    // A table from heap over heap, loaded (pinned: the compressed file kept
    // for Resume) into the slot. False for a null heap, a filled slot or a
    // failed load (the slot stays empty).
    bool Load(CHeap* heap, int32_t slot, const char* path, bool useSmallFileCache, bool pinned);
    // The same serving size bytes of the caller's memory.
    bool Attach(CHeap* heap, int32_t slot, const void* image, uint32_t size);
    // Releases and frees the slot's table; an empty slot is left alone.
    void Unload(int32_t slot);
    void Resume(int32_t slot);
    void Suspend(int32_t slot);

    // Null for an empty slot or an absent text.
    const char* GetMessage(int32_t slot, int32_t id) const;
    const char* GetNthMessage(int32_t slot, int32_t n, int32_t* outId) const;
    bool IsLoaded(int32_t slot) const;
    bool HasMessage(int32_t slot, int32_t id) const;
    // -1 for an empty slot.
    int32_t GetMessageCount(int32_t slot) const;
    // Null for an empty slot.
    CMessageTable* GetTable(int32_t slot) const;

private:
    CMessageTable* m_slots[kSlotCount] = {};
};

CMessageBank* GetMessageBank();

// The slot of a talk id, -1 for ids outside 700..899.
int32_t TalkFileToMessageSlot(int32_t talkId);
// The slot whose texts a talk file's windows and choices show: the cats'
// slots for 700..899, the fixed slots of the ten scene-wide talk files
// (100 -> 116 ... 550 -> 123, 900 -> 325, 950 -> 326), else 0.
int32_t TalkTextMessageSlot(int32_t talkFile);
// The path its loader reads into a slot ("game:/msg/..."; the talk slots'
// "tc%03d.zipfmg" are pinned, slot 110 gives the first of its rolls) into
// out. False (out emptied) for a slot that is never filled.
bool GetMessageSlotPath(int32_t slot, CString& out, bool* pinned);
