#include "menu/UiSystem.h"

#include "foundation/memory/HeapAlloc.h"
#include "platform/host/CallTrace.h"

CUiSystem* g_uiSystem = nullptr;

CUiSystem::CUiSystem()
{
    m_values[48] = 3;
    m_values[49] = 3;
    m_values[15] = 8000;
    m_values[8] = 1;
    m_values[92] = -1;  // no message-box answer pending
}

void CUiSystem::Create()
{
    plat::TraceCall("CUiSystem::Create");
    if (g_uiSystem == nullptr)
        g_uiSystem = NewInHeap<CUiSystem>(kHeapGameResource);
}

void CUiSystem::Destroy()
{
    plat::TraceCall("CUiSystem::Destroy");
    DeleteInHeap(g_uiSystem);
    g_uiSystem = nullptr;
}

void CUiSystem::CreateMenuSystems() { plat::TraceCall("CUiSystem::CreateMenuSystems"); }

void CUiSystem::DestroyMenuSystems() { plat::TraceCall("CUiSystem::DestroyMenuSystems"); }

void CUiSystem::Update(float) { plat::TraceCall("CUiSystem::Update"); }

void CUiSystem::Submit() { plat::TraceCall("CUiSystem::Submit"); }

uint8_t CUiSystem::FlagAt(int32_t flag) const { return flag >= 0 && flag < kFlagCount ? m_flags[flag] : 0; }

void CUiSystem::SetFlagAt(int32_t flag, int32_t value)
{
    if (flag >= 0 && flag < kFlagCount)
        m_flags[flag] = static_cast<uint8_t>(value & 0xFF);
}

int32_t CUiSystem::ValueAt(int32_t index) const { return index >= 0 && index < kValueCount ? m_values[index] : 0; }

void CUiSystem::SetValueAt(int32_t index, int32_t value)
{
    if (index >= 0 && index < kValueCount)
        m_values[index] = value;
}

void UiFlagSet(int32_t flag, int32_t value)
{
    if (g_uiSystem != nullptr)
        g_uiSystem->SetFlagAt(flag, value);
}

uint8_t UiFlagGet(int32_t flag) { return g_uiSystem != nullptr ? g_uiSystem->FlagAt(flag) : 0; }

void UiValueSet(int32_t index, int32_t value)
{
    if (g_uiSystem != nullptr)
        g_uiSystem->SetValueAt(index, value);
}

int32_t UiValueGet(int32_t index) { return g_uiSystem != nullptr ? g_uiSystem->ValueAt(index) : 0; }
