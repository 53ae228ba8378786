#include "resource/SfxModelSetManager.h"

#include "foundation/memory/HeapManager.h"
#include "resource/ResourceKindManager.h"

CSfxModelSetManager* g_sfxModelSetManager = nullptr;

CSfxModelSetManager::CSfxModelSetManager() : CKeyedResourceManager(::GetHeap(kHeapGameResource), kDefaultBucketCount) {}

void CSfxModelSetManager::Create() { CreateResourceKindManager(g_sfxModelSetManager); }

void CSfxModelSetManager::Destroy() { DestroyResourceKindManager(g_sfxModelSetManager); }
