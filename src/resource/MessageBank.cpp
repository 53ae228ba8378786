/*
 * Keeps one message table per numbered slot and answers text lookups by slot and message id. Load
 * and Attach fill an empty slot through MakeTable, Unload empties it, and the queries go through
 * GetTable, which turns a bad or empty slot into null. The free functions at the end work without
 * a bank: they map talk numbers to slots and slots to file paths, so a caller can work out what to
 * pass to Load.
 */
#include "resource/MessageBank.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "resource/MessageTable.h"

namespace {

CMessageBank* g_messageBank = nullptr;

bool IsSlot(int32_t slot) { return slot >= 0 && slot < CMessageBank::kSlotCount; }

// A table made in heap and filled by fill; null (nothing left behind) when it
// cannot be made or fill fails.
template <typename TFill>
CMessageTable* MakeTable(CHeap* heap, TFill&& fill)
{
    // The first heap places the table object; the second is its constructor argument.
    CMessageTable* table = NewInHeap<CMessageTable>(heap, heap);
    if (table != nullptr && !fill(*table)) {
        DeleteInHeap(table);
        table = nullptr;
    }
    return table;
}

// Pairs a slot with the file name that GetMessageSlotPath puts under the message directory.
struct SlotFile
{
    int32_t slot;
    const char* name;
};

// Slot numbers have gaps (9 and 11 to 13, for example), so the list is searched by number, not
// indexed. The names go into the path unchanged, so correcting a spelling such as "Breif" would
// ask for a different file.
constexpr SlotFile kSlotFiles[] = {
    {0, "MenuTitle.fmg"},
    {1, "MenuQuest.fmg"},
    {2, "Help.fmg"},
    {3, "KeyGuide.fmg"},
    {4, "Item.fmg"},
    {5, "Dialog.fmg"},
    {6, "TutorialTitle.fmg"},
    {7, "TutorialBreif.fmg"},
    {8, "CultureName.fmg"},
    {10, "CultureBreif.fmg"},
    {14, "ShockContents.fmg"},
    {15, "Komio_Personality.fmg"},
    {16, "RaceMenu.fmg"},
    {17, "Gallery.fmg"},
    {18, "VlgTutorialTitle.fmg"},
    {19, "VlgTutorialBreif.fmg"},
    {20, "Village_Profile.fmg"},
    {100, "Komio_Name.fmg"},
    {103, "QuestName.fmg"},
    {104, "QuestBreif.fmg"},
    {105, "QuestTarget.fmg"},
    {107, "Trade.fmg"},
    {108, "Divine.fmg"},
    {109, "DivineResident.fmg"},
    {110, "StaffRoll.fmg"},
    {111, "Mewlin_Coat.fmg"},
    {112, "RaceCommon.fmg"},
    {113, "Monster_Name.fmg"},
    {114, "Convert.fmg"},
    {115, "TalvConvert.fmg"},
    {116, "tc100.fmg"},
    {117, "tc150.fmg"},
    {118, "tc300.fmg"},
    {119, "tc350.fmg"},
    {120, "tc400.fmg"},
    {121, "tc450.fmg"},
    {122, "tc500.fmg"},
    {123, "tc550.fmg"},
    {325, "tc900.fmg"},
    {326, "tc950.fmg"},
    {327, "Forbidword.fmg"},
};

}  // namespace

void CMessageBank::Create()
{
    // A repeated call keeps the existing bank and its tables; after a failed allocation the
    // pointer is still null and a later call tries again.
    if (g_messageBank == nullptr)
        g_messageBank = NewInHeap<CMessageBank>(kHeapGameResource);
}

void CMessageBank::Destroy()
{
    // The bank's destructor unloads its slots.
    DeleteInHeap(g_messageBank);
    g_messageBank = nullptr;
}

CMessageBank* GetMessageBank() { return g_messageBank; }

CMessageBank::~CMessageBank()
{
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
        Unload(slot);
}

bool CMessageBank::Load(CHeap* heap, int32_t slot, const char* path, bool useSmallFileCache, bool pinned)
{
    // An occupied slot is refused, not replaced; call Unload first to change its table.
    if (heap == nullptr || !IsSlot(slot) || m_slots[slot] != nullptr)
        return false;
    // On failure MakeTable gives null, so the slot stays empty and can be loaded again.
    m_slots[slot] = MakeTable(heap, [&](CMessageTable& table) {
        return pinned ? table.LoadPinned(path, useSmallFileCache) : table.Load(path, useSmallFileCache);
    });
    return m_slots[slot] != nullptr;
}

