#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The handheld's display: the shown frame buffer, the 60 Hz vertical blank
// with 290 horizontal counts per blank, and the picture's way out to the host
// (a window, or PNG files when headless). Time comes from the kernel's system
// clock, so on the virtual clock every wait advances it deterministically.
namespace plat {

constexpr int32_t kDisplayWidth = 480;
constexpr int32_t kDisplayHeight = 272;
constexpr uint32_t kHcountPerVblank = 290;
constexpr uint32_t kVblankPerSecond = 60;

enum DisplaySync : int32_t { kDisplaySetImmediate = 0, kDisplaySetNextFrame = 1 };

// Shows the buffer at host address top (video memory; null blanks the display)
// with stride and pixel format, now or at the next vertical blank. Returns 0,
// or −1 for a buffer outside video memory or a bad format (nothing changes).
int32_t DisplaySetFrameBuf(const void* top, int32_t stride, int32_t format, int32_t sync);
// The buffer on display (after a pending change has taken effect); 0 on success.
int32_t DisplayGetFrameBuf(const void** top, int32_t* stride, int32_t* format, int32_t sync);

// Vertical blanks since the display started.
uint32_t DisplayGetVcount();
// Horizontal counts since the display started (290 per vertical blank).
uint32_t DisplayGetAccumulatedHcount();
// Sleeps until the start of the next vertical blank (through the kernel's
// delay, so the virtual clock moves on) and then shows the picture. 0.
int32_t DisplayWaitVblankStart();

// Before the first frame: headless never opens a window.
void DisplaySetHeadless(bool headless);
bool DisplayIsHeadless();

// Writes the picture on display (480 × 272, RGB) to a PNG file. False when
// nothing is on display or the file cannot be written.
bool DisplayWriteScreenshot(const char* path);
// The picture on display as 8-8-8-8 pixels (R low), 480 × 272; false when
// nothing is on display.
bool DisplayReadPicture(uint32_t* pixels);
// A system utility's own screen, drawn over every picture read from the
// display (window, screenshot, DisplayReadPicture) while it is set; null
// removes it. The pixels are 480 × 272 in DisplayReadPicture's form.
using DisplayOverlay = void (*)(uint32_t* pixels);
void DisplaySetOverlay(DisplayOverlay overlay);

// Host script verb of the display:
//   screenshot <file.png>    writes the picture on display now
// Returns true when the verb is this one; a missing file name or a failed
// write changes nothing and writes a line to stderr.
bool DisplayHandleScriptEvent(std::string_view verb, std::span<const std::string_view> args);

// Back to the power-on state: no buffer, counts from now, window closed.
void DisplayReset();

}  // namespace plat
