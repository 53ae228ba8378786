#pragma once

#include <cstdint>

// Stands in for the UI system until the menu framework is built: it keeps the
// request-flag board and the value table with their defaults; the menu
// manager, overlay manager, 2D layer and the screens come with the framework.
class CUiSystem
{
public:
    static constexpr int32_t kFlagCount = 93;
    static constexpr int32_t kValueCount = 114;

    CUiSystem();
    virtual ~CUiSystem() = default;

    // Makes the singleton on the game-resource heap (g_uiSystem; null when
    // the heap has no room). Nothing when one exists.
    static void Create();
    static void Destroy();
    static void CreateMenuSystems();
    static void DestroyMenuSystems();

    // Per-frame update of the menus and overlays.
    void Update(float dt);
    // Queues the UI system's draw into the UI render bucket.
    void Submit();
    // Drawn by the render manager.
    virtual void Draw() {}

    uint8_t FlagAt(int32_t flag) const;
    void SetFlagAt(int32_t flag, int32_t value);
    int32_t ValueAt(int32_t index) const;
    void SetValueAt(int32_t index, int32_t value);

private:
    uint8_t m_flags[kFlagCount] = {};
    int32_t m_values[kValueCount] = {};
};

extern CUiSystem* g_uiSystem;

// The request flags and values of the singleton. A flag stores the low 8 bits
// of the value. Indices outside the tables, or a missing UI system, read 0
// and write nothing.
void UiFlagSet(int32_t flag, int32_t value);
uint8_t UiFlagGet(int32_t flag);
void UiValueSet(int32_t index, int32_t value);
int32_t UiValueGet(int32_t index);
