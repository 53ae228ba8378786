/*
 * Keeps layout sets by name, the layouts opened from them and a pool of matrices for layout items.
 * A set lives by its use count: registrations and open entries hold uses, and DropUse frees the
 * set when the last one goes. OpenLayout creates dialogs from the current set; destroying one in
 * CloseLayout empties its entry, which PurgeClosedLayouts removes later. The order of the open
 * list is the update order and also the stacking order within a layer.
 */
#include "layout/LayoutManager.h"

#include "foundation/memory/FileBuffer.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "fs/FileManager.h"
#include "layout/Layout.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"

#include <cstring>

namespace {

constexpr uint32_t kInitialCapacity = 64;

void CopyName(char (&out)[CLayoutManager::kNameCapacity], const char* name)
{
    // strncpy writes no terminator when the name fills the space, so the last byte is set
    // separately. A null name is stored as an empty one.
    std::strncpy(out, name != nullptr ? name : "", CLayoutManager::kNameCapacity - 1);
    out[CLayoutManager::kNameCapacity - 1] = 0;
}

// Whether a stored name (cut to 63 characters) is the name given.
bool SameName(const char* stored, const char* name)
{
    // A null name matches nothing, not even the empty name CopyName stores for it.
    return name != nullptr && std::strncmp(stored, name, CLayoutManager::kNameCapacity) == 0 &&
           std::strlen(name) < CLayoutManager::kNameCapacity;
}

}  // namespace

CLayoutManager::CLayoutManager(CHeap* heap) : m_heap(heap), m_sets(heap), m_open(heap)
{
    // The results can be ignored, because Append tries to grow the list again when it needs room.
    m_sets.Reserve(kInitialCapacity);
    m_open.Reserve(kInitialCapacity);
}

CLayoutManager::~CLayoutManager()
{
    m_sets.Release();
    m_open.Release();
}

// A null itemHeap falls back to the system heap, while matrices come from the manager's own heap.
// The block count is zeroed without freeing anything, so call this while no matrix is held.
void CLayoutManager::Init(CHeap* itemHeap)
{
    m_itemHeap = itemHeap != nullptr ? itemHeap : ::GetHeap(kHeapSystem);
    m_matrixHeap = m_heap;
    m_matrixBlockCount = 0;
}

// ---- sets ----

CLayoutManager::SetEntry* CLayoutManager::FindSetEntry(const char* name) const
{
    // CLayoutList has begin and end for non-const lists only, hence the cast; the loop changes
    // nothing.
    for (SetEntry* entry : const_cast<CLayoutList<SetEntry*>&>(m_sets))
        if (SameName(entry->name, name))
            return entry;
    return nullptr;
}

CLayoutManager::SetEntry* CLayoutManager::FindSetEntry(const CLayout* set) const
{
    for (SetEntry* entry : const_cast<CLayoutList<SetEntry*>&>(m_sets))
        if (entry->set == set)
            return entry;
    return nullptr;
}

CLayout* CLayoutManager::FindSet(const char* name) const
{
    const SetEntry* entry = FindSetEntry(name);
    return entry != nullptr ? entry->set : nullptr;
}

const CLayoutManager::SetEntry* CLayoutManager::GetSetEntry(const char* name) const { return FindSetEntry(name); }

const char* CLayoutManager::GetCurrentSetName() const
{
    const SetEntry* entry = m_current != nullptr ? FindSetEntry(m_current) : nullptr;
    return entry != nullptr ? entry->name : nullptr;
}

// An unknown name leaves no current set, and OpenLayout then does nothing until a set is selected
// or newly registered.
CLayout* CLayoutManager::SelectSet(const char* name)
{
    m_current = FindSet(name);
    return m_current;
}

// The entry must be out of m_sets by now, or never have been in it, since it is deleted in every
// case. An entry whose load failed has a null set, so just the entry goes.
void CLayoutManager::FreeSetEntry(SetEntry* entry)
{
    if (entry->set != nullptr) {
        CLayout* set = entry->set;
        if (m_current == set)
            m_current = nullptr;
        // The layout object is deleted only when FreeLayoutFile answers true, and the image
        // address and size are read from it before that.
        if (FreeLayoutFile(set->GetImage(), set->GetImageSize(), entry->fileHandle))
            DeleteInHeap(set);
    }
    DeleteInHeap(entry);
}

