/*
 * Loads scene binders in the background and shares them by scene name. AcquireAsync only starts
 * the file read; the owner then polls UpdateLoad, which runs Build once the read has finished.
 * Build sets a reader on the first ".mqb" entry and takes the animations from the same file, which
 * stays held until the scene entry is destroyed.
 */
#include "resource/SceneModelManager.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "fs/PackReader.h"
#include "graphics/MqbReader.h"
#include "resource/ChrAnimBinder.h"
#include "resource/ChrAnimBinderManager.h"
#include "resource/FileDataManager.h"
#include "resource/FileDataResource.h"
#include "resource/ResourceAcquisition.h"
#include "resource/ResourceKindManager.h"
#include "resource/SceneModelResource.h"
#include "resource/SceneNames.h"

#include <cstring>

CSceneModelManager* g_sceneModelManager = nullptr;

namespace {

// The reader asks the world for the objects a scene names.
void* ForwardSceneName(const char* name, void*) { return ResolveSceneName(name); }

}  // namespace

CSceneModelManager::CSceneModelManager() : CResourceManager(::GetHeap(kHeapGameResource), kDefaultBucketCount) {}

void CSceneModelManager::Create() { CreateResourceKindManager(g_sceneModelManager); }

void CSceneModelManager::Destroy() { DestroyResourceKindManager(g_sceneModelManager); }

CSceneModelResource* CSceneModelManager::AcquireAsync(const char* path, const char* name, CHeap* heap)
{
    return AcquireResource<CSceneModelResource>(
        this, name, [heap] { return heap != nullptr ? NewInHeap<CSceneModelResource>(heap) : nullptr; },
        [&](CSceneModelResource& entry) {
            // Returning false makes AcquireResource release the new entry and return null to the
            // caller.
            if (path == nullptr || g_fileDataManager == nullptr || entry.m_file != nullptr)
                return false;
            // Kept for Build, which allocates the reader from this heap in a later poll.
            entry.m_heap = heap;
            entry.m_file = g_fileDataManager->AcquireAsync(path, heap, false);
            return entry.m_file != nullptr;
        });
}

CSceneModelResource::~CSceneModelResource()
{
    if (m_animations != nullptr && g_chrAnimBinderManager != nullptr)
        g_chrAnimBinderManager->Release(m_animations);
    // The reader works in the file's own bytes, so it must be gone before the file entry is
    // released.
    DeleteInHeap(m_reader);
    if (m_file != nullptr && g_fileDataManager != nullptr)
        g_fileDataManager->Release(m_file);
}

bool CSceneModelResource::Build()
{
    if (m_file == nullptr || m_file->GetData() == nullptr)
        return false;
    CPackReader binder;
    if (!binder.Attach(m_file->GetData(), uint32_t(m_file->GetSize())))
        return false;
    for (int32_t i = 0; i < binder.GetEntryCount(); ++i) {
        const char* entryName = binder.GetEntryName(i);
        // The first name containing ".mqb" decides the result: every path below returns, so later
        // entries are not tried.
        if (entryName == nullptr || std::strstr(entryName, ".mqb") == nullptr)
            continue;
        // The reader prepares the image in place: the contents are this
        // entry's for as long as it lives.
        auto* image = const_cast<uint8_t*>(binder.GetEntryData(i));
        const int32_t size = binder.GetEntrySize(i);
        if (image == nullptr || size < 0)
            return false;
        m_reader = NewInHeap<CMqbReader>(m_heap, image, uint32_t(size), m_heap);
        if (m_reader == nullptr)
            return false;
        m_reader->SetNameResolver(&ForwardSceneName, nullptr);
        if (!m_reader->IsAccepted()) {
            DeleteInHeap(m_reader);
            // UpdateLoad takes a non-null reader as proof of a finished build, so a refused one
            // must not stay here.
            m_reader = nullptr;
            return false;
        }
        // Animations are optional: without them the build still succeeds and GetAnimations returns
        // null.
        if (g_chrAnimBinderManager != nullptr)
            m_animations = g_chrAnimBinderManager->AcquireFrom(m_file, GetName(), false);
        return true;
    }
    return false;
}

int32_t CSceneModelResource::UpdateLoad()
{
    if (m_reader != nullptr)
        return 1;
    // 0 means both "still reading" and "failed"; a polling loop has to ask HasFailed as well, or
    // it never ends after a failure.
    if (m_failed || m_file == nullptr || !m_file->IsFinished())
        return 0;
    // A failed read also counts as finished and ends up here, where Build finds no data.
    if (!Build()) {
        m_failed = 1;
        return 0;
    }
    return 1;
}
