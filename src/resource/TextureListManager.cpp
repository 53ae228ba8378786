#include "resource/TextureListManager.h"

#include "foundation/memory/HeapManager.h"
#include "resource/ResourceKindManager.h"

CTextureListManager* g_textureListManager = nullptr;

CTextureListManager::CTextureListManager() : CResourceManager(::GetHeap(kHeapGameResource), kDefaultBucketCount) {}

void CTextureListManager::Create() { CreateResourceKindManager(g_textureListManager); }

void CTextureListManager::Destroy() { DestroyResourceKindManager(g_textureListManager); }
