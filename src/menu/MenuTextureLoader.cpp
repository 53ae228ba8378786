/*
 * Loads menu textures asynchronously and puts the finished ones into a layout set.
 * CMenuTextureLoader owns the requests in a handle table and polls them; CThumbnailLoader keeps
 * only handles and looks them up each time, so a request that is gone shows up as null. Names wait
 * in a ring queue, and a new load starts once the current one has finished or vanished. A request
 * counts as loaded only after the loader's Update has polled it, so both Update methods have to
 * keep running.
 */
#include "menu/MenuTextureLoader.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/UiSystem.h"
#include "resource/TextureManager.h"
#include "resource/TextureResource.h"

#include <cstdio>
#include <cstring>

namespace {

// Clearing the whole buffer and copying at most 31 characters keeps the name terminated; a null
// source gives an empty name.
void CopyName(char (&to)[CThumbnailLoader::kNameBytes], const char* from)
{
    std::memset(to, 0, sizeof to);
    if (from != nullptr)
        std::strncpy(to, from, sizeof to - 1);
}

}  // namespace

CMenuTextureRequest::~CMenuTextureRequest()
{
    if (m_texture != nullptr && g_textureManager != nullptr)
        g_textureManager->Release(m_texture);
}

bool CMenuTextureRequest::Start(const char* path, int32_t loadParameter, int32_t loadFlag)
{
    // The load parameter -1 asks for the default texture memory.
    (void)loadParameter;
    if (g_textureManager == nullptr || path == nullptr)
        return false;
    m_texture = g_textureManager->AcquireAsync(path, false, loadFlag != 0);
    return m_texture != nullptr;
}

void CMenuTextureRequest::Poll()
{
    // The loaded flag latches: once it is set, UpdateLoad is not called again for this request.
    if (m_loaded == 0 && m_texture != nullptr && m_texture->UpdateLoad() != 0)
        m_loaded = 1;
}

CMenuTextureLoader::CMenuTextureLoader() { m_table.Create(kCapacity, GetHeap(kHeapGameResource), kHandleKind); }

CMenuTextureLoader::~CMenuTextureLoader()
{
    for (uint32_t i = 0; i < m_table.GetCount(); ++i)
        Remove(static_cast<int32_t>(m_table.GetSlotHandle(i)));
}

int32_t CMenuTextureLoader::Request(const char* path, int32_t loadParameter, int32_t loadFlag)
{
    CMenuTextureRequest* request = NewInHeap<CMenuTextureRequest>(kHeapGameResource);
    if (request == nullptr)
        return -1;
    // Add runs only after a successful Start. On either failure the request is deleted here, and
    // its destructor gives back a texture already acquired.
    if (!request->Start(path, loadParameter, loadFlag) || m_table.Add(request) == kNoHandle) {
        DeleteInHeap(request);
        return -1;
    }
    return static_cast<int32_t>(request->GetHandle());
}

CMenuTextureRequest* CMenuTextureLoader::Lookup(int32_t handle) const
{
    return m_table.LookupAs<CMenuTextureRequest>(static_cast<EntityHandle>(handle));
}

int32_t CMenuTextureLoader::Remove(int32_t handle)
{
    CMenuTextureRequest* request = Lookup(handle);
    if (request == nullptr)
        return 0;
    // The request leaves the table before it is deleted, so its handle cannot lead to freed
    // memory.
    m_table.Remove(request);
    DeleteInHeap(request);
    return 1;
}

void CMenuTextureLoader::Update(float)
{
    for (uint32_t i = 0; i < m_table.GetCount(); ++i)
        if (CMenuTextureRequest* request = Lookup(static_cast<int32_t>(m_table.GetSlotHandle(i))))
            request->Poll();
}

CMenuTextureLoader* GetMenuTextureLoader() { return g_uiSystem != nullptr ? g_uiSystem->GetTextureLoader() : nullptr; }

CThumbnailLoader::CThumbnailLoader() = default;

