/*
 * Ties the object model cache to the game-resource heap and lets shared helpers make and destroy
 * the instance behind its global pointer.
 */
#include "resource/ObjModelManager.h"

#include "foundation/memory/HeapManager.h"
#include "resource/ResourceKindManager.h"

CObjModelManager* g_objModelManager = nullptr;

CObjModelManager::CObjModelManager() : CResourceManager(::GetHeap(kHeapGameResource), kDefaultBucketCount) {}

void CObjModelManager::Create() { CreateResourceKindManager(g_objModelManager); }

void CObjModelManager::Destroy() { DestroyResourceKindManager(g_objModelManager); }
