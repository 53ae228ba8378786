/*
 * Keeps one counter behind a file-local pointer, which stays null until Create runs and is null
 * again after Destroy, so callers of Get must test it.
 */
#include "field/FieldTargetState.h"

#include "foundation/memory/HeapAlloc.h"

#include <cstdint>

namespace {

CFieldTargetState* s_state = nullptr;

}  // namespace

void CFieldTargetState::Create()
{
    if (s_state == nullptr)
        s_state = NewInHeap<CFieldTargetState>(kHeapGameResource);
}

void CFieldTargetState::Destroy()
{
    DeleteInHeap(s_state);
    s_state = nullptr;
}

CFieldTargetState* CFieldTargetState::Get() { return s_state; }

void CFieldTargetState::AddBusy()
{
    // Stopping at 127 keeps the int8_t from turning negative, which IsBusy would read as idle.
    if (m_busyCount < INT8_MAX)
        ++m_busyCount;
}

void CFieldTargetState::RemoveBusy()
{
    if (m_busyCount > 0)
        --m_busyCount;
}

int32_t FieldTargetBusyCount() { return s_state != nullptr ? s_state->GetBusyCount() : 0; }
