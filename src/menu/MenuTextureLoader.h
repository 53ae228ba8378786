#pragma once

#include "app/handle/HandleTable.h"

#include <cstdint>

class CLayoutControl;
class CTextureResource;

// One asynchronous texture load of a menu; holds one reference to the
// texture while it lives.
class CMenuTextureRequest final : public CHandleItem
{
public:
    CMenuTextureRequest() = default;
    ~CMenuTextureRequest() override;
    CMenuTextureRequest(const CMenuTextureRequest&) = delete;
    CMenuTextureRequest& operator=(const CMenuTextureRequest&) = delete;

    // False when the texture manager gave no texture.
    bool Start(const char* path, int32_t loadParameter, int32_t loadFlag);
    void Poll();
    bool IsLoaded() const { return m_loaded != 0; }
    CTextureResource* GetTexture() const { return m_texture; }

private:
    CTextureResource* m_texture = nullptr;
    uint8_t m_loaded = 0;
};

// The menus' texture loads (up to 32), addressed by handle; the UI system
// owns it and polls it every frame.
class CMenuTextureLoader
{
public:
    static constexpr uint32_t kCapacity = 32;
    static constexpr uint8_t kHandleKind = 12;

    // The table in the game-resource heap.
    CMenuTextureLoader();
    ~CMenuTextureLoader();
    CMenuTextureLoader(const CMenuTextureLoader&) = delete;
    CMenuTextureLoader& operator=(const CMenuTextureLoader&) = delete;

    // The handle, or -1 when no texture could be had or the table is full.
    // Callers pass -1 as the load parameter.
    int32_t Request(const char* path, int32_t loadParameter, int32_t loadFlag);
    // 1 when a request was found and deleted.
    int32_t Remove(int32_t handle);
    void Update(float dt = 0.0f);
    CMenuTextureRequest* Lookup(int32_t handle) const;

private:
    CHandleTable m_table;
};

// The UI system's loader (null before the menu systems exist).
CMenuTextureLoader* GetMenuTextureLoader();

// Fills up to three thumbnail slots of a layout set from a queue of texture
// names, one load at a time, and shows each slot's element once its picture
// is in place.
class CThumbnailLoader
{
public:
    static constexpr int32_t kSlotCount = 3;
    static constexpr int32_t kQueueCapacity = 16;
    static constexpr uint32_t kNameBytes = 32;

    CThumbnailLoader();
    ~CThumbnailLoader();
    CThumbnailLoader(const CThumbnailLoader&) = delete;
    CThumbnailLoader& operator=(const CThumbnailLoader&) = delete;

    // The folder the names are under (kept, not copied), e.g.
    // "game:/menu/TexBnd/character/".
    void SetPrefix(const char* prefix) { m_prefix = prefix; }
    // Cut to 31 characters.
    void SetSetName(const char* name);
    // The slot takes the texture index of the element's shape; the element
    // is hidden.
    void BindSlot(int32_t slot, CLayoutControl* element);
    // Ignored for a slot outside 0..2 or a full queue; the name is cut to 31
    // characters.
    void Queue(int32_t slot, const char* name);
    void Update();
    // Releases the slots, forgets the load in flight, empties the queue.
    void ReleaseAll();

    int32_t GetSlotRequest(int32_t slot) const { return InRange(slot) ? m_slots[slot].request : -1; }
    bool IsApplied(int32_t slot) const { return InRange(slot) && m_slots[slot].applied != 0; }
    int32_t GetCurrentRequest() const { return m_current; }
    int32_t GetQueueCount() const { return m_count; }

private:
    struct Slot
    {
        int32_t textureIndex = -1;
        int32_t request = -1;
        CLayoutControl* element = nullptr;
        uint8_t applied = 0;
    };
    struct Entry
    {
        int32_t slot = -1;
        char name[kNameBytes] = {};
    };
    static bool InRange(int32_t slot) { return slot >= 0 && slot < kSlotCount; }
    void ReleaseSlot(int32_t slot);

    const char* m_prefix = "";
    Slot m_slots[kSlotCount];
    int32_t m_current = -1;
    Entry m_queue[kQueueCapacity];
    int32_t m_head = 0;
    int32_t m_tail = 0;
    int32_t m_count = 0;
    char m_setName[kNameBytes] = "Village";
};
