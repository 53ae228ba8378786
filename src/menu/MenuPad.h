#pragma once

#include <cstdint>

// The pad as menus read it. The pad focus lives above the menus, so the game
// installs its readers at start-up; without them no button is ever present
// and switching layers does nothing.
namespace menupad {

constexpr uint32_t kUp = 0x1001;
constexpr uint32_t kDown = 0x2002;
constexpr uint32_t kLeft = 0x4004;
constexpr uint32_t kRight = 0x8008;
constexpr uint32_t kDecide = 0x10;
constexpr uint32_t kCancel = 0x20;
constexpr uint32_t kL = 0x100;
constexpr uint32_t kR = 0x200;

// Focus layers menus use: 2 windows and screens, 3 message boxes.
constexpr int32_t kWindowLayer = 2;
constexpr int32_t kMessageLayer = 3;

using RepeatReader = uint32_t (*)();

// The auto-repeating mask of the window layer. Null: back to no buttons.
void SetRepeatReader(RepeatReader reader);
// Null when none is installed.
RepeatReader GetRepeatReader();
uint32_t GetRepeat();
inline bool Has(uint32_t mask, uint32_t button) { return (mask & button) != 0; }

// Per-layer reads and layer switches; any null member reads 0 or does nothing.
struct LayerHooks
{
    uint32_t (*repeat)(int32_t layer) = nullptr;
    uint32_t (*pressed)(int32_t layer) = nullptr;
    void (*enable)(int32_t layer) = nullptr;
    void (*disable)(int32_t layer) = nullptr;
    bool (*isLayerSet)(int32_t layer) = nullptr;
    bool (*isFieldLayerEnabled)() = nullptr;
    // No suspend and no input wait.
    bool (*isInputFree)() = nullptr;
};
void SetLayerHooks(const LayerHooks& hooks);
const LayerHooks& GetLayerHooks();
uint32_t GetRepeat(int32_t layer);
// Buttons newly pressed this frame on the layer.
uint32_t GetPressed(int32_t layer);
void EnableLayer(int32_t layer);
void DisableLayer(int32_t layer);
bool IsLayerSet(int32_t layer);
bool IsFieldLayerEnabled();
bool IsInputFree();

}  // namespace menupad
