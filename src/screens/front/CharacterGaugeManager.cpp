#include "screens/front/CharacterGaugeManager.h"

#include "foundation/memory/HeapAlloc.h"
#include "menu/MenuManager.h"
#include "platform/host/CallTrace.h"

#include <cstdio>

namespace {

CCharacterGaugeManager* s_gauges = nullptr;

}  // namespace

void CCharacterGaugeManager::Create()
{
    plat::TraceCall("CCharacterGaugeManager::Create");
    if (s_gauges == nullptr)
        s_gauges = NewInHeap<CCharacterGaugeManager>(kHeapGameResource);
}

void CCharacterGaugeManager::Destroy()
{
    if (s_gauges == nullptr)
        return;
    plat::TraceCall("CCharacterGaugeManager::Destroy");
    DeleteInHeap(s_gauges);
    s_gauges = nullptr;
}

CCharacterGaugeManager* CCharacterGaugeManager::Get() { return s_gauges; }

void CCharacterGaugeManager::Update(float) {}

void CCharacterGaugeManager::CloseLayouts()
{
    plat::TraceCall("CCharacterGaugeManager::CloseLayouts");
    if (g_menuManager == nullptr)
        return;
    for (int32_t i = 0; i < kGaugeCount; ++i) {
        char name[8];
        std::snprintf(name, sizeof(name), "Gauge%d", int(i + 1));
        if (g_menuManager->FindLayout(name) != nullptr)
            g_menuManager->CloseLayout(name, 1, true);
    }
}

bool CCharacterGaugeManager::ShowCharacterGauge(int32_t handle)
{
    plat::TraceCall("ShowCharacterGauge");
    ++m_shown;
    m_lastShown = handle;
    return false;
}
