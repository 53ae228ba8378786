#include "resource/ChrActionManager.h"

#include "foundation/memory/HeapManager.h"
#include "resource/ResourceKindManager.h"

CChrActionManager* g_chrActionManager = nullptr;

CChrActionManager::CChrActionManager() : CResourceManager(::GetHeap(kHeapGameResource), kDefaultBucketCount) {}

void CChrActionManager::Create() { CreateResourceKindManager(g_chrActionManager); }

void CChrActionManager::Destroy() { DestroyResourceKindManager(g_chrActionManager); }
