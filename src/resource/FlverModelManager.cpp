#include "resource/FlverModelManager.h"

#include "foundation/memory/HeapManager.h"
#include "resource/ResourceKindManager.h"

CFlverModelManager* g_flverModelManager = nullptr;

CFlverModelManager::CFlverModelManager() : CResourceManager(::GetHeap(kHeapGameResource), kDefaultBucketCount) {}

void CFlverModelManager::Create() { CreateResourceKindManager(g_flverModelManager); }

void CFlverModelManager::Destroy() { DestroyResourceKindManager(g_flverModelManager); }
