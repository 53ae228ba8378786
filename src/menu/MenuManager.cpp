/*
 * Keeps references to preloaded layout files and texture binders in numbered slots and serves
 * layout sets from the same caches. A host fills the slots first; LoadLayoutFile and
 * BindSetTextures then look the resources up by file name in the global resource managers and take
 * a further reference for the set, which FreeLayoutFile and ReleaseTextures give back. A slot and
 * a set thus hold a resource independently of each other, so a slot can be unloaded while a set
 * still uses the file. Loading never replaces a taken slot: it has to be unloaded first.
 */
#include "menu/MenuManager.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/util/Path.h"
#include "menu/MenuLayout.h"
#include "resource/FileDataManager.h"
#include "resource/LayoutFileManager.h"
#include "resource/MessageBank.h"
#include "resource/TextureListManager.h"
#include "resource/TextureManager.h"
#include "resource/TextureResource.h"

CMenuManager* g_menuManager = nullptr;

namespace {

bool SlotInRange(int32_t index) { return index >= 0 && index < CMenuManager::kSlotCount; }

}  // namespace

CMenuManager::CMenuManager(CHeap* heap) : CDefaultLayoutManager(heap)
{
    m_widgets = NewInHeap<CMenuWidgetRegistryHolder>(kHeapGameResource, ::GetHeap(kHeapGameResource));
}

// The unload calls skip empty slots, so a slot that a host has already unloaded is not released a
// second time here.
CMenuManager::~CMenuManager()
{
    DeleteInHeap(m_widgets);
    m_widgets = nullptr;
    for (int32_t i = 0; i < kSlotCount; ++i)
        UnloadTextureSlot(i);
    UnloadCommonBinder();
    // Hosts unload their layout slots in their teardown; what is still taken
    // at shutdown is released here so that no reference outlives the manager.
    for (int32_t i = 0; i < kSlotCount; ++i)
        UnloadDrbSlot(i);
}

// When the heap has no room the pointer stays null, so a later call tries again.
void CMenuManager::Create()
{
    if (g_menuManager == nullptr)
        g_menuManager = NewInHeap<CMenuManager>(kHeapGameResource, ::GetHeap(kHeapGameResource));
}

void CMenuManager::Destroy()
{
    DeleteInHeap(g_menuManager);
    g_menuManager = nullptr;
}

// The cache key is the file name with its extension. LoadLayoutFile builds its key the same way,
// so a file preloaded from one folder is found again whatever folder the set's path names.
int32_t CMenuManager::LoadDrbSlot(int32_t index, const char* path)
{
    if (!SlotInRange(index) || m_drbSlots[index] != nullptr || path == nullptr || g_layoutFileManager == nullptr)
        return 0;
    const CPathString key = GetFileName(CPathString(path));
    CLayoutFileResource* file = g_layoutFileManager->Acquire(path, key.Data());
    if (file == nullptr)
        return 0;
    // An unreadable file still gets a cache entry; it is no layout file.
    if (file->GetData() == nullptr) {
        // Acquire has already taken a reference, so it is given back before failing and the slot
        // stays empty.
        g_layoutFileManager->Release(file);
        return 0;
    }
    m_drbSlots[index] = file;
    return 1;
}

int32_t CMenuManager::UnloadDrbSlot(int32_t index)
{
    if (SlotInRange(index) && m_drbSlots[index] != nullptr) {
        if (g_layoutFileManager != nullptr)
            g_layoutFileManager->Release(m_drbSlots[index]);
        // Cleared even when the resource manager is gone, so the slot counts as free and a second
        // unload releases nothing.
        m_drbSlots[index] = nullptr;
    }
    return 0;
}

int32_t CMenuManager::LoadTextureSlot(int32_t index, const char* path, int32_t, int32_t deviceMemory)
{
    if (!SlotInRange(index) || m_textureSlots[index] != nullptr || path == nullptr || g_textureListManager == nullptr)
        return 0;
    const CPathString key = GetFileNameNoExt(CPathString(path));
    // Only the low byte of deviceMemory counts: 1 gives true, 0x100 gives false.
    m_textureSlots[index] = g_textureListManager->Acquire(path, key.Data(), (deviceMemory & 0xFF) != 0);
    return m_textureSlots[index] != nullptr ? 1 : 0;
}

int32_t CMenuManager::UnloadTextureSlot(int32_t index)
{
    if (SlotInRange(index) && m_textureSlots[index] != nullptr) {
        if (g_textureListManager != nullptr)
            g_textureListManager->Release(m_textureSlots[index]);
        m_textureSlots[index] = nullptr;
    }
    return 0;
}

CLayoutFileResource* CMenuManager::GetDrbSlot(int32_t index) const
{
    return SlotInRange(index) ? m_drbSlots[index] : nullptr;
}

