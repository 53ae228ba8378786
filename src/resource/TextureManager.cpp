#include "resource/TextureManager.h"

#include "foundation/memory/HeapManager.h"
#include "resource/ResourceKindManager.h"

CTextureManager* g_textureManager = nullptr;

CTextureManager::CTextureManager() : CResourceManager(::GetHeap(kHeapGameResource), kDefaultBucketCount) {}

void CTextureManager::Create() { CreateResourceKindManager(g_textureManager); }

void CTextureManager::Destroy() { DestroyResourceKindManager(g_textureManager); }
