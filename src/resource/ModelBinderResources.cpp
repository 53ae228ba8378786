/*
 * Builds shared model resources from binder files: single HMD models, map binders with many
 * models, and object or weapon binders with one model and its animations. The managers' acquire
 * calls pass AcquireResource one callback that creates an entry and one that fills it. Filling
 * takes the parts out of the binder, mostly through the FLVER, HMD and animation managers, which
 * are handed the same file. An entry keeps its parts until its destructor gives them back, while a
 * transient one drops its file reference once built. An asynchronous object entry is built later,
 * by UpdateLoad.
 */
#include "resource/ModelBinderResources.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "fs/PackReader.h"
#include "graphics/FlverModel.h"
#include "graphics/MotionSet.h"
#include "resource/ChrAnimBinder.h"
#include "resource/ChrAnimBinderManager.h"
#include "resource/FileDataManager.h"
#include "resource/FileDataResource.h"
#include "resource/FlverModelManager.h"
#include "resource/FlverModelResource.h"
#include "resource/HmdModelManager.h"
#include "resource/MapModelManager.h"
#include "resource/ObjModelManager.h"
#include "resource/ResourceAcquisition.h"
#include "resource/WeaponModelManager.h"
#include "resource/HmdModel.h"

#include <cstdio>
#include <cstring>

namespace {

// Picks the heap for file data: the game resource heap, or its back heap for a transient read.
// Null when the game resource heap does not exist.
CHeap* ReadHeap(bool transient)
{
    CHeap* heap = ::GetHeap(kHeapGameResource);
    return heap != nullptr && transient ? heap->GetBackHeap() : heap;
}

// Clears the caller's pointer, so a destructor that runs after a transient build has dropped the
// file does not release it twice.
void ReleaseFile(CFileDataResource*& file)
{
    if (file != nullptr && g_fileDataManager != nullptr)
        g_fileDataManager->Release(file);
    file = nullptr;
}

// Matches part anywhere in the name, not just at its end; an unnamed entry matches nothing.
bool Contains(const char* name, const char* part) { return name != nullptr && std::strstr(name, part) != nullptr; }

// The entry's file name without folder and extension.
void StemOf(const char* name, char* out, size_t capacity)
{
    const char* start = name;
    for (const char* p = name; *p != '\0'; ++p)
        if (*p == '/' || *p == '\\')
            start = p + 1;
    std::snprintf(out, capacity, "%s", start);
    // Only the last dot is cut: "map/a.b.hmd" becomes "a.b".
    if (char* dot = std::strrchr(out, '.'))
        *dot = '\0';
}

template <typename T>
T** AllocList(int32_t count)
{
    auto* list = static_cast<T**>(AllocFromHeap(sizeof(T*) * uint32_t(count), kHeapGameResource));
    if (list != nullptr)
        std::memset(list, 0, sizeof(T*) * uint32_t(count));
    return list;
}

}  // namespace

CHmdModelResource::~CHmdModelResource()
{
    DeleteInHeap(m_model);
    ReleaseFile(m_file);
}

bool CHmdModelResource::Build(CFileDataResource* file, const char* name, bool transient)
{
    // An entry is built once; a second build would overwrite the model and file it still owns.
    if (m_model != nullptr || file == nullptr)
        return false;
    // The entry takes its own reference, independent of the caller's; the destructor or the
    // transient branch below gives it back.
    file->AddRef();
    m_file = file;
    CPackReader reader;
    if (file->GetData() != nullptr && reader.Attach(file->GetData(), uint32_t(file->GetSize()))) {
        char pattern[32];
        // The name "m10" looks for "m10.hmd"; a null name leaves ".hmd", which the first HMD entry
        // matches.
        std::snprintf(pattern, sizeof(pattern), "%s.hmd", name != nullptr ? name : "");
        for (int32_t i = 0; i < reader.GetEntryCount(); ++i) {
            if (!Contains(reader.GetEntryName(i), pattern))
                continue;
            m_model = NewInHeap<CHmdModel>(kHeapGameResource);
            if (m_model != nullptr && !m_model->Load(reader.GetEntryData(i), uint32_t(reader.GetEntrySize(i)),
                                                     reader.GetEntryName(i), transient)) {
                DeleteInHeap(m_model);
                m_model = nullptr;
            }
            break;
        }
    }
    if (transient)
        ReleaseFile(m_file);
    // True even when no entry matched or the model failed to load, so users of the entry must
    // check GetModel for null.
    return true;
}

CHmdModelResource* CHmdModelManager::AcquireFrom(CFileDataResource* file, const char* name, bool transient)
{
    return AcquireResource<CHmdModelResource>(
        this, name, [this] { return NewInHeap<CHmdModelResource>(GetHeap()); },
        [&](CHmdModelResource& entry) { return entry.Build(file, name, transient); });
}

