#include "resource/ChrAnimBinderManager.h"

#include "foundation/memory/HeapManager.h"
#include "resource/ResourceKindManager.h"

CChrAnimBinderManager* g_chrAnimBinderManager = nullptr;

CChrAnimBinderManager::CChrAnimBinderManager() : CResourceManager(::GetHeap(kHeapGameResource), kDefaultBucketCount) {}

void CChrAnimBinderManager::Create() { CreateResourceKindManager(g_chrAnimBinderManager); }

void CChrAnimBinderManager::Destroy() { DestroyResourceKindManager(g_chrAnimBinderManager); }
