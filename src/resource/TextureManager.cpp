/*
 * Decodes textures and shares them by name, whether they come from a file, a binder entry, caller
 * data or a further image of another texture. The acquire methods look the name up, add a
 * reference on a hit, and otherwise insert an entry to decode into; AcquireAsync leaves the decode
 * to UpdateLoad, which has to be called until it returns 1. m_hasTexture can be set after a failed
 * decode too, which keeps AcquireFirstGimFrom and AcquireSub from trying again. Models reach the
 * entries through services that Create installs and Destroy clears.
 */
#include "resource/TextureManager.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/util/Path.h"
#include "fs/BinderFile.h"
#include "fs/PackReader.h"
#include "graphics/ModelEntrySource.h"
#include "graphics/TextureImageHolder.h"
#include "resource/FileDataManager.h"
#include "resource/FileDataResource.h"
#include "resource/ResourceKindManager.h"
#include "resource/TextureResource.h"

#include <cstdio>
#include <cstring>

CTextureManager* g_textureManager = nullptr;

namespace {

CHeap* TextureHeap()
{
    CHeap* heap = ::GetHeap(GetTextureHeapId());
    return heap != nullptr ? heap : ::GetHeap(kHeapGameResource);
}

CHeap* ReadHeap(bool back)
{
    CHeap* heap = ::GetHeap(kHeapGameResource);
    return heap != nullptr && back ? heap->GetBackHeap() : heap;
}

// Takes the pointer by reference and clears it even without a manager, so a second call on the
// same field does nothing.
void ReleaseFile(CFileDataResource*& file)
{
    if (file != nullptr && g_fileDataManager != nullptr)
        g_fileDataManager->Release(file);
    file = nullptr;
}

// Hit or new, the entry comes back with one reference for the caller. A new one has m_hasTexture
// 0, by which callers see that it still needs a decode.
CTextureResource* FindOrInsert(const char* key)
{
    if (g_textureManager == nullptr || key == nullptr)
        return nullptr;
    if (CResource* cached = g_textureManager->Find(key)) {
        cached->AddRef();
        return static_cast<CTextureResource*>(cached);
    }
    CTextureResource* entry = NewInHeap<CTextureResource>(g_textureManager->GetHeap());
    if (entry == nullptr)
        return nullptr;
    return static_cast<CTextureResource*>(g_textureManager->InsertAndAddRef(entry, key));
}

// The model texture services: each texture handle a model feeds from an
// entry holds one reference.
CTextureImage** FindTextureForModel(const char* name, void** handle)
{
    if (g_textureManager == nullptr)
        return nullptr;
    auto* entry = static_cast<CTextureResource*>(g_textureManager->Find(name));
    if (entry == nullptr)
        return nullptr;
    *handle = entry;
    // The slot is a member of the entry, so the model needs the reference that AddModelTextureRef
    // takes; the lookup adds none.
    return entry->GetImageSlot();
}

void AddModelTextureRef(void* handle) { static_cast<CTextureResource*>(handle)->AddRef(); }

void ReleaseModelTexture(void* handle)
{
    if (g_textureManager != nullptr)
        g_textureManager->Release(static_cast<CTextureResource*>(handle));
}

}  // namespace

CTextureResource::~CTextureResource()
{
    DestroyTexture();
    ReleaseFile(m_file);
    if (m_parent != nullptr && g_textureManager != nullptr)
        g_textureManager->Release(m_parent);
}

void CTextureResource::DestroyTexture()
{
    m_holder.Release();
    m_hasTexture = 0;
    m_image = nullptr;
}

int32_t CTextureResource::GetImageCount() const
{
    if (!m_hasTexture)
        return 0;
    // A kept texture counts as at least one picture, so a count of 0 still gives 1.
    int32_t pictures = m_holder.GetStats().types[0].count;
    return pictures > 1 ? pictures : 1;
}

// The old texture goes before the new data is tried, so a failure does not leave the earlier image
// in place. With keepOnFailure the entry still counts as having a texture, yet the result is
// false. The data is kept as a pointer, not copied, and must stay valid as long as m_data is used.
bool CTextureResource::Decode(const uint8_t* data, int32_t size, int32_t picture, bool deviceMemory, bool keepOnFailure)
{
    DestroyTexture();
    m_hasTexture = 1;
    m_data = data;
    m_size = size;
    bool decoded = data != nullptr && size > 0 && m_holder.Load(data, size, picture, deviceMemory, TextureHeap()) == 1;
    if (!decoded && !keepOnFailure) {
        DestroyTexture();
        return false;
    }
    m_holder.owner = reinterpret_cast<uintptr_t>(this);
    m_image = m_holder.GetImage();
    return decoded;
}

