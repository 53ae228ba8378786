#pragma once

#include "layout/DrbFile.h"
#include "layout/LayoutItem.h"
#include "layout/LayoutList.h"

#include <cstdint>

class CControlFactory;
class CDrawContext2D;
class CHeap;
class CLayoutAnimation;
class CLayoutControl;
class CLayoutDialog;
class CLayoutManager;
class CLayoutSchedule;
class CLayoutShape;
class CTextureResource;

// Makes dialog objects by template name; derived sets supply one through
// their dialog factory hook.
class CDialogFactory
{
public:
    virtual ~CDialogFactory() = default;
    // Null when no object can be made.
    virtual CLayoutDialog* Create(const char* templateName, int32_t templateIndex) = 0;
};

// One loaded layout file: its checked image and index, one animation per
// "ANIM" record and one schedule per "SCDL" record, the texture table filled
// from the set's texture binder, and the set textures screens add by key.
class CLayout
{
public:
    CLayout(CHeap* heap, CLayoutManager* owner);
    virtual ~CLayout();
    CLayout(const CLayout&) = delete;
    CLayout& operator=(const CLayout&) = delete;

    // Slots 1 and 2: factories a derived set makes its dialogs and controls
    // with; null uses the plain ones.
    virtual CDialogFactory* DialogFactoryHook() { return nullptr; }
    virtual CControlFactory* ControlFactoryHook() { return nullptr; }

    // Resets the set, checks and indexes the image and builds the animations
    // and schedules. False, with the set left empty, when the image is
    // refused. The image is not owned and must outlive the set.
    bool Load(uint8_t* image, uint32_t size);
    // Clears the index, destroys the animations and schedules and releases
    // the textures through the owner. Never reads the image.
    void Reset();

    // The first "DLG" record of that name, or null.
    const uint8_t* FindTemplate(const char* name) const;
    int32_t FindTemplateIndex(const char* name) const;
    // A built dialog, or null (no template, no object, or Build refused; the
    // object is then destroyed).
    CLayoutDialog* CreateDialog(const char* instanceName, const char* templateName, CLayoutManager* manager);
    // A menu dialog when no factory hook supplies one.
    CLayoutDialog* NewDialogObject(const char* templateName, int32_t templateIndex);
    void DestroyDialog(CLayoutDialog* dialog);
    CLayoutControl* CreateControl(const uint8_t* itemRecord);
    CLayoutShape* CreateShape(const uint8_t* shapeRecord, CLayoutItem* item, CLayoutManager* manager);

    // A string at a raw "STR" offset; null outside the pool.
    const char* StringAt(uint32_t offset) const { return m_file.StringAt(offset); }
    CLayoutAnimation* GetAnimation(int32_t i) const;
    CLayoutSchedule* GetSchedule(int32_t i) const;
    int32_t GetAnimationCount() const { return static_cast<int32_t>(m_animations.Count()); }
    int32_t GetScheduleCount() const { return static_cast<int32_t>(m_schedules.Count()); }

    CHeap* GetHeap() const { return m_heap; }
    CLayoutManager* GetOwner() const { return m_owner; }
    uint8_t* GetImage() const { return m_image; }
    uint32_t GetImageSize() const { return m_imageSize; }
    const CDrbFile& GetFile() const { return m_file; }
    void SetBinderPath(const char* path);
    const char* GetBinderPath() const { return m_binderPath; }

    // The texture table: one entry per "TEXI" record. AllocTextureTable
    // (0 allocates nothing) is false when the heap has no room; SetTexture
    // ignores an index outside the table.
    bool AllocTextureTable(uint32_t count);
    void SetTexture(uint32_t i, CTextureResource* texture);
    void SetBinder(void* binder) { m_binder = binder; }
    void* GetBinder() const { return m_binder; }
    uint32_t GetTextureCount() const { return m_textureCount; }
    // Below the texture count the table's entry, else the set texture of
    // that key; null when none.
    CTextureResource* GetTexture(int32_t index) const;
    // Makes the texture of an index current on the layer, through the item's
    // texture hooks (a table entry, else the set texture of that key).
    void BindTexture(CDrawContext2D* layer, int32_t index, CLayoutItem* item) const;

    // Set textures by key. Replacing one hands the old texture to the owner's
    // release hook; false when a new entry cannot be stored.
    bool SetSetTexture(int32_t key, CTextureResource* texture, LayoutTextureRelease release);
    // Gives the entry away (both null when none); the set no longer releases it.
    void TakeSetTexture(int32_t key, CTextureResource** texture, LayoutTextureRelease* release);
    bool PeekSetTexture(int32_t key, CTextureResource** texture, LayoutTextureRelease* release) const;

private:
    struct SetTextureEntry
    {
        int32_t key;
        CTextureResource* texture;
        LayoutTextureRelease release;
    };
    int32_t FindSetTexture(int32_t key) const;

    CHeap* m_heap;
    uint8_t* m_image = nullptr;
    uint32_t m_imageSize = 0;
    CLayoutManager* m_owner;
    CTextureResource** m_textures = nullptr;
    void* m_binder = nullptr;
    char m_binderPath[256] = {};
    uint32_t m_textureCount = 0;
    CDrbFile m_file;
    CLayoutList<SetTextureEntry> m_setTextures;
    CLayoutList<CLayoutAnimation*> m_animations;
    CLayoutList<CLayoutSchedule*> m_schedules;
};