int32_t CLayoutManager::RegisterSet(const char* name, const char* path, const char* binderPath)
{
    // A name already loaded just gains a use and a registration; path and binderPath are not
    // looked at.
    if (SetEntry* entry = FindSetEntry(name); entry != nullptr && entry->set != nullptr) {
        ++entry->useCount;
        ++entry->registrationCount;
        return 1;
    }
    SetEntry* entry = NewInHeap<SetEntry>(m_heap);
    if (entry == nullptr)
        return 0;
    CopyName(entry->name, name);
    entry->set = nullptr;
    entry->fileHandle = 0;
    entry->useCount = 1;
    entry->registrationCount = 1;
    // FreeSetEntry copes with both kinds of failure: an entry that never got a set, and one that
    // loaded but could not be added to the list.
    if (!LoadLayoutFile(entry, path) || entry->set == nullptr || !m_sets.Append(entry)) {
        FreeSetEntry(entry);
        return 0;
    }
    CLayout* set = entry->set;
    // The path is stored only after binding worked. A failed binding does not fail the
    // registration.
    if (binderPath != nullptr && binderPath[0] != 0 && set->GetBinderPath()[0] == 0 && BindSetTextures(set, binderPath))
        set->SetBinderPath(binderPath);
    if (m_current == nullptr)
        m_current = set;
    return 1;
}

// Unforced, this succeeds only at the last use and so frees the set. Forced, it gives up one
// registration at a time: two registrations and one open layout make useCount 3 and
// registrationCount 2, two forced calls bring them to 1 and 0, and a third is refused, which
// leaves the layout's own use intact.
int32_t CLayoutManager::ReleaseSet(const char* name, bool force)
{
    SetEntry* entry = FindSetEntry(name);
    if (entry == nullptr || entry->set == nullptr)
        return 0;
    if (entry->registrationCount <= 0 || (!force && entry->useCount >= 2))
        return 0;
    CLayout* set = entry->set;
    const int32_t result = DropUse(set);
    // DropUse may have deleted the entry, so it is looked up again by the set's address before it
    // is written to.
    if (result != 0 && FindSetEntry(set) == entry)
        --entry->registrationCount;
    return result;
}

void CLayoutManager::AddUse(CLayout* set)
{
    if (SetEntry* entry = FindSetEntry(set))
        ++entry->useCount;
}

// Returns 1 when the set was known, whether or not this freed it, so the caller must not rely on
// set afterwards.
int32_t CLayoutManager::DropUse(CLayout* set)
{
    SetEntry* entry = FindSetEntry(set);
    if (entry == nullptr)
        return 0;
    if (--entry->useCount < 1) {
        // Taken off the list first, so that no lookup meets an entry being freed. Find cannot
        // answer -1, as the entry was just found in this list.
        m_sets.RemoveAt(static_cast<uint32_t>(m_sets.Find(entry)));
        FreeSetEntry(entry);
    }
    return 1;
}

bool CLayoutManager::LoadLayoutFile(SetEntry* entry, const char* path)
{
    if (path == nullptr)
        return false;
    CFileBuffer buffer(m_heap);
    const int32_t loaded = GetFileManager().LoadFile(buffer, path);
    if (loaded <= 0)
        return false;
    // The set uses the image in place: give it its own block of the heap.
    const uint32_t size = buffer.GetSize();
    uint8_t* image = static_cast<uint8_t*>(m_heap->AllocAligned(size, 16));
    if (image == nullptr)
        return false;
    std::memcpy(image, buffer.GetData(), size);
    // AttachLayout leaves the image alone when it fails, so it is freed here. After success the
    // image stays with the set until FreeLayoutFile.
    if (AttachLayout(entry, image, size, 0) == nullptr) {
        m_heap->Free(image);
        return false;
    }
    return true;
}

bool CLayoutManager::FreeLayoutFile(uint8_t* image, uint32_t, uintptr_t)
{
    FreeToOwnerHeap(image);
    // True tells FreeSetEntry to delete the layout object as well.
    return true;
}

CLayout* CLayoutManager::NewLayout(CHeap* heap) { return NewInHeap<CLayout>(heap, heap, this); }

void CLayoutManager::GetColorByIndex(uint32_t* out, int32_t) { *out = 0xFFFF00FFu; }

CLayout* CLayoutManager::AttachLayout(SetEntry* entry, uint8_t* image, uint32_t size, uintptr_t fileHandle)
{
    CLayout* set = NewLayout(m_heap);
    if (set == nullptr)
        return nullptr;
    if (!set->Load(image, size)) {
        DeleteInHeap(set);
        return nullptr;
    }
    // The entry is written only after a successful load; until then its set stays null, which is
    // what FreeSetEntry goes by.
    entry->set = set;
    entry->fileHandle = fileHandle;
    return set;
}

