#include "resource/SfxTextureSetManager.h"

#include "foundation/memory/HeapManager.h"
#include "resource/ResourceKindManager.h"

CSfxTextureSetManager* g_sfxTextureSetManager = nullptr;

CSfxTextureSetManager::CSfxTextureSetManager()
    : CKeyedResourceManager(::GetHeap(kHeapGameResource), kDefaultBucketCount)
{
}

void CSfxTextureSetManager::Create() { CreateResourceKindManager(g_sfxTextureSetManager); }

void CSfxTextureSetManager::Destroy() { DestroyResourceKindManager(g_sfxTextureSetManager); }
