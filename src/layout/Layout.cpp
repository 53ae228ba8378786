/*
 * Turns one relocated layout image into live objects and holds the textures they draw with. Load
 * indexes the image through m_file and builds the animations and then the schedules; dialogs,
 * controls and shapes are made later, on request, from records of the same image. Textures come
 * from two places that share one index space: a table addressed by position, and a list searched
 * by key for an index outside the table. Reset undoes all of this, and both Load and the
 * destructor start with it.
 */
#include "layout/Layout.h"

#include "foundation/memory/HeapAlloc.h"
#include "layout/LayoutAnimation.h"
#include "graphics/DrawContext2D.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutMenuDialog.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutManager.h"
#include "layout/LayoutSchedule.h"
#include "layout/LayoutShape.h"

#include <cstring>

CLayout::CLayout(CHeap* heap, CLayoutManager* owner)
    : m_heap(heap), m_owner(owner), m_setTextures(heap), m_animations(heap), m_schedules(heap)
{
}

CLayout::~CLayout()
{
    // Reset walks the lists to destroy what their entries point to, so it has to run before the
    // lists themselves are released.
    Reset();
    m_setTextures.Release();
    m_animations.Release();
    m_schedules.Release();
}

bool CLayout::Load(uint8_t* image, uint32_t size)
{
    Reset();
    // Relocation works on the caller's buffer, and a refused image returns before anything is
    // built from it.
    if (!RelocateDrb(m_file, image, size))
        return false;
    m_image = image;
    m_imageSize = size;
    const uint32_t animations = m_file.Count(DrbChunk::Anim);
    const uint32_t schedules = m_file.Count(DrbChunk::Scdl);
    m_animations.Reserve(animations);
    for (uint32_t i = 0; i < animations; ++i) {
        CLayoutAnimation* animation = NewInHeap<CLayoutAnimation>(m_heap, m_heap);
        if (animation != nullptr)
            animation->Init(m_file, m_file.AnimationRecord(i));
        // A null from a failed allocation is appended as well, so list index i keeps matching
        // record i. GetAnimation can therefore return null for an index in range.
        m_animations.Append(animation);
    }
    m_schedules.Reserve(schedules);
    for (uint32_t i = 0; i < schedules; ++i)
        m_schedules.Append(NewInHeap<CLayoutSchedule>(m_heap, m_heap));
    // Init receives the whole set, so it runs only after the animations exist and the schedule
    // list has its full length. Joining this loop with the one above would show early schedules a
    // shorter list.
    for (uint32_t i = 0; i < m_schedules.Count(); ++i)
        if (m_schedules[i] != nullptr)
            m_schedules[i]->Init(m_file.ScheduleRecord(i), *this);
    return true;
}

void CLayout::Reset()
{
    m_file.Clear();
    for (CLayoutAnimation* animation : m_animations)
        DeleteInHeap(animation);
    for (CLayoutSchedule* schedule : m_schedules)
        DeleteInHeap(schedule);
    // The owner gets the table and its count before the array is freed and the count cleared,
    // because it needs both to find the textures. A binder without a table is still handed over.
    if (m_textures != nullptr || m_binder != nullptr) {
        if (m_owner != nullptr)
            m_owner->ReleaseTextures(m_textures, m_textureCount, m_binder);
        if (m_textures != nullptr)
            m_heap->Free(m_textures);
        m_textures = nullptr;
        m_binder = nullptr;
    }
    // Set textures go back one at a time, each with the release function stored beside it.
    for (const SetTextureEntry& entry : m_setTextures)
        if (entry.texture != nullptr && m_owner != nullptr)
            m_owner->ReleaseSetTexture(entry.texture, entry.release);
    m_setTextures.Clear();
    m_textureCount = 0;
    m_animations.Clear();
    m_schedules.Clear();
}

const uint8_t* CLayout::FindTemplate(const char* name) const
{
    const int32_t index = FindTemplateIndex(name);
    return index >= 0 ? m_file.DialogRecord(static_cast<uint32_t>(index)) : nullptr;
}