// Takes its own reference to file, and only after a successful decode; the caller's reference
// stays the caller's.
bool CTextureResource::BuildFromFile(CFileDataResource* file, bool deviceMemory)
{
    if (file == nullptr || file->GetData() == nullptr)
        return false;
    if (!Decode(file->GetData(), file->GetSize(), 0, deviceMemory, false))
        return false;
    ReleaseFile(m_file);
    file->AddRef();
    m_file = file;
    return true;
}

int32_t CTextureResource::UpdateLoad()
{
    if (m_hasTexture)
        return 1;
    if (m_file == nullptr || !m_file->IsFinished())
        return 0;
    CFileDataResource* file = m_file;
    // Cleared so that BuildFromFile finds no old file to release: the local pointer now holds the
    // reference of the read. A successful build adds a second one, and the release below drops the
    // first.
    m_file = nullptr;
    BuildFromFile(file, m_deviceMemory != 0);
    file->DropData();
    m_data = nullptr;
    m_size = 0;
    ReleaseFile(file);
    // A texture that did not decode is done too: there is nothing to wait for.
    m_hasTexture = 1;
    return 1;
}

int32_t CTextureResource::ReleaseFileIfFinished()
{
    if (m_file == nullptr || !m_file->IsFinished())
        return 0;
    ReleaseFile(m_file);
    return 1;
}

CTextureManager::CTextureManager() : CResourceManager(::GetHeap(kHeapGameResource), kDefaultBucketCount) {}

void CTextureManager::Create()
{
    CreateResourceKindManager(g_textureManager);
    if (g_textureManager != nullptr)
        SetModelTextureServices({FindTextureForModel, ReleaseModelTexture, AddModelTextureRef});
}

void CTextureManager::Destroy()
{
    SetModelTextureServices({});
    DestroyResourceKindManager(g_textureManager);
}

CTextureResource* CTextureManager::Acquire(const char* path, bool deviceMemory)
{
    if (path == nullptr || g_fileDataManager == nullptr)
        return nullptr;
    // The folder is not part of the key: "a/wall.gim" and "b/wall.gim" both give "wall" and share
    // the entry made first.
    CPathString key = GetFileNameNoExt(CPathString(path));
    // The hit may still be waiting for its asynchronous read, as AcquireAsync uses the same keys.
    if (CResource* cached = Find(key.Data())) {
        cached->AddRef();
        return static_cast<CTextureResource*>(cached);
    }
    CFileDataResource* file = g_fileDataManager->Acquire(path, ReadHeap(true), false);
    if (file == nullptr)
        return nullptr;
    CTextureResource* entry = NewInHeap<CTextureResource>(GetHeap());
    if (entry != nullptr)
        entry = static_cast<CTextureResource*>(InsertAndAddRef(entry, key.Data()));
    if (entry != nullptr && entry->BuildFromFile(file, deviceMemory)) {
        // The decoded image is all the entry needs; its bytes go, so nothing
        // may decode from them again.
        entry->m_data = nullptr;
        entry->m_size = 0;
    }
    // Runs on failure too: the bytes are dropped and the reference from the read is given back,
    // while a decoded entry holds its own.
    file->DropData();
    ReleaseFile(file);
    return entry;
}

CTextureResource* CTextureManager::AcquireAsync(const char* path, bool deviceMemory, bool useSmallFileCache)
{
    if (path == nullptr || g_fileDataManager == nullptr)
        return nullptr;
    CPathString key = GetFileNameNoExt(CPathString(path));
    if (CResource* cached = Find(key.Data())) {
        cached->AddRef();
        return static_cast<CTextureResource*>(cached);
    }
    CTextureResource* entry = NewInHeap<CTextureResource>(GetHeap());
    if (entry == nullptr || (entry = static_cast<CTextureResource*>(InsertAndAddRef(entry, key.Data()))) == nullptr)
        return nullptr;
    // Kept for UpdateLoad, which decodes later without the caller's arguments.
    entry->m_deviceMemory = deviceMemory ? 1 : 0;
    entry->m_file = g_fileDataManager->AcquireAsync(path, GetHeap()->GetBackHeap(), useSmallFileCache);
    if (entry->m_file == nullptr) {
        Release(entry);
        return nullptr;
    }
    return entry;
}

CTextureResource* CTextureManager::AcquireFromData(const char* name, const uint8_t* data, int32_t size,
                                                   bool deviceMemory)
{
    // A cached entry is decoded anew too, so its other holders see the new image; without data it
    // is returned unchanged.
    CTextureResource* entry = FindOrInsert(name);
    if (entry == nullptr || data == nullptr)
        return entry;
    ReleaseFile(entry->m_file);
    entry->Decode(data, size, 0, deviceMemory, false);
    return entry;
}

