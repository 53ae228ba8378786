#pragma once

#include "layout/LayoutItem.h"
#include "layout/LayoutList.h"

#include <cstdint>

class CHeap;
class CLayout;
class CLayoutDialog;
class CDrawContext2D;
class CTextureResource;

// The registry of layout sets and open layouts, all addressed by name: sets
// are shared by use counts and freed when nothing uses them; layouts are
// dialogs opened from templates of the current set under instance names,
// updated every frame and drawn in three layers. Owns the pool of item
// matrices. Derived managers take files and textures from the resource
// cache through the hooks.
class CLayoutManager
{
public:
    static constexpr uint32_t kNameCapacity = 64;  // 63 characters
    static constexpr uint32_t kMatrixBlockUnits = 32;
    static constexpr uint32_t kMatrixBlockSize = kMatrixBlockUnits * sizeof(LayoutMatrix);
    static constexpr uint32_t kMatrixBlocks = 64;

    struct SetEntry
    {
        char name[kNameCapacity];
        CLayout* set;
        uintptr_t fileHandle;
        int32_t useCount;
        int32_t registrationCount;
    };

    struct OpenEntry
    {
        char instanceName[kNameCapacity];
        int32_t closeMode;
        CLayoutDialog* dialog;
        CLayout* set;   // the set the entry holds a use of, null once dropped
        int32_t layer;  // 0..2 drawn; others updated only
    };

    explicit CLayoutManager(CHeap* heap);
    virtual ~CLayoutManager();
    CLayoutManager(const CLayoutManager&) = delete;
    CLayoutManager& operator=(const CLayoutManager&) = delete;

    virtual void UpdateLayouts(float dt);
    // Deletes the open entries without a dialog, keeping the others' order.
    virtual void PurgeClosedLayouts();
    virtual const char* GetMessageText(int32_t /*messageFile*/, int32_t /*messageId*/) { return ""; }
    virtual void ReleaseTextures(CTextureResource** textures, uint32_t count, void* binder);
    virtual void ReleaseTexture(CTextureResource* /*texture*/) {}
    // Drops the use the dialog's open entry holds; every dialog's destructor
    // calls it.
    virtual void OnDialogDestroyed(CLayoutDialog* dialog);
    virtual void ReleaseSetTexture(CTextureResource* /*texture*/, LayoutTextureRelease /*release*/) {}
    virtual bool BindSetTextures(CLayout* /*set*/, const char* /*binderPath*/) { return false; }
    // Reads the file through the file manager into the manager's heap.
    virtual bool LoadLayoutFile(SetEntry* entry, const char* path);
    virtual bool FreeLayoutFile(uint8_t* image, uint32_t size, uintptr_t fileHandle);
    virtual CLayout* NewLayout(CHeap* heap);
    // The colour of a shape's colour index: opaque magenta for every index.
    virtual void GetColorByIndex(uint32_t* out, int32_t index);

    // Keeps the item heap (the system heap when null) and prepares the
    // matrix pool.
    void Init(CHeap* itemHeap);

    // 1 when registered (or a use added to a registered name), 0 when the
    // file could not be loaded or was refused.
    int32_t RegisterSet(const char* name, const char* path, const char* binderPath);
    // 1 when one registration was dropped; 0 when unknown, not registered,
    // or still in use without force.
    int32_t ReleaseSet(const char* name, bool force);
    CLayout* SelectSet(const char* name);
    CLayout* GetCurrentSet() const { return m_current; }
    const char* GetCurrentSetName() const;
    CLayout* FindSet(const char* name) const;
    uint32_t GetSetCount() const { return m_sets.Count(); }
    const SetEntry* GetSetEntry(const char* name) const;
    const SetEntry* GetSetEntryAt(uint32_t i) const { return i < m_sets.Count() ? m_sets[i] : nullptr; }

    void OpenLayout(const char* instanceName, const char* templateName, int32_t layer);
    void CloseLayout(const char* instanceName, int32_t closeMode, bool destroy);
    CLayoutDialog* FindLayout(const char* instanceName) const;
    const char* GetFocusName(const char* instanceName) const;
    bool IsLayoutAnimPlaying(const char* instanceName, int32_t slot) const;
    void BringLayoutToFront(const char* instanceName);
    void SendLayoutToBack(const char* instanceName);
    void ForgetDialog(CLayoutDialog* dialog);
    uint32_t GetOpenCount() const { return m_open.Count(); }
    const OpenEntry* GetOpenEntry(uint32_t i) const { return i < m_open.Count() ? m_open[i] : nullptr; }

    // Forwarded to the set of that name; 0 when none has it (Peek: the
    // set's found flag). Either out may be null.
    int32_t SetSetTexture(const char* setName, int32_t key, CTextureResource* texture, LayoutTextureRelease release);
    int32_t TakeSetTexture(const char* setName, int32_t key, CTextureResource** texture, LayoutTextureRelease* release);
    int32_t PeekSetTexture(const char* setName, int32_t key, CTextureResource** texture, LayoutTextureRelease* release);
    bool BeginSetTextures(CLayout* set, uint32_t count, void* binder);
    void PutSetTexture(CLayout* set, uint32_t index, CTextureResource* texture);
    void EndSetTextures(CLayout* set);

    // Visits the open layouts by layer 0, 1, 2, each in list order; visit
    // receives every dialog drawn. The dialogs draw with layer.
    void DrawLayouts(CDrawContext2D* layer);

    LayoutMatrix* AcquireMatrix();
    void ReleaseMatrix(LayoutMatrix* unit);
    uint32_t GetMatrixBlockCount() const { return m_matrixBlockCount; }

    CHeap* GetHeap() const { return m_heap; }
    CHeap* GetItemHeap() const { return m_itemHeap; }
    int32_t GetCreationValue() const { return m_creationValue; }
    CLayoutDialog* GetUpdatingDialog() const { return m_updating; }

    // For LoadLayoutFile hooks: makes the set with NewLayout and loads the
    // image into it. Null when no set could be made or the image is refused
    // (the image stays the caller's then).
    CLayout* AttachLayout(SetEntry* entry, uint8_t* image, uint32_t size, uintptr_t fileHandle);

private:
    SetEntry* FindSetEntry(const char* name) const;
    SetEntry* FindSetEntry(const CLayout* set) const;
    int32_t FindOpen(const char* instanceName) const;
    void AddUse(CLayout* set);
    int32_t DropUse(CLayout* set);
    void FreeSetEntry(SetEntry* entry);

    CHeap* m_heap;
    CLayoutList<SetEntry*> m_sets;
    CLayoutList<OpenEntry*> m_open;
    CLayout* m_current = nullptr;
    int32_t m_creationValue = 0;
    CHeap* m_itemHeap = nullptr;
    CLayoutDialog* m_updating = nullptr;
    CHeap* m_matrixHeap = nullptr;
    uint32_t m_matrixBlockCount = 0;
    LayoutMatrix* m_matrixBlocks[kMatrixBlocks] = {};
    uint32_t m_matrixMasks[kMatrixBlocks] = {};
    // Per-layer draw lists for up to kScratchEntries open layouts.
    static constexpr uint32_t kScratchEntries = 1023;
    CLayoutDialog* m_scratch[3][kScratchEntries] = {};
};
