/*
 * Makes and deletes the single task list behind g_taskManager, which is null again after Destroy.
 */
#include "app/core/TaskManager.h"

#include "foundation/memory/HeapAlloc.h"

CTaskManager* g_taskManager = nullptr;

void CTaskManager::Create()
{
    if (g_taskManager == nullptr)
        g_taskManager = NewInHeap<CTaskManager>(kHeapGameResource);
}

void CTaskManager::Destroy()
{
    DeleteInHeap(g_taskManager);
    g_taskManager = nullptr;
}
