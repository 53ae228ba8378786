/*
 * Loads one binder of parameter tables and attaches each table object to its entry's bytes inside
 * that binder. The calls run Create, Load, GetTable, Unload, Destroy on a single instance reached
 * through a file-level pointer. The binder pointer doubles as the loaded flag: Load does nothing
 * while it is set, and Unload clears it. Slot numbers tie the name list, the table array and
 * CAiLogicBank::Build together.
 */
#include "resource/AffordanceBank.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapIds.h"
#include "foundation/memory/HeapManager.h"
#include "fs/BinderFile.h"
#include "resource/ParamManager.h"

namespace {

CAffordanceBank* s_affordanceBank = nullptr;

}  // namespace

const char* const kAffordanceBinderPath = "game:/Param/Affordance/Affordan.bnd";

// The order is the slot number and is not sorted (c4210 stands before c4070). CAiLogicBank::Build
// reads slot 0 in the point layout and slots 1 to 29 in the table layout, so moving a name changes
// how its rows are packed.
const char* const AffordanceTableNames[kAffordanceTableCount] = {
    "game:/Param/Affordance/Affordan_Point.param", "game:/Param/Affordance/Affordan_o0005.param",
    "game:/Param/Affordance/Affordan_c3000.param", "game:/Param/Affordance/Affordan_c3500.param",
    "game:/Param/Affordance/Affordan_c3510.param", "game:/Param/Affordance/Affordan_c3520.param",
    "game:/Param/Affordance/Affordan_c3550.param", "game:/Param/Affordance/Affordan_c3570.param",
    "game:/Param/Affordance/Affordan_c3580.param", "game:/Param/Affordance/Affordan_c4040.param",
    "game:/Param/Affordance/Affordan_c4050.param", "game:/Param/Affordance/Affordan_c4210.param",
    "game:/Param/Affordance/Affordan_c4070.param", "game:/Param/Affordance/Affordan_c4100.param",
    "game:/Param/Affordance/Affordan_c4140.param", "game:/Param/Affordance/Affordan_c4190.param",
    "game:/Param/Affordance/Affordan_c4200.param", "game:/Param/Affordance/Affordan_c4220.param",
    "game:/Param/Affordance/Affordan_c4240.param", "game:/Param/Affordance/Affordan_c4250.param",
    "game:/Param/Affordance/Affordan_f0000.param", "game:/Param/Affordance/Affordan_t_a.param",
    "game:/Param/Affordance/Affordan_t_b.param",   "game:/Param/Affordance/Affordan_t_c.param",
    "game:/Param/Affordance/Affordan_t_d.param",   "game:/Param/Affordance/Affordan_t_e.param",
    "game:/Param/Affordance/Affordan_t_f.param",   "game:/Param/Affordance/Affordan_t_g.param",
    "game:/Param/Affordance/Affordan_t_h.param",   "game:/Param/Affordance/Affordan_t_i.param",
    "game:/Param/Affordance/Affordan_t_j.param",   "game:/Param/Affordance/Affordan_t_k.param",
    "game:/Param/Affordance/Affordan_t_l.param",   "game:/Param/Affordance/Affordan_t_m.param",
    "game:/Param/Affordance/Affordan_t_n.param",
};

CAffordanceBank* GetAffordanceBank() { return s_affordanceBank; }

bool CAffordanceBank::Create()
{
    if (s_affordanceBank != nullptr)
        return true;
    s_affordanceBank = NewInHeap<CAffordanceBank>(kHeapGameResource);
    return s_affordanceBank != nullptr;
}

void CAffordanceBank::Destroy()
{
    if (s_affordanceBank == nullptr)
        return;
    CAffordanceBank* bank = s_affordanceBank;
    // Cleared before the unload, so GetAffordanceBank already returns null while the tables are
    // being freed.
    s_affordanceBank = nullptr;
    // The tables point into the binder: never leave them behind.
    bank->Unload();
    DeleteInHeap(bank);
}

void CAffordanceBank::Load()
{
    if (m_binder != nullptr)
        return;
    CHeap* heap = GetHeap(kHeapGameResource);
    // The first heap is where the object is allocated, the second goes to its constructor. If this
    // fails, m_binder stays null and a later Load can try again.
    m_binder = NewInHeap<CBinderFile>(heap, heap);
    if (m_binder == nullptr)
        return;
    m_binder->Load(kAffordanceBinderPath);
    for (int32_t slot = 0; slot < kAffordanceTableCount; ++slot) {
        if (m_tables[slot] != nullptr)
            continue;
        CParamFile* table = NewInHeap<CParamFile>(heap, heap);
        // The slot stays null and the others still load. A repeated Load returns early because the
        // binder is held, so filling this slot takes an Unload first.
        if (table == nullptr)
            continue;
        const int32_t index = m_binder->FindIndexByName(AffordanceTableNames[slot]);
        const int32_t size = m_binder->GetSizeByIndex(index);
        // A size of zero or below becomes 0; casting -1 directly would give 4294967295.
        table->Attach(m_binder->GetDataByIndex(index), size > 0 ? static_cast<uint32_t>(size) : 0);
        m_tables[slot] = table;
    }
}

void CAffordanceBank::Unload()
{
    // Iterating by reference lets the loop null the array slots themselves, so a second Unload
    // finds nothing to free.
    for (CParamFile*& table : m_tables) {
        if (table == nullptr)
            continue;
        table->Release();
        DeleteParamFile(table);
        table = nullptr;
    }
    if (m_binder != nullptr) {
        m_binder->Release();
        DeleteInHeap(m_binder);
        m_binder = nullptr;
    }
}

CParamFile* CAffordanceBank::GetTable(int32_t slot) const
{
    return (slot >= 0 && slot < kAffordanceTableCount) ? m_tables[slot] : nullptr;
}
