/*
 * Defines the global map model cache pointer and places the cache in the game-resource heap,
 * leaving creation and destruction to shared helpers.
 */
#include "resource/MapModelManager.h"

#include "foundation/memory/HeapManager.h"
#include "resource/ResourceKindManager.h"

CMapModelManager* g_mapModelManager = nullptr;

CMapModelManager::CMapModelManager() : CResourceManager(::GetHeap(kHeapGameResource), kDefaultBucketCount) {}

void CMapModelManager::Create() { CreateResourceKindManager(g_mapModelManager); }

void CMapModelManager::Destroy() { DestroyResourceKindManager(g_mapModelManager); }
