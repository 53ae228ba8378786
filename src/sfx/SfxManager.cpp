#include "sfx/SfxManager.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapIds.h"

namespace {

CSfxManager* s_sfxManager = nullptr;

}  // namespace

bool CreateSfxManager()
{
    if (s_sfxManager == nullptr)
        s_sfxManager = NewInHeap<CSfxManager>(kHeapGameResource);
    return s_sfxManager != nullptr;
}

void DestroySfxManager()
{
    CSfxManager* manager = s_sfxManager;
    s_sfxManager = nullptr;
    DeleteInHeap(manager);
}

CSfxManager* GetSfxManager() { return s_sfxManager; }