CMapModelResource::~CMapModelResource()
{
    // The count covers the slots filled so far, and a slot may hold null, so a Load that stopped
    // early is cleaned up too.
    for (int32_t i = 0; i < m_flverCount; ++i)
        if (m_flvers[i] != nullptr && g_flverModelManager != nullptr)
            g_flverModelManager->Release(m_flvers[i]);
    FreeToOwnerHeap(m_flvers);
    for (int32_t i = 0; i < m_hmdCount; ++i)
        if (m_hmds[i] != nullptr && g_hmdModelManager != nullptr)
            g_hmdModelManager->Release(m_hmds[i]);
    FreeToOwnerHeap(m_hmds);
    DeleteInHeap(m_motionSet);
    ReleaseFile(m_file);
}

bool CMapModelResource::Load(const char* path, bool transient, CHeap* heap)
{
    if (path == nullptr || g_fileDataManager == nullptr)
        return false;
    m_file = g_fileDataManager->Acquire(path, ReadHeap(transient), false);
    CPackReader reader;
    if (m_file == nullptr || m_file->GetData() == nullptr ||
        !reader.Attach(m_file->GetData(), uint32_t(m_file->GetSize())))
        return false;
    char stem[64];
    int32_t flvers = 0, hmds = 0, anis = 0;
    // A first pass counts the entries so that each list is allocated once at its full size.
    for (int32_t i = 0; i < reader.GetEntryCount(); ++i) {
        flvers += Contains(reader.GetEntryName(i), ".flver");
        hmds += Contains(reader.GetEntryName(i), ".hmd");
        anis += Contains(reader.GetEntryName(i), ".ani");
    }
    if (flvers > 0 && (m_flvers = AllocList<CFlverModelResource>(flvers)) != nullptr) {
        for (int32_t i = 0; i < reader.GetEntryCount() && m_flverCount < flvers; ++i) {
            if (!Contains(reader.GetEntryName(i), ".flver"))
                continue;
            StemOf(reader.GetEntryName(i), stem, sizeof(stem));
            // The count rises even when nothing was acquired: the null slot keeps later indices in
            // binder order.
            m_flvers[m_flverCount++] = g_flverModelManager != nullptr
                                           ? g_flverModelManager->AcquireFrom(m_file, stem, true, transient)
                                           : nullptr;
        }
    }
    // Motions are loaded only when the binder also has a ".flver" entry.
    if (flvers > 0 && anis > 0) {
        m_motionSet = NewInHeap<CMotionSet>(heap, heap);
        if (m_motionSet != nullptr && m_motionSet->Reserve(anis))
            for (int32_t i = 0; i < reader.GetEntryCount(); ++i)
                if (Contains(reader.GetEntryName(i), ".ani"))
                    m_motionSet->AddAni(reader.GetEntryData(i), reader.GetEntrySize(i), reader.GetEntryName(i),
                                        transient);
    }
    if (hmds > 0 && (m_hmds = AllocList<CHmdModelResource>(hmds)) != nullptr) {
        for (int32_t i = 0; i < reader.GetEntryCount() && m_hmdCount < hmds; ++i) {
            if (!Contains(reader.GetEntryName(i), ".hmd"))
                continue;
            StemOf(reader.GetEntryName(i), stem, sizeof(stem));
            m_hmds[m_hmdCount++] =
                g_hmdModelManager != nullptr ? g_hmdModelManager->AcquireFrom(m_file, stem, transient) : nullptr;
        }
    }
    // Must stay after the last loop: the reader's entries lie in this file's data, and the
    // managers are handed the file too.
    if (transient)
        ReleaseFile(m_file);
    // Success depends on the binder having a ".flver" entry, not on the models acquired from it; a
    // binder with only HMD entries fails.
    return flvers > 0;
}

CMapModelResource* CMapModelManager::Acquire(const char* path, const char* name, bool transient)
{
    return AcquireResource<CMapModelResource>(
        this, name, [this] { return NewInHeap<CMapModelResource>(GetHeap()); },
        [&](CMapModelResource& entry) { return entry.Load(path, transient, GetHeap()); });
}

CObjModelResource::~CObjModelResource()
{
    if (m_model != nullptr && g_flverModelManager != nullptr)
        g_flverModelManager->Release(m_model);
    if (m_animations != nullptr && g_chrAnimBinderManager != nullptr)
        g_chrAnimBinderManager->Release(m_animations);
    if (m_hmd != nullptr && g_hmdModelManager != nullptr)
        g_hmdModelManager->Release(m_hmd);
    ReleaseFile(m_file);
}