CThumbnailLoader::~CThumbnailLoader() { ReleaseAll(); }

void CThumbnailLoader::SetSetName(const char* name) { CopyName(m_setName, name); }

void CThumbnailLoader::BindSlot(int32_t slot, CLayoutControl* element)
{
    if (!InRange(slot) || element == nullptr)
        return;
    const CLayoutShape* shape = element->GetShape();
    m_slots[slot].textureIndex = shape != nullptr ? shape->GetTextureIndex() : -1;
    m_slots[slot].element = element;
    LayoutShow(element, false);
}

void CThumbnailLoader::Queue(int32_t slot, const char* name)
{
    // Head and tail are equal both when the ring is empty and when it is full, so m_count tells
    // the two apart. After index 15 the tail wraps to 0.
    if (m_count >= kQueueCapacity || !InRange(slot))
        return;
    Entry& entry = m_queue[m_tail];
    entry.slot = slot;
    CopyName(entry.name, name);
    m_tail = (m_tail + 1) % kQueueCapacity;
    ++m_count;
}

void CThumbnailLoader::Update()
{
    CMenuTextureLoader* loader = GetMenuTextureLoader();
    if (loader == nullptr)
        return;
    // A request that was removed elsewhere also ends the wait; otherwise the queue would stand
    // still on a dead handle.
    if (m_current != -1) {
        const CMenuTextureRequest* request = loader->Lookup(m_current);
        if (request == nullptr || request->IsLoaded())
            m_current = -1;
    }
    if (m_current == -1 && m_count > 0) {
        // The entry leaves the queue before it is checked. If its slot already has a request or no
        // element, or its path does not fit, the name is dropped and not tried again.
        const Entry entry = m_queue[m_head];
        m_head = (m_head + 1) % kQueueCapacity;
        --m_count;
        Slot& slot = m_slots[entry.slot];
        char path[160];
        // snprintf returns the length the full path needs, so a result of 160 or more means it did
        // not fit with its terminator.
        const int written = std::snprintf(path, sizeof path, "%s%s.gim", m_prefix, entry.name);
        // A path too long for the buffer is refused rather than cut.
        if (slot.request == -1 && slot.element != nullptr && written > 0 && written < static_cast<int>(sizeof path)) {
            // A refused request returns -1, which leaves both the slot and m_current idle, so the
            // next Update goes on with the next name.
            slot.request = loader->Request(path, -1, 0);
            m_current = slot.request;
        }
    }
    for (Slot& slot : m_slots) {
        // The applied flag makes each finished request go into the set once, however often Update
        // runs.
        if (slot.request == -1 || slot.applied != 0)
            continue;
        const CMenuTextureRequest* request = loader->Lookup(slot.request);
        if (request == nullptr || !request->IsLoaded())
            continue;
        if (g_menuManager != nullptr)
            g_menuManager->SetSetTexture(m_setName, slot.textureIndex, request->GetTexture(), nullptr);
        slot.applied = 1;
        LayoutShow(slot.element, true);
    }
}

void CThumbnailLoader::ReleaseSlot(int32_t slot)
{
    Slot& s = m_slots[slot];
    if (m_setName[0] == '\0' || s.request == -1)
        return;
    // Out of the set first, so the set never holds a released texture.
    if (g_menuManager != nullptr && s.applied != 0)
        g_menuManager->TakeSetTexture(m_setName, s.textureIndex, nullptr, nullptr);
    if (CMenuTextureLoader* loader = GetMenuTextureLoader())
        loader->Remove(s.request);
    // The texture index and element stay bound, so the slot can take a new name without another
    // BindSlot.
    s.request = -1;
    s.applied = 0;
    LayoutShow(s.element, false);
}

void CThumbnailLoader::ReleaseAll()
{
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
        ReleaseSlot(slot);
    // With no current load and an empty ring, the next queued name can start at once. The prefix
    // and set name are kept.
    m_current = -1;
    m_head = m_tail = m_count = 0;
}