CTextureResource* CTextureManager::AcquireFirstGimFrom(CFileDataResource* binder, const char* name, bool deviceMemory)
{
    char key[CResourceManager::kMaxNameLength + 1];
    if (name != nullptr)
        std::snprintf(key, sizeof(key), "%s", name);
    CPackReader reader;
    if (binder == nullptr || binder->GetData() == nullptr ||
        !reader.Attach(binder->GetData(), uint32_t(binder->GetSize())))
        return nullptr;
    char wanted[80];
    int32_t index = -1;
    if (name != nullptr) {
        std::snprintf(wanted, sizeof(wanted), "%s.gim", name);
        index = FindPackIndexByFileName(reader, wanted);
    } else {
        for (int32_t i = 0; i < reader.GetEntryCount() && index < 0; ++i) {
            const char* entryName = reader.GetEntryName(i);
            if (entryName != nullptr && std::strstr(entryName, ".gim") != nullptr)
                index = i;
        }
        if (index >= 0) {
            std::snprintf(key, sizeof(key), "%s", reader.GetEntryName(index));
            // Cuts at the last dot, so "wall.a.gim" gives the key "wall.a".
            if (char* dot = std::strrchr(key, '.'))
                *dot = '\0';
        }
    }
    if (index < 0)
        return nullptr;
    // Reached only when an image was found, so a missing name adds no entry to the cache.
    CTextureResource* entry = FindOrInsert(key);
    if (entry == nullptr || entry->m_hasTexture)
        return entry;
    entry->Decode(reader.GetEntryData(index), reader.GetEntrySize(index), 0, deviceMemory, true);
    if (entry->m_hasTexture) {
        // The binder's reference keeps the bytes behind m_data in place; AcquireSub decodes the
        // further images from them.
        ReleaseFile(entry->m_file);
        binder->AddRef();
        entry->m_file = binder;
    }
    return entry;
}

CTextureResource* CTextureManager::AcquireSub(CTextureResource* parent, int32_t index)
{
    if (parent == nullptr)
        return nullptr;
    // Index 3 of "wall" gives "wall_03"; the extra 8 bytes hold the underscore, the digits and the
    // terminator.
    char key[CResourceManager::kMaxNameLength + 8];
    std::snprintf(key, sizeof(key), "%s_%02d", parent->GetName(), index);
    CTextureResource* entry = FindOrInsert(key);
    if (entry == nullptr || entry->m_hasTexture)
        return entry;
    if (entry->m_parent == nullptr) {
        parent->AddRef();
        entry->m_parent = parent;
    }
    if (parent->m_file != nullptr && entry->m_file == nullptr) {
        parent->m_file->AddRef();
        entry->m_file = parent->m_file;
    }
    // The parent must still have its source bytes. One decoded by Acquire has given them up, and
    // the decode here then fails while the entry is kept.
    entry->Decode(parent->m_data, parent->m_size, index, parent->m_deviceMemory != 0, true);
    return entry;
}

CTextureResource** CTextureManager::AcquireAllFrom(CFileDataResource* binder, bool deviceMemory, int32_t* count)
{
    *count = 0;
    CPackReader reader;
    if (binder == nullptr || binder->GetData() == nullptr ||
        !reader.Attach(binder->GetData(), uint32_t(binder->GetSize())))
        return nullptr;
    CTextureResource* list[kMaxBinderTextures];
    int32_t found = 0;
    auto append = [&](CTextureResource* entry) {
        if (entry == nullptr)
            return;
        if (found < kMaxBinderTextures)
            list[found++] = entry;
        else
            Release(entry);
    };
    for (int32_t i = 0; i < reader.GetEntryCount(); ++i) {
        const char* entryName = reader.GetEntryName(i);
        if (entryName == nullptr || std::strstr(entryName, ".gim") == nullptr)
            continue;
        char stem[80];
        std::snprintf(stem, sizeof(stem), "%s", entryName);
        if (char* dot = std::strrchr(stem, '.'))
            *dot = '\0';
        CTextureResource* texture = AcquireFirstGimFrom(binder, stem, deviceMemory);
        append(texture);
        if (texture == nullptr)
            continue;
        int32_t images = texture->GetImageCount();
        // Image 0 is the texture itself: with three images, "wall" is followed by "wall_01" and
        // "wall_02".
        for (int32_t image = 1; image < images; ++image)
            append(AcquireSub(texture, image));
    }
    if (found == 0)
        return nullptr;
    auto* array = static_cast<CTextureResource**>(
        AllocFromHeap(sizeof(CTextureResource*) * uint32_t(found), ::GetHeap(kHeapGameResource)));
    if (array == nullptr) {
        for (int32_t i = 0; i < found; ++i)
            Release(list[i]);
        return nullptr;
    }
    // The references move with the pointers, so no count changes; the caller now owes one release
    // per slot.
    std::memcpy(array, list, sizeof(CTextureResource*) * uint32_t(found));
    *count = found;
    return array;
}
