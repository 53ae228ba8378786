/*
 * Loads effect parameter files, from one binder pack or singly, and finds them by effect id.
 * CSfxParamManager keeps the resources under their ids and holds the pack file, while
 * CSfxParamBinder lists the resources it has a reference to, so that ReleaseAll can give them
 * back. Both go through MakeResource, which drops an image that fails to load. The manager is a
 * global that must exist before anything is loaded; Reset creates it and ReleaseAll destroys it.
 */
#include "sfx/SfxParamBinder.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapBuffer.h"
#include "foundation/memory/HeapManager.h"
#include "fs/FileSync.h"
#include "fs/PackReader.h"
#include "resource/FileDataManager.h"
#include "resource/FileDataResource.h"
#include "resource/KeyedDataResource.h"
#include "resource/ResourceKindManager.h"
#include "sfx/SfxParamFixup.h"

#include <cstdio>
#include <cstring>

CSfxParamManager* g_sfxParamManager = nullptr;

int32_t SfxEffectIdOfName(const char* name)
{
    int id = -1;
    // At most four characters are read as the number: "sfx0123.bin" gives 123 and "sfx12345.bin"
    // gives 1234. A negative number is turned into -1 like any other refused name.
    if (name == nullptr || std::strstr(name, ".bin") == nullptr || std::sscanf(name, "sfx%4d", &id) != 1)
        return -1;
    return id >= 0 ? id : -1;
}

namespace {

// A fresh resource over the image, checked; null (and a line naming it)
// when refused.
CSfxParamResource* MakeResource(const uint8_t* data, uint32_t size, bool copy, const char* name)
{
    auto* resource = NewInHeap<CSfxParamResource>(g_sfxParamManager->GetHeap());
    if (resource == nullptr)
        return nullptr;
    if (!resource->Load(data, size, g_sfxParamManager->GetHeap(), copy)) {
        // An empty fixup error means that the image itself was not refused, so the line blames the
        // heap.
        std::fprintf(stderr, "sfx: %s refused: %s\n", name,
                     SfxParamFixupError()[0] != '\0' ? SfxParamFixupError() : "no room");
        DeleteInHeap(resource);
        return nullptr;
    }
    return resource;
}

}  // namespace

CSfxParamManager::CSfxParamManager() : CKeyedResourceManager(::GetHeap(kHeapGameResource), kDefaultBucketCount) {}

void CSfxParamManager::Create()
{
    // The hook is set before any resource can be loaded. Create runs twice during the manager's
    // Setup, directly and through Reset, so the buckets are allocated only when there are none.
    SetSfxParamPrepareHook(&SfxParamFixup);
    CreateResourceKindManager(g_sfxParamManager);
    if (g_sfxParamManager != nullptr && !g_sfxParamManager->HasBuckets())
        g_sfxParamManager->AllocateBuckets();
}

void CSfxParamManager::Destroy()
{
    if (g_sfxParamManager == nullptr)
        return;
    // The pack file is given back while the manager still exists, as its pointer is a member of
    // it.
    g_sfxParamManager->ReleaseBinder();
    g_sfxParamManager->FreeBuckets();
    DestroyResourceKindManager(g_sfxParamManager);
}

void CSfxParamManager::ReleaseBinder()
{
    if (m_binder != nullptr && g_fileDataManager != nullptr)
        g_fileDataManager->Release(m_binder);
    m_binder = nullptr;
}

int32_t CSfxParamManager::LoadAll(CSfxParamResource** entries, int32_t capacity, const char* path, CHeap* heap)
{
    // One pack at a time: a second call stores nothing until ReleaseBinder has cleared m_binder.
    if (m_binder != nullptr || g_fileDataManager == nullptr || entries == nullptr)
        return 0;
    m_binder = g_fileDataManager->Acquire(path, heap, false);
    if (m_binder == nullptr)
        return 0;
    CPackReader pack;
    if (m_binder->GetData() == nullptr || m_binder->GetSize() <= 0 ||
        !pack.Attach(m_binder->GetData(), static_cast<uint32_t>(m_binder->GetSize())))
        return 0;
    int32_t stored = 0;
    for (int32_t i = 0; i < pack.GetEntryCount() && stored < capacity; ++i) {
        const char* name = pack.GetEntryName(i);
        const uint8_t* data = pack.GetEntryData(i);
        const int32_t size = pack.GetEntrySize(i);
        const int32_t id = SfxEffectIdOfName(name);
        // Entries that are empty or not named like an effect file are passed over; they take no
        // slot, so the stored resources lie without gaps.
        if (size <= 0 || data == nullptr || id < 0)
            continue;
        const auto key = static_cast<ResourceKey>(id);
        CSfxParamResource* resource = static_cast<CSfxParamResource*>(Find(key));
        // An id held already wins over the pack's entry. Either way the stored pointer stands for
        // one reference, which ReleaseAll later gives back.
        if (resource != nullptr) {
            resource->AddRef();
        } else {
            // No copy is asked for, since the pack stays held in m_binder. LoadImage asks for one
            // because its caller's buffer may go at once.
            resource = MakeResource(data, static_cast<uint32_t>(size), false, name);
            if (resource == nullptr)
                continue;
            resource = static_cast<CSfxParamResource*>(InsertAndAddRef(resource, key));
            if (resource == nullptr)
                continue;
        }
        entries[stored++] = resource;
    }
    pack.Release();
    return stored;
}

