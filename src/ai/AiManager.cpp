#include "ai/AiManager.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapIds.h"
#include "resource/AffordanceBank.h"
#include "resource/AiLogicBank.h"

namespace {

CAiManager* s_aiManager = nullptr;

}  // namespace

bool CAiManager::Create()
{
    if (s_aiManager == nullptr)
        s_aiManager = NewInHeap<CAiManager>(kHeapGameResource);
    return s_aiManager != nullptr;
}

CAiManager* CAiManager::Get() { return s_aiManager; }

void CAiManager::Destroy()
{
    CAiManager* manager = s_aiManager;
    s_aiManager = nullptr;
    DeleteInHeap(manager);
}

void CAiManager::BeginMode(int32_t mode)
{
    if (mode == kModeMapArea || mode == kModeQuestField)
        m_mode = mode;
}

void CAiManager::Shutdown()
{
    CAffordanceBank::Destroy();
    if (CAiLogicBank* bank = GetAiLogicBank())
        bank->Release();
    CAiLogicBank::Destroy();
}

void AiManagerSetup(CAiManager* manager, int32_t mode)
{
    if (manager == nullptr || mode != CAiManager::kModeQuestField)
        return;
    if (!CAffordanceBank::Create())
        return;
    CAffordanceBank* affordances = GetAffordanceBank();
    affordances->Load();
    if (CAiLogicBank::Create()) {
        CAiLogicBank* bank = GetAiLogicBank();
        bank->FillSuggestEntries();
        bank->Build(*affordances);
    }
    affordances->Unload();
    CAffordanceBank::Destroy();
}

void AiManagerUpdate(CAiManager*, float) {}
