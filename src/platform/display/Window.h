#pragma once

#include <cstdint>

// The host window behind the display (Window.Sdl.cpp, or Window.None.cpp when
// the build has no window library). Used by Display.cpp only.
namespace plat::window {

// False when no window can be had (the display then stays headless).
bool Open();
void Close();
// Shows a 480 × 272 picture of 8-8-8-8 pixels (R low), scaled to the window.
void Present(const uint32_t* pixels);
// Handles the window's events: keys and game controllers feed the pad; the
// screenshot key writes a PNG. Returns false once the window was closed.
bool Poll();

}  // namespace plat::window
