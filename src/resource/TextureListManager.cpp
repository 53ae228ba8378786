/*
 * Shares whole texture binders as lists under a caller's key. Acquire needs both g_fileDataManager
 * and g_textureManager: the first reads the binder, the second turns it into an array of textures
 * with one reference per slot. The binder is let go once the textures are decoded, while the
 * list's destructor gives the texture references back and frees the array.
 */
#include "resource/TextureListManager.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "resource/FileDataManager.h"
#include "resource/FileDataResource.h"
#include "resource/ResourceAcquisition.h"
#include "resource/ResourceKindManager.h"
#include "resource/TextureManager.h"
#include "resource/TextureResource.h"

CTextureListManager* g_textureListManager = nullptr;

CTextureListManager::CTextureListManager() : CResourceManager(::GetHeap(kHeapGameResource), kDefaultBucketCount) {}

void CTextureListManager::Create() { CreateResourceKindManager(g_textureListManager); }

void CTextureListManager::Destroy() { DestroyResourceKindManager(g_textureListManager); }

CTextureListResource::~CTextureListResource()
{
    for (int32_t i = 0; i < m_count; ++i)
        if (g_textureManager != nullptr)
            g_textureManager->Release(m_textures[i]);
    FreeToOwnerHeap(m_textures);
    if (m_file != nullptr && g_fileDataManager != nullptr)
        g_fileDataManager->Release(m_file);
}

CTextureListResource* CTextureListManager::Acquire(const char* path, const char* key, bool deviceMemory)
{
    return AcquireResource<CTextureListResource>(
        this, key, [this] { return NewInHeap<CTextureListResource>(GetHeap()); },
        [&](CTextureListResource& entry) {
            if (path == nullptr || g_fileDataManager == nullptr || g_textureManager == nullptr)
                return false;
            CHeap* heap = ::GetHeap(kHeapGameResource);
            entry.m_file = g_fileDataManager->Acquire(path, heap->GetBackHeap(), false);
            if (entry.m_file == nullptr)
                return false;
            entry.m_textures = g_textureManager->AcquireAllFrom(entry.m_file, deviceMemory, &entry.m_count);
            // Textures decoded from this binder hold references to it; these go here and the
            // list's own goes just below, so the list does not keep the binder in memory.
            for (int32_t i = 0; i < entry.m_count; ++i)
                entry.m_textures[i]->ReleaseFileIfFinished();
            g_fileDataManager->Release(entry.m_file);
            // Null keeps the destructor from releasing the file a second time.
            entry.m_file = nullptr;
            return entry.m_count > 0 && entry.m_textures != nullptr;
        });
}
