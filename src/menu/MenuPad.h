#pragma once

#include <cstdint>

// The pad as menus read it: the auto-repeating button mask of the window
// focus layer. The pad focus lives above the menus, so the game installs the
// reader at start-up; without one no button is ever present.
namespace menupad {

constexpr uint32_t kUp = 0x1001;
constexpr uint32_t kDown = 0x2002;
constexpr uint32_t kLeft = 0x4004;
constexpr uint32_t kRight = 0x8008;
constexpr uint32_t kL = 0x100;
constexpr uint32_t kR = 0x200;

using RepeatReader = uint32_t (*)();

// Null: back to no buttons.
void SetRepeatReader(RepeatReader reader);
uint32_t GetRepeat();
inline bool Has(uint32_t mask, uint32_t button) { return (mask & button) != 0; }

}  // namespace menupad
