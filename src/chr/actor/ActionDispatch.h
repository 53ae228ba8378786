#pragma once

#include "chr/action/StateTableView.h"

#include <array>
#include <cstdint>

class CActorComponents;
class CCharacterLoaderBase;
class CKindDataHolder;

// The action kinds' handlers by kind (0 to 230) and the condition kinds'
// tests (0 to 238). An empty row does nothing (a condition then answers 0).
using ActionBeginHandler = void (*)(const CActionBlock& params, CCharacterLoaderBase* loader,
                                    CActorComponents* components, CKindDataHolder* holder);
using ActionUpdateHandler = void (*)(const CActionBlock& params, CCharacterLoaderBase* loader,
                                     CActorComponents* components, CKindDataHolder* holder, float dt);
using ActionConditionHandler = int32_t (*)(const CActionBlock& arguments, CCharacterLoaderBase* loader,
                                           CActorComponents* components, CKindDataHolder* holder, float timeInState);

struct ActionEventRow
{
    ActionBeginHandler begin = nullptr;
    ActionUpdateHandler update = nullptr;
    ActionBeginHandler end = nullptr;
};

constexpr int32_t kActionKindCount = 231;
constexpr int32_t kConditionKindCount = 239;

// The kinds' rows (ActionKinds.cpp, ConditionKinds.cpp). Constant for the
// game once the race has put its action rows 201 to 226 in at start-up;
// tests may put their own rows in and must put the old ones back.
extern std::array<ActionEventRow, kActionKindCount> ActionEventTable;
extern std::array<ActionConditionHandler, kConditionKindCount> ActionConditionTable;

void DispatchActionBegin(int32_t kind, const CActionBlock& params, CCharacterLoaderBase* loader,
                         CActorComponents* components, CKindDataHolder* holder);
void DispatchActionUpdate(int32_t kind, const CActionBlock& params, CCharacterLoaderBase* loader,
                          CActorComponents* components, CKindDataHolder* holder, float dt);
void DispatchActionEnd(int32_t kind, const CActionBlock& params, CCharacterLoaderBase* loader,
                       CActorComponents* components, CKindDataHolder* holder);
int32_t DispatchActionCondition(int32_t kind, const CActionBlock& arguments, CCharacterLoaderBase* loader,
                                CActorComponents* components, CKindDataHolder* holder, float timeInState);
