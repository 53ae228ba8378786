#pragma once

#include <cstdint>

class CChrModelBinder;
class CModelResource;
class CTaskList;

// The model resources one character holds: its model binder, its three
// part models (head, body, own model) and its weapon; any may be null.
struct SceneCharacterResources
{
    CChrModelBinder* binder = nullptr;
    CModelResource* parts[3] = {};
    CModelResource* weapon = nullptr;
};

using SceneCharacterVisitor = void (*)(const SceneCharacterResources& resources, void* user);

// What the scene player asks of the game above it, installed by the game at
// start-up. Without an installation no scene context can run (no task
// list), the pad's scene layer reads nothing, the clock is not held, no
// weapon is hidden and no character is kept for a following movie.
struct SceneServices
{
    // The task list scene contexts run in.
    CTaskList* (*taskList)() = nullptr;
    // The pad's scene layer: switched on and off, and the buttons newly
    // pressed on it this frame.
    void (*setScenePadLayer)(bool on) = nullptr;
    uint32_t (*scenePadPressed)() = nullptr;
    // The village clock's hold count, one hold for a playing scene.
    void (*holdVillageClock)(bool hold) = nullptr;
    // The village rule that hides a cast character's weapon.
    bool (*hidesCastWeapon)(int32_t characterId) = nullptr;
    // Calls visit once for every character the character manager holds.
    void (*visitCharacters)(SceneCharacterVisitor visit, void* user) = nullptr;
};

void SetSceneServices(const SceneServices& services);
const SceneServices& GetSceneServices();

CTaskList* SceneTaskList();
void SceneSetPadLayer(bool on);
uint32_t ScenePadPressed();
bool SceneHidesCastWeapon(int32_t characterId);
void SceneVisitCharacters(SceneCharacterVisitor visit, void* user);

// One hold of the village clock, as a token: holding twice or releasing
// twice changes nothing; destruction releases.
class CSceneClockHold
{
public:
    CSceneClockHold() = default;
    ~CSceneClockHold() { Release(); }
    CSceneClockHold(const CSceneClockHold&) = delete;
    CSceneClockHold& operator=(const CSceneClockHold&) = delete;

    void Acquire();
    void Release();
    bool IsHeld() const { return m_held != 0; }

private:
    uint8_t m_held = 0;
};
