#pragma once

#include "graphics/RenderManager.h"

#include <cstdint>

class CMenu2DLayer;
class CMenuModelRegistry;
class CMenuTextureLoader;

// The request flags: one byte each, flags 0..92. A screen opens by setting
// its flag and closes by clearing it. Outside 0..92 a flag reads 0 and a
// write is dropped.
class CUiFlagBoard
{
public:
    static constexpr int32_t kCount = 93;

    uint8_t Get(int32_t flag) const { return flag >= 0 && flag < kCount ? m_flags[flag] : 0; }
    // Keeps the low 8 bits of value.
    void Set(int32_t flag, int32_t value)
    {
        if (flag >= 0 && flag < kCount)
            m_flags[flag] = static_cast<uint8_t>(value & 0xFF);
    }

private:
    uint8_t m_flags[kCount] = {};
};

// The values screens hand each other: int32 values 0..113, zero-filled. Outside
// 0..113 a value reads 0 and a write is dropped.
class CUiValueTable
{
public:
    static constexpr int32_t kCount = 114;

    // 48 := 3, 49 := 3, 15 := 8000, 8 := 1, 92 := -1 (no message-box answer).
    void SetDefaults();
    int32_t Get(int32_t index) const { return index >= 0 && index < kCount ? m_values[index] : 0; }
    void Set(int32_t index, int32_t value)
    {
        if (index >= 0 && index < kCount)
            m_values[index] = value;
    }

private:
    int32_t m_values[kCount] = {};
};

// The one UI system: the flag board and value table every screen talks
// through, the owner of the menu manager, the overlay manager (with the
// notice queue), the 2D layer, the model registry and the texture loader, and
// the per-frame entry that updates and draws them. A drawable of render
// bucket 8.
class CUiSystem : public CRenderItem
{
public:
    static constexpr int32_t kFlagCount = CUiFlagBoard::kCount;
    static constexpr int32_t kValueCount = CUiValueTable::kCount;
    static constexpr int32_t kRenderBucket = 8;

    // Tables with their defaults; the model registry and texture loader on
    // the game-resource heap (each null when it has no room).
    CUiSystem();
    ~CUiSystem() override;

    // Makes the singleton on the game-resource heap (g_uiSystem; null when
    // the heap has no room). Nothing when one exists.
    static void Create();
    static void Destroy();
    // The menu manager (item heap: the game-resource heap), the overlay
    // manager and the 2D layer. Nothing without the singleton.
    static void CreateMenuSystems();
    // The 2D layer, then the overlay manager, then the menu manager.
    static void DestroyMenuSystems();

    // Purges closed layouts and runs the overlay manager; layouts, model
    // views and texture requests advance only while no sound-effect hold
    // reason is set.
    void Update(float dt);
    // Queues the UI system into render bucket 8 with key 0.
    void Submit() override;
    // The menu pass: open layouts, then every overlay screen, between the 2D
    // layer's Begin and End. Nothing without a layer.
    void Draw(const uintptr_t* arguments) override;

    CUiFlagBoard& Flags() { return m_flags; }
    CUiValueTable& Values() { return m_values; }
    uint8_t FlagAt(int32_t flag) const { return m_flags.Get(flag); }
    void SetFlagAt(int32_t flag, int32_t value) { m_flags.Set(flag, value); }
    int32_t ValueAt(int32_t index) const { return m_values.Get(index); }
    void SetValueAt(int32_t index, int32_t value) { m_values.Set(index, value); }

    CMenu2DLayer* GetLayer() const { return m_layer; }
    CMenuModelRegistry* GetModelRegistry() const { return m_modelRegistry; }
    CMenuTextureLoader* GetTextureLoader() const { return m_textureLoader; }
    // Seconds the quest-clear (flag 21) and quest-failed (flag 22) layouts stay.
    float GetClearTime() const { return m_clearTime; }
    float GetFailedTime() const { return m_failedTime; }

private:
    CMenu2DLayer* m_layer = nullptr;
    CUiFlagBoard m_flags;
    CUiValueTable m_values;
    float m_clearTime = 6.5f;
    float m_failedTime = 2.5f;
    CMenuModelRegistry* m_modelRegistry = nullptr;
    CMenuTextureLoader* m_textureLoader = nullptr;
};

extern CUiSystem* g_uiSystem;

// The request flags and values of the singleton. A flag stores the low 8 bits
// of the value. Indices outside the tables, or a missing UI system, read 0
// and write nothing.
void UiFlagSet(int32_t flag, int32_t value);
uint8_t UiFlagGet(int32_t flag);
void UiValueSet(int32_t index, int32_t value);
int32_t UiValueGet(int32_t index);

// Menu facts of the own village (index < 0) or of album card index, 1 for
// true: bit 0 the story is cleared, bit 1 the kitchen's second grade is above
// 0, bit 2 progress flag 974, bit 3 pig-race course 4 is open. 0 without
// game data.
int32_t TestVillageMenuBit0(int32_t index);
int32_t TestVillageMenuBit1(int32_t index);
int32_t TestVillageMenuBit2(int32_t index);
int32_t TestVillageMenuBit3(int32_t index);
// Progress flags 975 and 979 of the own village.
int32_t TestVillageFlag975();
int32_t TestVillageFlag979();
