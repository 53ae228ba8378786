/*
 * Caches layout files as entries that each hold a reference to a file resource from the file data
 * manager. Acquire finds or makes the entry, fills it from the path, and the entry's destructor
 * gives the reference back.
 */
#include "resource/LayoutFileManager.h"

#include "foundation/memory/HeapManager.h"
#include "foundation/memory/HeapAlloc.h"
#include "resource/FileDataManager.h"
#include "resource/FileDataResource.h"
#include "resource/ResourceAcquisition.h"
#include "resource/ResourceKindManager.h"
#include "resource/TextureResource.h"

CLayoutFileManager* g_layoutFileManager = nullptr;

CLayoutFileManager::CLayoutFileManager() : CResourceManager(::GetHeap(kHeapGameResource), kDefaultBucketCount) {}

void CLayoutFileManager::Create() { CreateResourceKindManager(g_layoutFileManager); }

void CLayoutFileManager::Destroy() { DestroyResourceKindManager(g_layoutFileManager); }

CLayoutFileResource::~CLayoutFileResource()
{
    // The file is shared through its manager, so it is released there, not deleted; with the
    // manager gone nothing is done.
    if (m_file != nullptr && g_fileDataManager != nullptr)
        g_fileDataManager->Release(m_file);
}

CLayoutFileResource* CLayoutFileManager::Acquire(const char* path, const char* key)
{
    return AcquireResource<CLayoutFileResource>(
        this, key, [this] { return NewInHeap<CLayoutFileResource>(GetHeap()); },
        [&](CLayoutFileResource& entry) {
            // An entry that already has its file keeps it, and path is then ignored.
            if (entry.m_file == nullptr && path != nullptr && g_fileDataManager != nullptr) {
                entry.m_file = g_fileDataManager->Acquire(path, ::GetHeap(kHeapGameResource), false);
                if (entry.m_file != nullptr) {
                    entry.m_data = entry.m_file->GetData();
                    entry.m_size = entry.m_file->GetSize();
                }
            }
            // Success even without a file, so the entry is still handed out, with null data.
            return true;
        });
}
