#pragma once

#include "layout/LayoutMenuDialog.h"

#include <cstdint>

class CLayoutFileResource;
class CMenuWidgetRegistryHolder;
class CTextureListResource;

// The one layout manager of the menus. Hosts preload layout files and
// texture binders into numbered slots; layout sets then take their images
// and textures from those cached resources by file name instead of reading
// files, and text shapes read the message bank.
class CMenuManager : public CDefaultLayoutManager
{
public:
    static constexpr int32_t kSlotCount = 8;

    explicit CMenuManager(CHeap* heap);
    // Deletes the widget registry and releases every slot still taken.
    ~CMenuManager() override;

    // The singleton on the game-resource heap (g_menuManager; null when it
    // has no room). Nothing when one exists.
    static void Create();
    static void Destroy();

    // 1 when the layout file at path is now held by the slot (keyed by its
    // file name; a cached one gains a reference). 0, slot unchanged, for an
    // index outside 0..7, a taken slot, or a file that cannot be read.
    int32_t LoadDrbSlot(int32_t index, const char* path);
    int32_t UnloadDrbSlot(int32_t index);
    // As LoadDrbSlot for a texture binder keyed by its file name without
    // extension; deviceMemory places its textures in device memory. The read
    // option is the platform's and has no meaning on this host.
    int32_t LoadTextureSlot(int32_t index, const char* path, int32_t readOption, int32_t deviceMemory);
    int32_t UnloadTextureSlot(int32_t index);
    CLayoutFileResource* GetDrbSlot(int32_t index) const;
    CTextureListResource* GetTextureSlot(int32_t index) const;
    // Nothing: the common binder holds nothing the menus read yet.
    int32_t LoadCommonBinder(const char* /*path*/, int32_t /*option*/) { return 0; }
    int32_t UnloadCommonBinder() { return 0; }

    // Null when the bank or the message is absent.
    const char* GetMessageText(int32_t messageFile, int32_t messageId) override;
    // Releases the binder; its textures belong to it.
    void ReleaseTextures(CTextureResource** textures, uint32_t count, void* binder) override;
    // The preloaded texture of every texture record; true when at least one
    // was found. False without a preloaded binder of that name.
    bool BindSetTextures(CLayout* set, const char* binderPath) override;
    // The preloaded layout file of that file name; false when none is loaded.
    bool LoadLayoutFile(SetEntry* entry, const char* path) override;
    // True after releasing the file's resource; false without image or handle.
    bool FreeLayoutFile(uint8_t* image, uint32_t size, uintptr_t fileHandle) override;
    CLayout* NewLayout(CHeap* heap) override;

    // The texture at path put into the named set's set textures under key
    // (no release hook); 0 when no texture came back or no set has the name.
    virtual int32_t SetSetTextureFromFile(int32_t readOption, const char* path, const char* setName, int32_t key);
    // Drops the file data cached under path once, then takes the set texture
    // out of the set.
    virtual void TakeSetTextureFromFile(const char* path, const char* setName, int32_t key);

    CMenuWidgetRegistryHolder* GetWidgetRegistry() const { return m_widgets; }

private:
    CLayoutFileResource* m_drbSlots[kSlotCount] = {};
    CTextureListResource* m_textureSlots[kSlotCount] = {};
    CMenuWidgetRegistryHolder* m_widgets = nullptr;
};

extern CMenuManager* g_menuManager;
