#pragma once

#include "world/SceneServices.h"

// The scene player's services as the game holds them: the task manager,
// the pad focus's scene layer, the village clock's hold, flag 892's weapon
// rule and the character manager's characters.
const SceneServices& GetGameSceneServices();
