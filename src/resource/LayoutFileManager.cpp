#include "resource/LayoutFileManager.h"

#include "foundation/memory/HeapManager.h"
#include "resource/ResourceKindManager.h"

CLayoutFileManager* g_layoutFileManager = nullptr;

CLayoutFileManager::CLayoutFileManager() : CResourceManager(::GetHeap(kHeapGameResource), kDefaultBucketCount) {}

void CLayoutFileManager::Create() { CreateResourceKindManager(g_layoutFileManager); }

void CLayoutFileManager::Destroy() { DestroyResourceKindManager(g_layoutFileManager); }
