/*
 * Defines the global cache pointer and builds the cache in the game-resource heap; Create and
 * Destroy pass that pointer to shared helpers.
 */
#include "resource/HmdModelManager.h"

#include "foundation/memory/HeapManager.h"
#include "resource/ResourceKindManager.h"

CHmdModelManager* g_hmdModelManager = nullptr;

CHmdModelManager::CHmdModelManager() : CResourceManager(::GetHeap(kHeapGameResource), kDefaultBucketCount) {}

void CHmdModelManager::Create() { CreateResourceKindManager(g_hmdModelManager); }

void CHmdModelManager::Destroy() { DestroyResourceKindManager(g_hmdModelManager); }