bool CMessageBank::Attach(CHeap* heap, int32_t slot, const void* image, uint32_t size)
{
    if (heap == nullptr || !IsSlot(slot) || m_slots[slot] != nullptr)
        return false;
    m_slots[slot] = MakeTable(heap, [&](CMessageTable& table) { return table.Attach(image, size); });
    return m_slots[slot] != nullptr;
}

void CMessageBank::Unload(int32_t slot)
{
    if (!IsSlot(slot) || m_slots[slot] == nullptr)
        return;
    CMessageTable* table = m_slots[slot];
    // Cleared before the table is torn down, so that GetTable no longer hands it out during
    // Release.
    m_slots[slot] = nullptr;
    table->Release();
    DeleteInHeap(table);
}

void CMessageBank::Resume(int32_t slot)
{
    if (CMessageTable* table = GetTable(slot))
        table->Resume();
}

void CMessageBank::Suspend(int32_t slot)
{
    if (CMessageTable* table = GetTable(slot))
        table->Suspend();
}

const char* CMessageBank::GetMessage(int32_t slot, int32_t id) const
{
    const CMessageTable* table = GetTable(slot);
    // Null stands for an empty slot as well as for an id the table does not find; IsLoaded tells
    // the two apart.
    return table != nullptr ? table->Find(id) : nullptr;
}

const char* CMessageBank::GetNthMessage(int32_t slot, int32_t n, int32_t* outId) const
{
    const CMessageTable* table = GetTable(slot);
    return table != nullptr ? table->GetNth(n, outId) : nullptr;
}

bool CMessageBank::IsLoaded(int32_t slot) const { return GetTable(slot) != nullptr; }

bool CMessageBank::HasMessage(int32_t slot, int32_t id) const { return GetMessage(slot, id) != nullptr; }

int32_t CMessageBank::GetMessageCount(int32_t slot) const
{
    const CMessageTable* table = GetTable(slot);
    // The -1 separates an empty slot from a loaded table that holds no messages.
    return table != nullptr ? table->GetCount() : -1;
}

CMessageTable* CMessageBank::GetTable(int32_t slot) const { return IsSlot(slot) ? m_slots[slot] : nullptr; }

// Inverse of the step in GetMessageSlotPath that adds kTalkSlotBase back to a slot. Both ends of
// the talk range are included.
int32_t TalkFileToMessageSlot(int32_t talkId)
{
    if (talkId < CMessageBank::kFirstTalkId || talkId > CMessageBank::kLastTalkId)
        return -1;
    return talkId - CMessageBank::kTalkSlotBase;
}

// Talk files outside the regular range use a fixed list whose slots match kSlotFiles: 900 gives
// slot 325, whose file is tc900.fmg. Unlike TalkFileToMessageSlot, an unknown number gives 0,
// which is also the slot of MenuTitle.fmg.
int32_t TalkTextMessageSlot(int32_t talkFile)
{
    if (talkFile >= CMessageBank::kFirstTalkId && talkFile <= CMessageBank::kLastTalkId)
        return talkFile - CMessageBank::kTalkSlotBase;
    static constexpr int32_t kFixed[][2] = {{100, 116}, {150, 117}, {300, 118}, {350, 119}, {400, 120},
                                            {450, 121}, {500, 122}, {550, 123}, {900, 325}, {950, 326}};
    for (const auto& fixed : kFixed) {
        if (fixed[0] == talkFile)
            return fixed[1];
    }
    return 0;
}

bool GetMessageSlotPath(int32_t slot, CString& out, bool* pinned)
{
    // Reset first, so that fixed files and unknown slots both report false.
    if (pinned != nullptr)
        *pinned = false;
    const int32_t talkId = slot + CMessageBank::kTalkSlotBase;
    // The talk range is tested before the fixed list and would win if a slot fell in both.
    if (talkId >= CMessageBank::kFirstTalkId && talkId <= CMessageBank::kLastTalkId) {
        // Numbers under 100 are padded to three digits, so 42 would be written as 042.
        out.Format("game:/msg/tc%03d.zipfmg", talkId);
        if (pinned != nullptr)
            *pinned = true;
        return true;
    }
    for (const SlotFile& file : kSlotFiles) {
        if (file.slot == slot) {
            out.Format("game:/msg/%s", file.name);
            return true;
        }
    }
    // Clears whatever the caller's string held, so no stale path remains after a failure.
    out.Assign("");
    return false;
}
