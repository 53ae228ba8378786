/*
 * Decodes effect textures out of binders and shares them by set number. Acquire returns the cached
 * set of a number, or inserts an empty one and has Build fill it from the binder; AcquireAllFrom
 * runs that over the entries of a binder. Models reach the same sets through three keyed texture
 * services, which work on g_sfxTextureSetManager and so are installed by Create and cleared by
 * Destroy. A built set holds a reference to its binder, because its data pointer lies in the
 * binder's bytes.
 */
#include "resource/SfxTextureSetManager.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "fs/PackReader.h"
#include "graphics/ModelEntrySource.h"
#include "graphics/Texture.h"
#include "resource/FileDataManager.h"
#include "resource/FileDataResource.h"
#include "resource/ResourceKindManager.h"
#include "resource/SfxSetNames.h"

#include <cstdio>
#include <cstring>

CSfxTextureSetManager* g_sfxTextureSetManager = nullptr;

namespace {

CHeap* TextureHeap()
{
    CHeap* heap = ::GetHeap(kHeapTexture);
    return heap != nullptr ? heap : ::GetHeap(kHeapGameResource);
}

// The keyed model texture services: each model texture handle fed from a
// set holds one reference.
CTextureImage** FindSetForModel(uint32_t key, void** entry)
{
    if (g_sfxTextureSetManager == nullptr)
        return nullptr;
    auto* set = static_cast<CSfxTextureSet*>(g_sfxTextureSetManager->Find(key));
    if (set == nullptr)
        return nullptr;
    *entry = set;
    // The slot is a member of the set, so the model needs the reference that AddSetRef takes; this
    // lookup adds none.
    return set->GetImageSlot();
}

void AddSetRef(void* entry) { static_cast<CSfxTextureSet*>(entry)->AddRef(); }

void ReleaseSet(void* entry)
{
    if (g_sfxTextureSetManager != nullptr)
        g_sfxTextureSetManager->Release(static_cast<CSfxTextureSet*>(entry));
}

}  // namespace

CSfxTextureSet::~CSfxTextureSet()
{
    DeleteInHeap(m_texture);
    if (m_file != nullptr && g_fileDataManager != nullptr)
        g_fileDataManager->Release(m_file);
}

bool CSfxTextureSet::ReleaseFileIfFinished()
{
    if (m_file == nullptr || !m_file->IsFinished())
        return false;
    if (g_fileDataManager != nullptr)
        g_fileDataManager->Release(m_file);
    // Cleared so the destructor does not release the same reference again.
    m_file = nullptr;
    return true;
}

// When the binder cannot be opened or no CTexture can be had, the set stays as it was, without
// texture or file.
void CSfxTextureSet::Build(CFileDataResource* binder, int32_t number, bool deviceMemory)
{
    CPackReader pack;
    if (binder == nullptr || binder->GetData() == nullptr || binder->GetSize() <= 0 ||
        !pack.Attach(binder->GetData(), static_cast<uint32_t>(binder->GetSize())))
        return;
    char name[64];
    // Number 7 gives "s0007.gim"; 12345 gives "s12345.gim", as four digits is a minimum width.
    std::snprintf(name, sizeof name, "s%04d.gim", number);
    CTexture* texture = NewInHeap<CTexture>(TextureHeap());
    if (texture == nullptr)
        return;
    const uint8_t* data = pack.FindDataByName(name);
    int32_t size = pack.FindSizeByName(name);
    // A missing or empty image skips the load, but the CTexture is still kept and the set counts
    // as built.
    if (data != nullptr && size > 0)
        texture->Load(data, size, 0, deviceMemory, TextureHeap());
    m_texture = texture;
    m_image = texture->GetImage();
    m_data = data;
    m_size = size > 0 ? size : 0;
    if (m_file != nullptr && g_fileDataManager != nullptr)
        g_fileDataManager->Release(m_file);
    binder->AddRef();
    m_file = binder;
}

CSfxTextureSetManager::CSfxTextureSetManager()
    : CKeyedResourceManager(::GetHeap(kHeapGameResource), kDefaultBucketCount)
{
}

void CSfxTextureSetManager::Create()
{
    CreateResourceKindManager(g_sfxTextureSetManager);
    if (g_sfxTextureSetManager != nullptr)
        SetKeyedTextureServices({FindSetForModel, ReleaseSet, AddSetRef});
}

void CSfxTextureSetManager::Destroy()
{
    // The services go first, so no model lookup starts through them while the manager is being
    // destroyed.
    SetKeyedTextureServices({});
    DestroyResourceKindManager(g_sfxTextureSetManager);
}

CSfxTextureSet* CSfxTextureSetManager::Acquire(CFileDataResource* binder, int32_t number, bool deviceMemory)
{
    if (number < 0)
        return nullptr;
    auto key = static_cast<ResourceKey>(number);
    // On a hit binder and deviceMemory go unused; they matter just for a number that is not cached
    // yet.
    if (CKeyedResource* hit = Find(key)) {
        hit->AddRef();
        return static_cast<CSfxTextureSet*>(hit);
    }
    auto* set = NewInHeap<CSfxTextureSet>(GetHeap());
    if (set == nullptr)
        return nullptr;
    auto* inserted = static_cast<CSfxTextureSet*>(InsertAndAddRef(set, key));
    if (inserted != nullptr && inserted->m_texture == nullptr)
        inserted->Build(binder, number, deviceMemory);
    return inserted;
}

CSfxTextureSet** CSfxTextureSetManager::AcquireAllFrom(CFileDataResource* binder, bool deviceMemory, int32_t* count)
{
    if (count != nullptr)
        *count = 0;
    CPackReader pack;
    if (binder == nullptr || binder->GetData() == nullptr || binder->GetSize() <= 0 ||
        !pack.Attach(binder->GetData(), static_cast<uint32_t>(binder->GetSize())))
        return nullptr;
    CSfxTextureSet* list[kMaxSetsPerBinder];
    int32_t listCount = 0;
    // Stops at 256 sets before acquiring another, so no reference is taken without a slot to hold
    // it.
    for (int32_t i = 0; i < pack.GetEntryCount() && listCount < kMaxSetsPerBinder; ++i) {
        const char* name = pack.GetEntryName(i);
        if (name == nullptr || std::strstr(name, ".gim") == nullptr)
            continue;
        // "s0012.gim" gives 12, while "fire.gim" gives -1 and is skipped.
        int32_t number = SfxSetNumberOfName(name, "s");
        if (number < 0)
            continue;
        if (CSfxTextureSet* set = Acquire(binder, number, deviceMemory))
            list[listCount++] = set;
    }
    if (listCount == 0)
        return nullptr;
    auto** sets = static_cast<CSfxTextureSet**>(
        AllocFromHeap(sizeof(CSfxTextureSet*) * static_cast<size_t>(listCount), kHeapGameResource));
    if (sets == nullptr) {
        // The caller gets nothing to release, so the references taken above are given back.
        for (int32_t i = 0; i < listCount; ++i)
            Release(list[i]);
        return nullptr;
    }
    for (int32_t i = 0; i < listCount; ++i)
        sets[i] = list[i];
    if (count != nullptr)
        *count = listCount;
    return sets;
}
