/*
 * Fills the table of functions through which the scene player reaches the task list, the pad, the
 * clock and the characters. The task and character entries look their globals up when called, so
 * the table does not depend on when those are made.
 */
#include "app/GameSceneServices.h"

#include "foundation/util/PadFocus.h"
#include "app/TaskManager.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/manager/CharacterManager.h"
#include "village/VillageClock.h"
#include "village/VillageRules.h"

namespace {

// The one hold a playing scene takes.
CClockHold s_sceneClockHold;

void HoldClock(bool hold)
{
    if (hold)
        s_sceneClockHold.Acquire();
    else
        s_sceneClockHold.Release();
}

void SetScenePadLayer(bool on)
{
    if (on)
        GetPadFocus().EnableSceneLayer();
    else
        GetPadFocus().DisableSceneLayer();
}

void VisitCharacters(SceneCharacterVisitor visit, void* user)
{
    const CCharacterManager* manager = CCharacterManager::Get();
    for (uint32_t i = 0; manager != nullptr && i < manager->GetSlotCount(); ++i) {
        const CActor* actor = manager->GetSlot(i);
        if (actor == nullptr)
            continue;
        // Made anew for each slot, so one character's ids never carry over to the next. An actor
        // without a ref is still visited, with nothing filled in.
        SceneCharacterResources resources;
        if (actor->GetRef() != nullptr)
            actor->GetRef()->GetModelPartIds(&resources.binder, &resources.parts[0], &resources.parts[1],
                                             &resources.parts[2], &resources.weapon);
        visit(resources, user);
    }
}

// Filled by position, so the order must follow the members of SceneServices.
const SceneServices s_services = {
    [] { return static_cast<CTaskList*>(g_taskManager); },
    &SetScenePadLayer,
    [] { return GetPadFocus().GetPressed(CPadFocus::kSceneLayer); },
    &HoldClock,
    &CheckFlag892Condition,
    &VisitCharacters,
};

}  // namespace

const SceneServices& GetGameSceneServices() { return s_services; }
