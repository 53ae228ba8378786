/*
 * Keeps parameter tables in the numbered slots of a single bank and forwards row lookups to them.
 * A slot is filled only while empty, so replacing a table takes UnloadTable first. Destroying the
 * bank unloads every slot.
 */
#include "resource/ParamFileBank.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapIds.h"
#include "resource/ParamManager.h"
#include "resource/ParamRowServices.h"

namespace {

CParamFileBank* s_paramFileBank = nullptr;

// The unsigned casts fold both bounds into one test: -1 becomes 4294967295 and fails just as 11
// does.
bool IsSlot(int32_t slot) { return static_cast<uint32_t>(slot) < static_cast<uint32_t>(kParamFileBankSlotCount); }

constexpr uint32_t kCastRowEmotionOffset = 80;

}  // namespace

CParamFileBank* GetParamFileBank() { return s_paramFileBank; }

bool CParamFileBank::Create()
{
    if (s_paramFileBank != nullptr)
        return true;
    s_paramFileBank = NewInHeap<CParamFileBank>(kHeapGameResource);
    return s_paramFileBank != nullptr;
}

void CParamFileBank::Destroy()
{
    if (s_paramFileBank == nullptr)
        return;
    CParamFileBank* bank = s_paramFileBank;
    // Clearing the global first makes GetParamFileBank answer null while the destructor unloads
    // the slots.
    s_paramFileBank = nullptr;
    DeleteInHeap(bank);
}

CParamFileBank::~CParamFileBank() { UnloadAll(); }

bool CParamFileBank::LoadTable(CHeap* heap, int32_t slot, const char* path)
{
    if (heap == nullptr || !IsSlot(slot) || m_tables[slot] != nullptr)
        return false;
    CParamFile* table = NewInHeap<CParamFile>(heap, heap);
    if (table == nullptr)
        return false;
    // The result is not tested, so the slot counts as filled even after a failed read, and another
    // load there is refused until it is unloaded.
    table->LoadFromPath(path);
    m_tables[slot] = table;
    return true;
}

bool CParamFileBank::AttachTable(CHeap* heap, int32_t slot, const void* image, uint32_t size)
{
    if (heap == nullptr || !IsSlot(slot) || m_tables[slot] != nullptr)
        return false;
    CParamFile* table = NewInHeap<CParamFile>(heap, heap);
    if (table == nullptr)
        return false;
    if (!table->Attach(image, size)) {
        // No slot points to the table yet, so it has to be freed here or it would leak.
        DeleteParamFile(table);
        return false;
    }
    m_tables[slot] = table;
    return true;
}

void CParamFileBank::UnloadTable(int32_t slot)
{
    if (!IsSlot(slot) || m_tables[slot] == nullptr)
        return;
    CParamFile* table = m_tables[slot];
    // The slot is emptied before the table is freed, so it does not keep a dangling pointer.
    m_tables[slot] = nullptr;
    table->Release();
    DeleteParamFile(table);
}

void CParamFileBank::UnloadAll()
{
    for (int32_t slot = 0; slot < kParamFileBankSlotCount; ++slot)
        UnloadTable(slot);
}

const uint8_t* CParamFileBank::GetRow(int32_t slot, uint32_t id)
{
    CParamFile* table = GetTable(slot);
    return table == nullptr ? nullptr : table->FindRow(id);
}

CParamRowView CParamFileBank::GetRowView(int32_t slot, uint32_t id)
{
    CParamFile* table = GetTable(slot);
    return table == nullptr ? CParamRowView{} : table->FindRowView(id);
}

CParamFile* CParamFileBank::GetTable(int32_t slot) const { return IsSlot(slot) ? m_tables[slot] : nullptr; }

int32_t ResolveRowEmotion(const CParamRowView& row)
{
    // The -1 given for a row too short also goes through PickEmotionVariant.
    return GetParamRowServices().PickEmotionVariant(row.Read<int32_t>(kCastRowEmotionOffset, -1));
}