CTextureListResource* CMenuManager::GetTextureSlot(int32_t index) const
{
    return SlotInRange(index) ? m_textureSlots[index] : nullptr;
}

const char* CMenuManager::GetMessageText(int32_t messageFile, int32_t messageId)
{
    const CMessageBank* bank = GetMessageBank();
    return bank != nullptr ? bank->GetMessage(messageFile, messageId) : nullptr;
}

// The texture array is ignored because BindSetTextures takes no reference per texture, only the
// one on the binder.
void CMenuManager::ReleaseTextures(CTextureResource**, uint32_t, void* binder)
{
    if (binder != nullptr && g_textureListManager != nullptr)
        g_textureListManager->Release(static_cast<CTextureListResource*>(binder));
}

bool CMenuManager::BindSetTextures(CLayout* set, const char* binderPath)
{
    if (set == nullptr || binderPath == nullptr || g_textureListManager == nullptr)
        return false;
    const CPathString key = GetFileNameNoExt(CPathString(binderPath));
    auto* binder = static_cast<CTextureListResource*>(g_textureListManager->Find(key.Data()));
    if (binder == nullptr)
        return false;
    // This reference is the set's own, apart from the slot's. It goes with the binder into
    // BeginSetTextures and comes back through ReleaseTextures, or through the release below when
    // the set cannot begin.
    binder->AddRef();
    const CDrbFile& file = set->GetFile();
    const uint32_t count = file.Count(DrbChunk::Texi);
    if (!BeginSetTextures(set, count, binder)) {
        g_textureListManager->Release(binder);
        return false;
    }
    bool bound = false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* record = file.TextureRecord(i);
        const char* name = record != nullptr ? file.Name(record, drb::kTexiFile) : nullptr;
        // A record without a name or a loaded texture is skipped but still counted by i, so the
        // texture of record 2 goes to place 2 even when record 1 found nothing.
        if (name == nullptr || name[0] == 0 || g_textureManager == nullptr)
            continue;
        const CPathString textureKey = GetFileNameNoExt(CPathString(name));
        if (CResource* texture = g_textureManager->Find(textureKey.Data())) {
            PutSetTexture(set, i, static_cast<CTextureResource*>(texture));
            bound = true;
        }
    }
    EndSetTextures(set);
    return bound;
}

bool CMenuManager::LoadLayoutFile(SetEntry* entry, const char* path)
{
    if (entry == nullptr || path == nullptr || g_layoutFileManager == nullptr)
        return false;
    const CPathString key = GetFileName(CPathString(path));
    auto* file = static_cast<CLayoutFileResource*>(g_layoutFileManager->Find(key.Data()));
    if (file == nullptr || file->GetData() == nullptr || file->GetSize() <= 0)
        return false;
    // The set indexes the image in place; the cached file's bytes are its own
    // heap block, and indexing the same image again leaves it as it is.
    auto* image = const_cast<uint8_t*>(file->GetData());
    // The resource pointer itself travels as the file handle; FreeLayoutFile casts it back to
    // release the right file.
    if (AttachLayout(entry, image, static_cast<uint32_t>(file->GetSize()), reinterpret_cast<uintptr_t>(file)) ==
        nullptr)
        return false;
    // Counted only once the image is attached, so a failed attach leaves the reference count as it
    // was.
    file->AddRef();
    return true;
}

// The image is not freed here: its bytes belong to the cached file, so only the set's reference is
// dropped.
bool CMenuManager::FreeLayoutFile(uint8_t* image, uint32_t, uintptr_t fileHandle)
{
    if (image == nullptr || fileHandle == 0)
        return false;
    if (g_layoutFileManager != nullptr)
        g_layoutFileManager->Release(reinterpret_cast<CLayoutFileResource*>(fileHandle));
    return true;
}

// Sets made here share this manager's registry holder, so they find the same widgets by name.
CLayout* CMenuManager::NewLayout(CHeap* heap) { return NewInHeap<CMenuLayout>(heap, heap, this, m_widgets); }

int32_t CMenuManager::SetSetTextureFromFile(int32_t, const char* path, const char* setName, int32_t key)
{
    if (g_textureManager == nullptr || path == nullptr)
        return 0;
    CTextureResource* texture = g_textureManager->Acquire(path, false);
    if (texture == nullptr)
        return 0;
    return SetSetTexture(setName, key, texture, nullptr);
}

void CMenuManager::TakeSetTextureFromFile(const char* path, const char* setName, int32_t key)
{
    if (g_fileDataManager != nullptr && path != nullptr) {
        if (CResource* data = g_fileDataManager->Find(path))
            g_fileDataManager->Release(data);
    }
    // The set texture is taken out even when no file data was cached under the path.
    TakeSetTexture(setName, key, nullptr, nullptr);
}
