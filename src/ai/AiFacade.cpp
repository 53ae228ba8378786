/*
 * Passes script requests on to the suggestion control, the companion commander, the AI manager and
 * the route graph. Each operation looks its target up at the moment of the call and does nothing
 * when there is none, so scripts may call in any field. Only the facade pointer itself is kept
 * here, between Create and Destroy.
 */
#include "ai/AiFacade.h"

#include "ai/AiCommandManager.h"
#include "ai/AiManager.h"
#include "ai/AiSuggestionControl.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapIds.h"
#include "world/RouteGraph.h"

namespace {

CAiFacade* s_facade = nullptr;

}  // namespace

bool CAiFacade::Create()
{
    // A repeated Create keeps the existing object and does not run Init again; false means that
    // the allocation failed.
    if (s_facade == nullptr) {
        s_facade = NewInHeap<CAiFacade>(kHeapGameResource);
        if (s_facade != nullptr)
            s_facade->Init();
    }
    return s_facade != nullptr;
}

CAiFacade* CAiFacade::Get() { return s_facade; }

void CAiFacade::Destroy()
{
    // The pointer is cleared first, so Get already answers null while Term runs.
    CAiFacade* facade = s_facade;
    s_facade = nullptr;
    if (facade != nullptr)
        facade->Term();
    DeleteInHeap(facade);
}

void CAiFacade::PermitSuggestions(int32_t a, int32_t b, int32_t c)
{
    if (CAiSuggestionControl* control = CAiSuggestionControl::Get())
        for (const int32_t id : {a, b, c})
            if (id >= 0)
                control->Permit(id);
}

void CAiFacade::ClearPermittedSuggestions()
{
    if (CAiSuggestionControl* control = CAiSuggestionControl::Get())
        control->ClearPermitted();
}

void CAiFacade::RequestSuggestion(int32_t id)
{
    if (CAiSuggestionControl* control = CAiSuggestionControl::Get())
        control->Request(id);
}

void CAiFacade::ClearRequestedSuggestions()
{
    if (CAiSuggestionControl* control = CAiSuggestionControl::Get())
        control->ClearRequested();
}

void CAiFacade::SetSuggestionBonus(int32_t id, int32_t bonus)
{
    if (CAiSuggestionControl* control = CAiSuggestionControl::Get())
        control->SetBonus(id, bonus);
}

void CAiFacade::ClearSuggestionBonuses()
{
    if (CAiSuggestionControl* control = CAiSuggestionControl::Get())
        control->ClearBonuses();
}

void CAiFacade::BlockSuggestion(int32_t id)
{
    if (CAiSuggestionControl* control = CAiSuggestionControl::Get())
        control->Block(id);
}

void CAiFacade::UnblockSuggestion(int32_t id)
{
    if (CAiSuggestionControl* control = CAiSuggestionControl::Get())
        control->Unblock(id);
}

void CAiFacade::ResetSuggestionBlocks()
{
    if (CAiSuggestionControl* control = CAiSuggestionControl::Get())
        control->ResetBlocks();
}

void CAiFacade::SetCompanionCommandsEnabled(int32_t flag)
{
    if (CAiCommandManager* commander = CAiCommandManager::Get())
        commander->SetEnabled(flag != 0);
}

void CAiFacade::LockCompanionCommands()
{
    if (CAiCommandManager* commander = CAiCommandManager::Get())
        commander->SetLocked(true);
}

void CAiFacade::UnlockCompanionCommands()
{
    // SetLocked writes only the lock, which is separate from the enabled flag, so unlocking does
    // not enable a commander that was disabled.
    if (CAiCommandManager* commander = CAiCommandManager::Get())
        commander->SetLocked(false);
}

void CAiFacade::SwitchCompanionProgram(int32_t characterId, int32_t logicIndex)
{
    if (CAiManager* manager = CAiManager::Get())
        manager->SwitchCompanionProgram(characterId, logicIndex);
}

void CAiFacade::SwitchOtherProgram(int32_t characterId, int32_t logicIndex)
{
    if (CAiManager* manager = CAiManager::Get())
        manager->SwitchOtherProgram(characterId, logicIndex);
}

void CAiFacade::ClearAreaFilter()
{
    if (g_routeGraph != nullptr)
        g_routeGraph->ClearEnabledIds();
}

void CAiFacade::AddAreaFilterKey(int32_t key)
{
    if (g_routeGraph != nullptr)
        g_routeGraph->EnableId(key);
}

// Neither ClearAreaFilter nor AddAreaFilterKey calls Rebuild, so a script that wants one after
// changing the keys must ask for it here.
void CAiFacade::RebuildAreaGrid()
{
    if (g_routeGraph != nullptr)
        g_routeGraph->Rebuild();
}