int32_t CLayout::FindTemplateIndex(const char* name) const
{
    // The search is linear and case-sensitive, and the first of several equal names wins. The null
    // test is needed because strcmp may not be given a null pointer.
    if (name == nullptr)
        return -1;
    for (uint32_t i = 0; i < m_file.Count(DrbChunk::Dlg); ++i)
        if (std::strcmp(m_file.Name(m_file.DialogRecord(i), drb::kDlgName), name) == 0)
            return static_cast<int32_t>(i);
    return -1;
}

CLayoutDialog* CLayout::CreateDialog(const char* instanceName, const char* templateName, CLayoutManager* manager)
{
    const int32_t index = FindTemplateIndex(templateName);
    if (index < 0)
        return nullptr;
    // The object is made first and filled by Build afterwards; a dialog that Build refuses is
    // destroyed here, so the caller never receives a half-built one.
    CLayoutDialog* dialog = NewDialogObject(templateName, index);
    if (dialog == nullptr)
        return nullptr;
    if (!dialog->Build(instanceName, m_file.DialogRecord(static_cast<uint32_t>(index)), this, manager)) {
        DestroyDialog(dialog);
        return nullptr;
    }
    return dialog;
}

CLayoutDialog* CLayout::NewDialogObject(const char* templateName, int32_t templateIndex)
{
    // A factory from the hook is given the index and its result is returned as it is. Only the
    // plain path below calls SetTemplateIndex itself.
    if (CDialogFactory* factory = DialogFactoryHook())
        return factory->Create(templateName, templateIndex);
    CMenuDialogFactory factory(m_heap);
    CLayoutDialog* dialog = factory.Create(templateName, templateIndex);
    if (dialog != nullptr)
        dialog->SetTemplateIndex(templateIndex);
    return dialog;
}

void CLayout::DestroyDialog(CLayoutDialog* dialog) { DeleteInHeap(dialog); }

CLayoutControl* CLayout::CreateControl(const uint8_t* itemRecord)
{
    if (CControlFactory* factory = ControlFactoryHook())
        return factory->Create(itemRecord, this);
    // The plain factory is a local that ends with this call; what it needs from the set is the
    // heap.
    CControlFactory factory(m_heap);
    return factory.Create(itemRecord, this);
}

CLayoutShape* CLayout::CreateShape(const uint8_t* shapeRecord, CLayoutItem* item, CLayoutManager* manager)
{
    return CreateLayoutShape(this, shapeRecord, item, manager);
}

void CLayout::BindTexture(CDrawContext2D* layer, int32_t index, CLayoutItem* item) const
{
    // With 4 table entries, index 2 reads the table, while 7 or -1 is looked up as a set texture
    // key. An empty table entry binds null and does not fall through to the keys.
    if (index >= 0 && static_cast<uint32_t>(index) < m_textureCount) {
        CTextureResource* texture = m_textures != nullptr ? m_textures[index] : nullptr;
        if (item != nullptr)
            item->TextureHook(texture);
        layer->SetTexture(texture);
        return;
    }
    CTextureResource* texture = nullptr;
    LayoutTextureRelease release = nullptr;
    // The result can be ignored because a missing key leaves both variables at the null they were
    // given above. The hook and the layer are then called with null.
    PeekSetTexture(index, &texture, &release);
    if (item != nullptr)
        item->SetTextureHook(texture, release);
    layer->SetSetTexture(texture, release);
}

CLayoutAnimation* CLayout::GetAnimation(int32_t i) const
{
    return i >= 0 && static_cast<uint32_t>(i) < m_animations.Count() ? m_animations[static_cast<uint32_t>(i)] : nullptr;
}

CLayoutSchedule* CLayout::GetSchedule(int32_t i) const
{
    return i >= 0 && static_cast<uint32_t>(i) < m_schedules.Count() ? m_schedules[static_cast<uint32_t>(i)] : nullptr;
}