// ---- textures ----

void CLayoutManager::ReleaseTextures(CTextureResource** textures, uint32_t count, void*)
{
    // The null test is part of the loop condition, so a null array releases nothing whatever count
    // says.
    for (uint32_t i = 0; textures != nullptr && i < count; ++i)
        ReleaseTexture(textures[i]);
}

int32_t CLayoutManager::SetSetTexture(const char* setName, int32_t key, CTextureResource* texture,
                                      LayoutTextureRelease release)
{
    CLayout* set = FindSet(setName);
    if (set == nullptr)
        return 0;
    set->SetSetTexture(key, texture, release);
    return 1;
}

// Returns 1 whenever the set exists, whatever the key held, while PeekSetTexture reports whether
// the key was found. Either output pointer may be null if the caller does not want it.
int32_t CLayoutManager::TakeSetTexture(const char* setName, int32_t key, CTextureResource** texture,
                                       LayoutTextureRelease* release)
{
    CLayout* set = FindSet(setName);
    if (set == nullptr)
        return 0;
    CTextureResource* t = nullptr;
    LayoutTextureRelease r = nullptr;
    set->TakeSetTexture(key, &t, &r);
    if (texture != nullptr)
        *texture = t;
    if (release != nullptr)
        *release = r;
    return 1;
}

int32_t CLayoutManager::PeekSetTexture(const char* setName, int32_t key, CTextureResource** texture,
                                       LayoutTextureRelease* release)
{
    CLayout* set = FindSet(setName);
    if (set == nullptr)
        return 0;
    CTextureResource* t = nullptr;
    LayoutTextureRelease r = nullptr;
    const bool found = set->PeekSetTexture(key, &t, &r);
    if (texture != nullptr)
        *texture = t;
    if (release != nullptr)
        *release = r;
    return found ? 1 : 0;
}

// Comes before PutSetTexture, which stores by index into the table made here. The binder is
// recorded only once the table exists.
bool CLayoutManager::BeginSetTextures(CLayout* set, uint32_t count, void* binder)
{
    if (set == nullptr || !set->AllocTextureTable(count))
        return false;
    set->SetBinder(binder);
    return true;
}

void CLayoutManager::PutSetTexture(CLayout* set, uint32_t index, CTextureResource* texture)
{
    if (set != nullptr)
        set->SetTexture(index, texture);
}

void CLayoutManager::EndSetTextures(CLayout*) {}

// ---- layouts ----

int32_t CLayoutManager::FindOpen(const char* instanceName) const
{
    // The index holds only until the list is reordered or purged, so use it at once.
    for (uint32_t i = 0; i < m_open.Count(); ++i)
        if (SameName(m_open[i]->instanceName, instanceName))
            return static_cast<int32_t>(i);
    return -1;
}

// Reopening a name that still has a dialog keeps that dialog and ignores templateName, even if
// another set is current; it gets the new layer, is shown and receives OnOpen again.
void CLayoutManager::OpenLayout(const char* instanceName, const char* templateName, int32_t layer)
{
    if (m_current == nullptr)
        return;
    const int32_t at = FindOpen(instanceName);
    OpenEntry* entry = at >= 0 ? m_open[static_cast<uint32_t>(at)] : nullptr;
    if (entry == nullptr) {
        entry = NewInHeap<OpenEntry>(m_heap);
        if (entry == nullptr)
            return;
        CopyName(entry->instanceName, instanceName);
        entry->closeMode = 0;
        entry->dialog = nullptr;
        entry->set = nullptr;
        entry->layer = layer;
        if (!m_open.Append(entry)) {
            DeleteInHeap(entry);
            return;
        }
    }
    if (entry->dialog == nullptr) {
        // An entry holds at most one use: an empty one reopened keeps its own.
        if (entry->set != m_current) {
            if (entry->set != nullptr)
                DropUse(entry->set);
            AddUse(m_current);
            entry->set = m_current;
        }
        // With a missing template or a failed creation the entry stays without a dialog, and
        // PurgeClosedLayouts later removes it and drops its use.
        if (m_current->FindTemplate(templateName) == nullptr)
            return;
        CLayoutDialog* dialog = m_current->CreateDialog(entry->instanceName, templateName, this);
        if (dialog == nullptr)
            return;
        entry->dialog = dialog;
    }
    entry->layer = layer;
    entry->closeMode = 0;
    entry->dialog->SetVisible(1);
    entry->dialog->OnOpen();
}

