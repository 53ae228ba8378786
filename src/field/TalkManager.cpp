#include "field/TalkManager.h"

#include "foundation/memory/HeapAlloc.h"

CTalkManager* g_talkManager = nullptr;

void CTalkManager::Create()
{
    if (g_talkManager == nullptr)
        g_talkManager = NewInHeap<CTalkManager>(kHeapGameResource);
}

void CTalkManager::Destroy()
{
    DeleteInHeap(g_talkManager);
    g_talkManager = nullptr;
}
