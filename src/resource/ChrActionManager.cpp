/*
 * Loads character action files through the file-data manager and caches them by name. Acquire
 * looks for a cached entry first, then reads the file, and Build checks the image before it keeps
 * either a reference on the file entry or its own copy. An entry that fails to build is deleted
 * and not cached.
 */
#include "resource/ChrActionManager.h"

#include "chr/action/StateTableView.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/memory/HeapAlloc.h"
#include "resource/FileDataManager.h"
#include "resource/FileDataResource.h"
#include "resource/ResourceKindManager.h"

#include <cstdio>
#include <cstring>

CChrActionManager* g_chrActionManager = nullptr;

CChrActionManager::CChrActionManager() : CResourceManager(::GetHeap(kHeapGameResource), kDefaultBucketCount) {}

void CChrActionManager::Create() { CreateResourceKindManager(g_chrActionManager); }

void CChrActionManager::Destroy() { DestroyResourceKindManager(g_chrActionManager); }

CChrActionResource::~CChrActionResource()
{
    // Build sets at most one of m_copy and m_file, so only one of these two steps has something to
    // give back.
    FreeToOwnerHeap(m_copy);
    if (m_file != nullptr && g_fileDataManager != nullptr)
        g_fileDataManager->Release(m_file);
}

bool CChrActionResource::Build(CFileDataResource* file, bool transient, const char* name)
{
    if (file == nullptr || file->GetData() == nullptr || file->GetSize() <= 0 || m_data != nullptr)
        return false;
    // Every count and offset is proven here once, so the views never read
    // past the image; the image itself is kept as it is (no relocation).
    if (const char* why = CStateTableView::Check(file->GetData(), uint32_t(file->GetSize()))) {
        std::fprintf(stderr, "ca2: action file %s refused: %s\n", name, why);
        return false;
    }
    if (transient) {
        m_copy = static_cast<uint8_t*>(AllocFromHeap(uint32_t(file->GetSize()), g_chrActionManager->GetHeap()));
        if (m_copy == nullptr)
            return false;
        std::memcpy(m_copy, file->GetData(), uint32_t(file->GetSize()));
        m_data = m_copy;
    } else {
        // Acquire drops its own reference once Build is done, so the entry takes one to keep
        // m_data valid.
        file->AddRef();
        m_file = file;
        m_data = file->GetData();
    }
    m_size = file->GetSize();
    return true;
}

CChrActionResource* CChrActionManager::Acquire(const char* path, const char* name, bool transient)
{
    if (name == nullptr || path == nullptr || g_fileDataManager == nullptr)
        return nullptr;
    // A hit is decided by name alone: path and transient have no effect then.
    if (CResource* cached = Find(name)) {
        cached->AddRef();
        return static_cast<CChrActionResource*>(cached);
    }
    CHeap* heap = ::GetHeap(kHeapGameResource);
    // A transient file goes to the back heap, since its contents are copied for the entry and the
    // file is released below.
    CFileDataResource* file = g_fileDataManager->Acquire(path, transient ? heap->GetBackHeap() : heap, true);
    if (file == nullptr)
        return nullptr;
    CChrActionResource* entry = NewInHeap<CChrActionResource>(GetHeap());
    if (entry != nullptr && entry->Build(file, transient, name))
        entry = static_cast<CChrActionResource*>(InsertAndAddRef(entry, name));
    else {
        DeleteInHeap(entry);
        entry = nullptr;
    }
    g_fileDataManager->Release(file);
    return entry;
}