// Without destroy only closeMode is recorded and the dialog lives on. A name that is not open, or
// has no dialog, is ignored.
void CLayoutManager::CloseLayout(const char* instanceName, int32_t closeMode, bool destroy)
{
    const int32_t at = FindOpen(instanceName);
    if (at < 0)
        return;
    OpenEntry* entry = m_open[static_cast<uint32_t>(at)];
    if (entry->dialog == nullptr)
        return;
    // Never from inside the layout's own update, nor a layout containing it.
    for (CLayoutDialog* d = m_updating; d != nullptr;) {
        if (d == entry->dialog)
            return;
        CLayoutControl* parent = d->GetEmbeddingItem();
        d = parent != nullptr ? parent->GetDialog() : nullptr;
    }
    entry->closeMode = closeMode;
    if (destroy) {
        CLayoutDialog* dialog = entry->dialog;
        CLayout* set = entry->set;
        if (set != nullptr)
            set->DestroyDialog(dialog);
        else
            DeleteInHeap(dialog);
        // The entry itself stays listed, so an UpdateLayouts loop in progress keeps its indexes.
        entry->dialog = nullptr;
    }
}

void CLayoutManager::OnDialogDestroyed(CLayoutDialog* dialog)
{
    // Found by the dialog itself: names are cut differently in entries and
    // dialogs, and embedded dialogs are all named "".
    for (OpenEntry* entry : m_open)
        if (entry->dialog == dialog) {
            CLayout* set = entry->set;
            // Cleared before the drop so that the same use is not given back twice:
            // PurgeClosedLayouts drops whatever set an entry still records.
            entry->set = nullptr;
            if (set != nullptr)
                DropUse(set);
            return;
        }
}

// Leaves the entry's set and its use for PurgeClosedLayouts. After this OnDialogDestroyed no
// longer finds the entry, as it matches by dialog.
void CLayoutManager::ForgetDialog(CLayoutDialog* dialog)
{
    for (OpenEntry* entry : m_open)
        if (entry->dialog == dialog) {
            entry->dialog = nullptr;
            return;
        }
}

CLayoutDialog* CLayoutManager::FindLayout(const char* instanceName) const
{
    const int32_t at = FindOpen(instanceName);
    return at >= 0 ? m_open[static_cast<uint32_t>(at)]->dialog : nullptr;
}

// Falls back to an empty string when the layout is not open or has no focused control.
const char* CLayoutManager::GetFocusName(const char* instanceName) const
{
    const CLayoutDialog* dialog = FindLayout(instanceName);
    const CLayoutControl* focus = dialog != nullptr ? dialog->GetFocus() : nullptr;
    return focus != nullptr ? focus->GetName() : "";
}

bool CLayoutManager::IsLayoutAnimPlaying(const char* instanceName, int32_t slot) const
{
    const CLayoutDialog* dialog = FindLayout(instanceName);
    return dialog != nullptr && dialog->IsAnimPlaying(slot);
}

void CLayoutManager::BringLayoutToFront(const char* instanceName)
{
    const int32_t at = FindOpen(instanceName);
    if (at < 0 || m_open[static_cast<uint32_t>(at)]->dialog == nullptr)
        return;
    OpenEntry* entry = m_open[static_cast<uint32_t>(at)];
    // Later entries draw over earlier ones of their layer, so the end of the list is the front.
    // The removal leaves the room Append needs, so no allocation can fail here.
    m_open.RemoveAt(static_cast<uint32_t>(at));
    m_open.Append(entry);
}

void CLayoutManager::SendLayoutToBack(const char* instanceName)
{
    const int32_t at = FindOpen(instanceName);
    if (at < 0 || m_open[static_cast<uint32_t>(at)]->dialog == nullptr)
        return;
    OpenEntry* entry = m_open[static_cast<uint32_t>(at)];
    m_open.RemoveAt(static_cast<uint32_t>(at));
    // Index 0 is drawn first, beneath the rest of its layer.
    m_open.Insert(0, entry);
}

void CLayoutManager::UpdateLayouts(float dt)
{
    // The count is read again each time: layouts opened by updates run too.
    for (uint32_t i = 0; i < m_open.Count(); ++i) {
        CLayoutDialog* dialog = m_open[i]->dialog;
        if (dialog == nullptr)
            continue;
        // Tells CloseLayout which dialog is running, so that it can refuse it. Do not purge from
        // inside Update: a removal shifts the later entries and this loop could skip one.
        m_updating = dialog;
        dialog->Update(dt);
        m_updating = nullptr;
    }
}