void CLayout::SetBinderPath(const char* path)
{
    std::strncpy(m_binderPath, path != nullptr ? path : "", sizeof(m_binderPath) - 1);
    // strncpy writes no terminator when the path fills the 255 characters it may copy, so the last
    // byte is set here. Longer paths are cut.
    m_binderPath[sizeof(m_binderPath) - 1] = 0;
}

bool CLayout::AllocTextureTable(uint32_t count)
{
    // This frees only the pointer array, not the textures in it; Reset is what passes those to the
    // owner.
    if (m_textures != nullptr) {
        m_heap->Free(m_textures);
        m_textures = nullptr;
    }
    m_textureCount = 0;
    if (count == 0)
        return true;
    // The size is computed in 64 bits because the heap takes a 32-bit one. With 8-byte pointers,
    // 0x20000000 entries would need 0x100000000 bytes and wrap to 0.
    if (uint64_t{count} * sizeof(CTextureResource*) > UINT32_MAX)
        return false;
    m_textures =
        static_cast<CTextureResource**>(m_heap->Alloc(count * static_cast<uint32_t>(sizeof(CTextureResource*))));
    if (m_textures == nullptr)
        return false;
    for (uint32_t i = 0; i < count; ++i)
        m_textures[i] = nullptr;
    // Set last, so that after a failure the table counts as empty and lookups go to the keys.
    m_textureCount = count;
    return true;
}

void CLayout::SetTexture(uint32_t i, CTextureResource* texture)
{
    if (m_textures != nullptr && i < m_textureCount)
        m_textures[i] = texture;
}

CTextureResource* CLayout::GetTexture(int32_t index) const
{
    if (index >= 0 && static_cast<uint32_t>(index) < m_textureCount)
        return m_textures != nullptr ? m_textures[index] : nullptr;
    const int32_t at = FindSetTexture(index);
    return at >= 0 ? m_setTextures[static_cast<uint32_t>(at)].texture : nullptr;
}

int32_t CLayout::FindSetTexture(int32_t key) const
{
    for (uint32_t i = 0; i < m_setTextures.Count(); ++i)
        if (m_setTextures[i].key == key)
            return static_cast<int32_t>(i);
    return -1;
}

bool CLayout::SetSetTexture(int32_t key, CTextureResource* texture, LayoutTextureRelease release)
{
    // Replacing in place keeps keys unique, which lets FindSetTexture stop at its first match. A
    // key from 0 up to the texture count can be stored, but GetTexture and BindTexture use the
    // table for it.
    const int32_t at = FindSetTexture(key);
    if (at < 0)
        return m_setTextures.Append({key, texture, release});
    SetTextureEntry& entry = m_setTextures[static_cast<uint32_t>(at)];
    if (entry.texture != nullptr && m_owner != nullptr)
        m_owner->ReleaseSetTexture(entry.texture, entry.release);
    entry.texture = texture;
    entry.release = release;
    return true;
}

void CLayout::TakeSetTexture(int32_t key, CTextureResource** texture, LayoutTextureRelease* release)
{
    *texture = nullptr;
    *release = nullptr;
    const int32_t at = FindSetTexture(key);
    if (at < 0)
        return;
    *texture = m_setTextures[static_cast<uint32_t>(at)].texture;
    *release = m_setTextures[static_cast<uint32_t>(at)].release;
    // Removal comes after the copies and calls no release function, so releasing the texture is
    // now up to the caller.
    m_setTextures.RemoveAt(static_cast<uint32_t>(at));
}

bool CLayout::PeekSetTexture(int32_t key, CTextureResource** texture, LayoutTextureRelease* release) const
{
    // The outputs are left untouched when the key is missing, so callers set them beforehand or
    // test the result.
    const int32_t at = FindSetTexture(key);
    if (at < 0)
        return false;
    *texture = m_setTextures[static_cast<uint32_t>(at)].texture;
    *release = m_setTextures[static_cast<uint32_t>(at)].release;
    return true;
}