CModelDrawData* CObjModelResource::GetModelData() const
{
    return m_model != nullptr ? m_model->GetModelData() : nullptr;
}

const char* CObjModelResource::GetModelName() const { return m_model != nullptr ? m_model->GetModelName() : GetName(); }

void CObjModelResource::ReleaseModelReference()
{
    if (m_manager != nullptr)
        m_manager->Release(this);
}

CMotionSet* CObjModelResource::GetMotionSet() const
{
    return m_animations != nullptr ? m_animations->GetMotionSet() : nullptr;
}

bool CObjModelResource::Build(bool withHmd)
{
    if (m_file == nullptr)
        return false;
    bool transient = m_transient != 0;
    if (g_flverModelManager != nullptr)
        m_model = g_flverModelManager->AcquireFrom(m_file, GetName(), true, transient);
    // A model resource can exist without a model inside, so both are checked before the animations
    // are acquired.
    if (m_model != nullptr && m_model->GetModel() != nullptr && g_chrAnimBinderManager != nullptr)
        m_animations = g_chrAnimBinderManager->AcquireFrom(m_file, GetName(), transient);
    CPackReader reader;
    if (withHmd && g_hmdModelManager != nullptr && m_file->GetData() != nullptr &&
        reader.Attach(m_file->GetData(), uint32_t(m_file->GetSize()))) {
        // Takes the first HMD entry, whatever its name. Its stem goes to the manager, whose build
        // searches the same binder for that stem plus ".hmd".
        for (int32_t i = 0; i < reader.GetEntryCount(); ++i) {
            if (!Contains(reader.GetEntryName(i), ".hmd"))
                continue;
            char stem[64];
            StemOf(reader.GetEntryName(i), stem, sizeof(stem));
            m_hmd = g_hmdModelManager->AcquireFrom(m_file, stem, transient);
            break;
        }
    }
    // Set even when no model was found, so the build is not tried again.
    m_built = 1;
    return true;
}

int32_t CObjModelResource::UpdateLoad()
{
    // Tested before the file, because a transient build leaves m_file null and would otherwise
    // look as if it were still waiting.
    if (m_built)
        return 1;
    if (m_file == nullptr || !m_file->IsFinished())
        return 0;
    bool built = Build(m_withHmd != 0);
    if (m_transient)
        ReleaseFile(m_file);
    return built ? 1 : 0;
}

// A null file counts as ended, since nothing is left to wait for.
bool CObjModelResource::HasReadEnded() const { return m_built || m_file == nullptr || m_file->IsFinished(); }

CObjModelResource* CObjModelResource::AcquireBinder(CResourceManager* manager, const char* path, const char* name,
                                                    bool transient, bool async, bool smallFileCache, bool withHmd)
{
    return AcquireResource<CObjModelResource>(
        manager, name, [manager] { return NewInHeap<CObjModelResource>(manager->GetHeap()); },
        [&](CObjModelResource& entry) {
            if (path == nullptr || g_fileDataManager == nullptr)
                return false;
            // Kept in the entry because an asynchronous build happens later, in UpdateLoad, when
            // these arguments are gone.
            entry.m_manager = manager;
            entry.m_transient = transient ? 1 : 0;
            entry.m_withHmd = withHmd ? 1 : 0;
            if (async) {
                // Only starts the read: the caller gets an entry whose model, animations and HMD
                // stay null until UpdateLoad builds it.
                entry.m_file = g_fileDataManager->AcquireAsync(path, ReadHeap(transient), smallFileCache);
                return entry.m_file != nullptr;
            }
            entry.m_file = g_fileDataManager->Acquire(path, ReadHeap(transient), smallFileCache);
            if (entry.m_file == nullptr)
                return false;
            // The result needs no check: Build returns false only without a file, and that was
            // ruled out above.
            entry.Build(withHmd);
            if (transient)
                ReleaseFile(entry.m_file);
            return true;
        });
}

CObjModelResource* CObjModelManager::Acquire(const char* path, const char* name, bool transient)
{
    return CObjModelResource::AcquireBinder(this, path, name, transient, false, false, true);
}

CObjModelResource* CObjModelManager::AcquireAsync(const char* path, const char* name, bool transient)
{
    return CObjModelResource::AcquireBinder(this, path, name, transient, true, false, true);
}

// Weapons read at once use the small-file cache and skip the HMD search; the asynchronous variant
// does not ask for the cache.
CObjModelResource* CWeaponModelManager::Acquire(const char* path, const char* name, bool transient)
{
    return CObjModelResource::AcquireBinder(this, path, name, transient, false, true, false);
}

CObjModelResource* CWeaponModelManager::AcquireAsync(const char* path, const char* name, bool transient)
{
    return CObjModelResource::AcquireBinder(this, path, name, transient, true, false, false);
}