void CLayoutManager::PurgeClosedLayouts()
{
    for (uint32_t i = 0; i < m_open.Count();) {
        OpenEntry* entry = m_open[i];
        if (entry->dialog != nullptr) {
            ++i;
            continue;
        }
        // The index stays put after a removal, as the next entry slides into its place: with an
        // empty entry at 0 and a live one at 1, the live one is tested next at 0.
        m_open.RemoveAt(i);
        // An entry that never got a dialog still holds its use.
        if (entry->set != nullptr)
            DropUse(entry->set);
        DeleteInHeap(entry);
    }
}

// Sorts the dialogs into one list per layer and draws layer 0, then 1, then 2, keeping the open
// order in each. Entries with another layer are not drawn.
void CLayoutManager::DrawLayouts(CDrawContext2D* layer)
{
    const uint32_t count = m_open.Count();
    if (count == 0)
        return;
    CLayoutDialog** lists[3] = {m_scratch[0], m_scratch[1], m_scratch[2]};
    CLayoutDialog** block = nullptr;
    if (count > kScratchEntries) {
        // All layouts may share one layer, so each list needs room for count pointers. A block for
        // 100 layouts holds 300, with the lists starting at 0, 100 and 200. If it cannot be had,
        // nothing is drawn.
        block = static_cast<CLayoutDialog**>(AllocFromHeap(size_t{3} * count * sizeof(CLayoutDialog*), m_heap));
        if (block == nullptr)
            return;
        for (uint32_t l = 0; l < 3; ++l)
            lists[l] = block + l * count;
    }
    uint32_t sizes[3] = {0, 0, 0};
    for (const OpenEntry* entry : m_open)
        if (entry->layer >= 0 && entry->layer <= 2 && entry->dialog != nullptr)
            lists[entry->layer][sizes[entry->layer]++] = entry->dialog;
    for (uint32_t l = 0; l < 3; ++l)
        for (uint32_t i = 0; i < sizes[l]; ++i)
            lists[l][i]->Draw(layer);
    if (block != nullptr)
        m_heap->Free(block);
}

// ---- matrix pool ----

LayoutMatrix* CLayoutManager::AcquireMatrix()
{
    // A set bit in a block's mask marks a unit in use.
    for (uint32_t b = 0; b < m_matrixBlockCount; ++b) {
        const uint32_t mask = m_matrixMasks[b];
        // Full blocks and wholly free ones (waiting to become the last) are passed over.
        if (mask == 0xFFFFFFFFu || mask == 0)
            continue;
        uint32_t unit = 0;
        // Finds the lowest clear bit: with bits 0, 1 and 3 set, that is unit 2. The search ends
        // because full masks were passed over above.
        while ((mask & (1u << unit)) != 0)
            ++unit;
        m_matrixMasks[b] |= 1u << unit;
        return m_matrixBlocks[b] + unit;
    }
    if (m_matrixHeap == nullptr || m_matrixBlockCount == kMatrixBlocks)
        return nullptr;
    auto* block = static_cast<LayoutMatrix*>(m_matrixHeap->AllocAligned(kMatrixBlockSize, 16));
    if (block == nullptr)
        return nullptr;
    m_matrixBlocks[m_matrixBlockCount] = block;
    // The new block's first unit is handed out at once, so bit 0 starts set. Its contents are not
    // written here; AcquireTransform sets the identity.
    m_matrixMasks[m_matrixBlockCount] = 1;
    ++m_matrixBlockCount;
    return block;
}

void CLayoutManager::ReleaseMatrix(LayoutMatrix* unit)
{
    for (uint32_t b = 0; b < m_matrixBlockCount; ++b) {
        LayoutMatrix* first = m_matrixBlocks[b];
        // The owning block is found by address, and the distance from its start is the bit to
        // clear. A pointer from no block clears nothing.
        if (unit >= first && unit < first + kMatrixBlockUnits) {
            m_matrixMasks[b] &= ~(1u << static_cast<uint32_t>(unit - first));
            break;
        }
    }
    // Blocks are freed only from the end, because the arrays are used without gaps below
    // m_matrixBlockCount. With masks 1, 0 and 1, releasing the last block's unit frees that block
    // and then the empty one before it, leaving one.
    while (m_matrixBlockCount > 0 && m_matrixMasks[m_matrixBlockCount - 1] == 0) {
        --m_matrixBlockCount;
        m_matrixHeap->Free(m_matrixBlocks[m_matrixBlockCount]);
        m_matrixBlocks[m_matrixBlockCount] = nullptr;
    }
}
