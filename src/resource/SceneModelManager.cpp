#include "resource/SceneModelManager.h"

#include "foundation/memory/HeapManager.h"
#include "resource/ResourceKindManager.h"

CSceneModelManager* g_sceneModelManager = nullptr;

CSceneModelManager::CSceneModelManager() : CResourceManager(::GetHeap(kHeapGameResource), kDefaultBucketCount) {}

void CSceneModelManager::Create() { CreateResourceKindManager(g_sceneModelManager); }

void CSceneModelManager::Destroy() { DestroyResourceKindManager(g_sceneModelManager); }
