#pragma once

#include "app/task/TaskList.h"

// The game's one task list: every task that runs per frame is in it.
class CTaskManager : public CTaskList
{
public:
    // Makes the manager on the game-resource heap and stores it in
    // g_taskManager (null when the heap has no room). Nothing when one exists.
    static void Create();
    // Deletes the manager (its tasks are not told) and clears g_taskManager.
    static void Destroy();
};

extern CTaskManager* g_taskManager;