CSfxParamResource* CSfxParamManager::LoadImage(int32_t effectId, const uint8_t* data, uint32_t size, const char* name)
{
    // A file held already stays: running effects read their records in it.
    const auto key = static_cast<ResourceKey>(effectId);
    if (Find(key) != nullptr)
        return nullptr;
    CSfxParamResource* resource = MakeResource(data, size, true, name);
    if (resource == nullptr)
        return nullptr;
    return static_cast<CSfxParamResource*>(InsertAndAddRef(resource, key));
}

CSfxParamResource* CSfxParamManager::LoadOne(const char* path, int32_t effectId)
{
    CDefaultHeapBuffer buffer;
    const int32_t size = LoadFileSync(buffer, path, false);
    if (size <= 0 || buffer.GetData() == nullptr) {
        std::fprintf(stderr, "sfx: %s cannot be read\n", path);
        return nullptr;
    }
    CSfxParamResource* resource =
        LoadImage(effectId, static_cast<const uint8_t*>(buffer.GetData()), static_cast<uint32_t>(size), path);
    // The resource was made with its own copy, so the file buffer can go here.
    buffer.Release();
    return resource;
}

void CSfxParamBinder::Reset()
{
    CSfxParamManager::Create();
    m_count = 0;
}

bool CSfxParamBinder::Load(const char* path)
{
    if (g_sfxParamManager == nullptr)
        return false;
    if (g_sfxParamManager->GetBinderFile() != nullptr)
        return false;
    // Appends behind the entries present and passes only the room that is left, so the array
    // cannot overflow.
    m_count += g_sfxParamManager->LoadAll(m_entries + m_count, kCapacity - m_count, path, ::GetHeap(kHeapGameResource));
    // Tells whether the pack file is held, not how many effects it gave.
    return g_sfxParamManager->GetBinderFile() != nullptr;
}

void CSfxParamBinder::AddEntry(CSfxParamResource* resource)
{
    // A resource listed twice would be released twice by ReleaseAll for a single reference.
    for (int32_t i = 0; i < m_count; ++i) {
        if (m_entries[i] == resource)
            return;
    }
    if (m_count < kCapacity)
        m_entries[m_count++] = resource;
}

bool CSfxParamBinder::AddFile(const char* path)
{
    if (path == nullptr || g_sfxParamManager == nullptr)
        return false;
    // Finds the part after the last slash of either kind, then cuts it at its last dot:
    // "a/b/sfx0042.bin" becomes "sfx0042" and gives id 42. Unlike pack entries, the file may have
    // any extension.
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p) {
        if (*p == '/' || *p == '\\')
            name = p + 1;
    }
    char stem[64];
    std::snprintf(stem, sizeof stem, "%s", name);
    if (char* dot = std::strrchr(stem, '.'))
        *dot = '\0';
    int id = -1;
    if (std::sscanf(stem, "sfx%4d", &id) != 1 || id < 0 || id > kMaxEffectId)
        return false;
    CSfxParamResource* resource = g_sfxParamManager->LoadOne(path, id);
    if (resource == nullptr)
        return false;
    AddEntry(resource);
    return true;
}

bool CSfxParamBinder::AddImage(int32_t effectId, const uint8_t* data, uint32_t size)
{
    if (effectId < 0 || effectId > kMaxEffectId || g_sfxParamManager == nullptr)
        return false;
    char name[32];
    // The name serves only the message of a refused image; id 7 gives "sfx0007.bin".
    std::snprintf(name, sizeof name, "sfx%04d.bin", static_cast<int>(effectId));
    CSfxParamResource* resource = g_sfxParamManager->LoadImage(effectId, data, size, name);
    if (resource == nullptr)
        return false;
    AddEntry(resource);
    return true;
}

const CSfxParamResource* CSfxParamBinder::FindEffect(int32_t effectId) const
{
    // Only the low 16 bits count: 65541 finds effect 5, while 40000 turns negative and finds
    // nothing.
    const auto id = static_cast<int16_t>(effectId);
    if (id < 0 || id > kMaxEffectId || g_sfxParamManager == nullptr)
        return nullptr;
    return static_cast<const CSfxParamResource*>(g_sfxParamManager->Find(static_cast<ResourceKey>(id)));
}

SfxRecord CSfxParamBinder::GetRecord(int32_t effectId, int32_t recordIndex) const
{
    const CSfxParamResource* file = FindEffect(effectId);
    // An unknown effect or a negative index answers a default record, so callers get no null to
    // test for.
    if (file == nullptr || recordIndex < 0)
        return SfxRecord();
    return SfxParamRecord(file->GetData(), file->GetSize(), recordIndex);
}

void CSfxParamBinder::ReleaseAll()
{
    if (g_sfxParamManager != nullptr) {
        // References go back before Destroy, which releases the pack file whose data the resources
        // were made over. Without a manager the list is just emptied.
        for (int32_t i = 0; i < m_count; ++i) {
            if (m_entries[i] != nullptr)
                g_sfxParamManager->Release(m_entries[i]);
        }
    }
    for (int32_t i = 0; i < m_count; ++i)
        m_entries[i] = nullptr;
    m_count = 0;
    CSfxParamManager::Destroy();
}
