/*
 * Calls the handler that a table holds for an action or condition kind and passes the caller's
 * arguments through. The kind is tested against the table's range before it serves as an index: an
 * action kind of -2 or 231 calls nothing, and neither does a null pointer in a row.
 */
#include "chr/actor/ActionDispatch.h"

// A row may fill some of its three handlers and leave others null, so begin, update and end are
// tested one by one.
void DispatchActionBegin(int32_t kind, const CActionBlock& params, CCharacterLoaderBase* loader,
                         CActorComponents* components, CKindDataHolder* holder)
{
    if (kind >= 0 && kind < kActionKindCount && ActionEventTable[kind].begin != nullptr)
        ActionEventTable[kind].begin(params, loader, components, holder);
}

void DispatchActionUpdate(int32_t kind, const CActionBlock& params, CCharacterLoaderBase* loader,
                          CActorComponents* components, CKindDataHolder* holder, float dt)
{
    if (kind >= 0 && kind < kActionKindCount && ActionEventTable[kind].update != nullptr)
        ActionEventTable[kind].update(params, loader, components, holder, dt);
}

void DispatchActionEnd(int32_t kind, const CActionBlock& params, CCharacterLoaderBase* loader,
                       CActorComponents* components, CKindDataHolder* holder)
{
    if (kind >= 0 && kind < kActionKindCount && ActionEventTable[kind].end != nullptr)
        ActionEventTable[kind].end(params, loader, components, holder);
}

int32_t DispatchActionCondition(int32_t kind, const CActionBlock& arguments, CCharacterLoaderBase* loader,
                                CActorComponents* components, CKindDataHolder* holder, float timeInState)
{
    if (kind < 0 || kind >= kConditionKindCount || ActionConditionTable[kind] == nullptr)
        return 0;
    return ActionConditionTable[kind](arguments, loader, components, holder, timeInState);
}
