/*
 * Builds cached model entries from binder files: reading at once, reading in the background, or
 * using a file already held. All three ways end in Build, which takes the textures and then the
 * model from the binder. The background way gets there only through UpdateLoad, which must be
 * polled until it returns 1. An entry holds one reference to its file, and a transient entry gives
 * it back once Build is done.
 */
#include "resource/FlverModelManager.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "fs/PackReader.h"
#include "graphics/FlverModel.h"
#include "resource/BinderEntrySource.h"
#include "resource/FileDataManager.h"
#include "resource/FileDataResource.h"
#include "resource/FlverModelResource.h"
#include "resource/ResourceAcquisition.h"
#include "resource/ResourceKindManager.h"
#include "resource/TextureManager.h"
#include "resource/TextureResource.h"

CFlverModelManager* g_flverModelManager = nullptr;

namespace {

// A transient read goes to the heap's back heap, others to the heap itself; without a
// game-resource heap the result is null in both cases.
CHeap* ReadHeap(bool transient)
{
    CHeap* heap = ::GetHeap(kHeapGameResource);
    return heap != nullptr && transient ? heap->GetBackHeap() : heap;
}

// Takes the pointer by reference and clears it, so a second call, such as the destructor's after a
// transient release, does nothing.
void ReleaseFile(CFileDataResource*& file)
{
    if (file != nullptr && g_fileDataManager != nullptr)
        g_fileDataManager->Release(file);
    file = nullptr;
}

}  // namespace

CFlverModelResource::~CFlverModelResource()
{
    // The model gives its texture references back first, then the list's go.
    DeleteInHeap(m_model);
    for (int32_t i = 0; i < m_textureCount; ++i)
        if (g_textureManager != nullptr)
            g_textureManager->Release(m_textures[i]);
    FreeToOwnerHeap(m_textures);
    ReleaseFile(m_file);
}

CModelDrawData* CFlverModelResource::GetModelData() const
{
    return m_model != nullptr ? m_model->GetDrawData() : nullptr;
}

const char* CFlverModelResource::GetModelName() const { return m_model != nullptr ? m_model->GetName() : GetName(); }

void CFlverModelResource::ReleaseModelReference()
{
    if (g_flverModelManager != nullptr)
        g_flverModelManager->Release(this);
}

bool CFlverModelResource::Build(CFileDataResource* file, const char* name, bool deviceMemory, bool transient)
{
    if (m_model != nullptr || file == nullptr)
        return false;
    // Takes over a reference without adding one: the caller must have acquired it for this entry,
    // or add it afterwards as AcquireFrom does.
    m_file = file;
    if (g_textureManager != nullptr) {
        m_textures = g_textureManager->AcquireAllFrom(file, deviceMemory, &m_textureCount);
        if (transient)
            for (int32_t i = 0; i < m_textureCount; ++i)
                m_textures[i]->ReleaseFileIfFinished();
    }
    CPackReader reader;
    if (file->GetData() != nullptr && reader.Attach(file->GetData(), uint32_t(file->GetSize()))) {
        CBinderEntrySource source(&reader);
        m_model = FindFlverInBinder(source, name, transient);
    }
    // Set even when the read failed or the binder has no model, so that UpdateLoad reports 1 and
    // pollers stop.
    m_built = 1;
    return true;
}

int32_t CFlverModelResource::UpdateLoad()
{
    if (m_model != nullptr || m_built)
        return 1;
    // A failed read also counts as finished; Build then finds no data and leaves the entry without
    // a model.
    if (m_file == nullptr || !m_file->IsFinished())
        return 0;
    CFileDataResource* file = m_file;
    m_file = nullptr;
    Build(file, GetName(), m_deviceMemory != 0, m_transient != 0);
    // Only after Build, because the reader works directly on the file's contents.
    if (m_transient)
        ReleaseFile(m_file);
    return 1;
}

CFlverModelManager::CFlverModelManager() : CResourceManager(::GetHeap(kHeapGameResource), kDefaultBucketCount) {}

void CFlverModelManager::Create() { CreateResourceKindManager(g_flverModelManager); }

void CFlverModelManager::Destroy() { DestroyResourceKindManager(g_flverModelManager); }

CFlverModelResource* CFlverModelManager::Acquire(const char* path, const char* name, bool deviceMemory, bool transient)
{
    return AcquireResource<CFlverModelResource>(
        this, name, [this] { return NewInHeap<CFlverModelResource>(GetHeap()); },
        [&](CFlverModelResource& entry) {
            if (path == nullptr || g_fileDataManager == nullptr)
                return false;
            CFileDataResource* file = g_fileDataManager->Acquire(path, ReadHeap(transient), true);
            if (file == nullptr)
                return false;
            // The result needs no test: a new entry has no model and file is not null, the two
            // cases Build refuses.
            entry.Build(file, name, deviceMemory, transient);
            if (transient)
                ReleaseFile(entry.m_file);
            return true;
        });
}

CFlverModelResource* CFlverModelManager::AcquireAsync(const char* path, const char* name, bool deviceMemory,
                                                      bool transient)
{
    return AcquireResource<CFlverModelResource>(
        this, name, [this] { return NewInHeap<CFlverModelResource>(GetHeap()); },
        [&](CFlverModelResource& entry) {
            if (path == nullptr || g_fileDataManager == nullptr)
                return false;
            entry.m_file = g_fileDataManager->AcquireAsync(path, ReadHeap(transient), true);
            // Kept for UpdateLoad, which passes both flags to Build when the read has finished.
            entry.m_deviceMemory = deviceMemory ? 1 : 0;
            entry.m_transient = transient ? 1 : 0;
            return entry.m_file != nullptr;
        });
}

CFlverModelResource* CFlverModelManager::AcquireFrom(CFileDataResource* file, const char* name, bool deviceMemory,
                                                     bool transient)
{
    return AcquireResource<CFlverModelResource>(
        this, name, [this] { return NewInHeap<CFlverModelResource>(GetHeap()); },
        [&](CFlverModelResource& entry) {
            if (file == nullptr || !entry.Build(file, name, deviceMemory, transient))
                return false;
            // Build stored the pointer without a reference, so the entry's own is added here,
            // after the last step that can fail. For a transient entry the release below cancels
            // it, and the caller's reference is untouched either way.
            file->AddRef();
            if (transient)
                ReleaseFile(entry.m_file);
            return true;
        });
}
