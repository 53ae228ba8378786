/*
 * Holds one table of function pointers and wraps the calls through it, so that scene code can call
 * a service that was not installed. The wrappers then return null, zero or false, or do nothing.
 * CSceneClockHold turns repeated requests into one matched pair of hold calls.
 */
#include "world/SceneServices.h"

namespace {

SceneServices g_sceneServices;

}  // namespace

void SetSceneServices(const SceneServices& services) { g_sceneServices = services; }
const SceneServices& GetSceneServices() { return g_sceneServices; }

CTaskList* SceneTaskList() { return g_sceneServices.taskList != nullptr ? g_sceneServices.taskList() : nullptr; }

void SceneSetPadLayer(bool on)
{
    if (g_sceneServices.setScenePadLayer != nullptr)
        g_sceneServices.setScenePadLayer(on);
}

uint32_t ScenePadPressed()
{
    return g_sceneServices.scenePadPressed != nullptr ? g_sceneServices.scenePadPressed() : 0;
}

bool SceneHidesCastWeapon(int32_t characterId)
{
    return g_sceneServices.hidesCastWeapon != nullptr && g_sceneServices.hidesCastWeapon(characterId);
}

void SceneVisitCharacters(SceneCharacterVisitor visit, void* user)
{
    if (g_sceneServices.visitCharacters != nullptr && visit != nullptr)
        g_sceneServices.visitCharacters(visit, user);
}

void CSceneClockHold::Acquire()
{
    // Two calls to Acquire pass on one hold, so the single call in Release balances it.
    if (m_held != 0)
        return;
    m_held = 1;
    if (g_sceneServices.holdVillageClock != nullptr)
        g_sceneServices.holdVillageClock(true);
}

void CSceneClockHold::Release()
{
    if (m_held == 0)
        return;
    // Cleared before the call, so the destructor after an explicit Release does nothing.
    m_held = 0;
    if (g_sceneServices.holdVillageClock != nullptr)
        g_sceneServices.holdVillageClock(false);
}
