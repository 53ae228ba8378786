#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The handheld's controller as the host presents it. The game samples it once
// a frame with PadPeekLatest; a backend (the host script now, the window's
// keyboard and game controllers later) feeds it through the Inject calls.
namespace plat {

// Button bits of a pad sample. This layer's own layout: game code maps it to
// the game's button mask and never stores it.
constexpr uint32_t kPadButtonUp = 1u << 0;
constexpr uint32_t kPadButtonRight = 1u << 1;
constexpr uint32_t kPadButtonDown = 1u << 2;
constexpr uint32_t kPadButtonLeft = 1u << 3;
constexpr uint32_t kPadButtonTriangle = 1u << 4;
constexpr uint32_t kPadButtonCircle = 1u << 5;
constexpr uint32_t kPadButtonCross = 1u << 6;
constexpr uint32_t kPadButtonSquare = 1u << 7;
constexpr uint32_t kPadButtonL = 1u << 8;
constexpr uint32_t kPadButtonR = 1u << 9;
constexpr uint32_t kPadButtonStart = 1u << 10;
constexpr uint32_t kPadButtonSelect = 1u << 11;
// HOME and the HOLD switch sit where the game expects them.
constexpr uint32_t kPadButtonHome = 1u << 16;
constexpr uint32_t kPadButtonHold = 1u << 17;

constexpr uint8_t kPadStickCentre = 128;

// One sample: buttons down, stick x and y from 0 to 255 (128 at rest;
// x grows to the right, y grows downwards).
struct PadSample
{
    uint32_t buttons = 0;
    uint8_t stickX = kPadStickCentre;
    uint8_t stickY = kPadStickCentre;
};

enum class PadSamplingMode : int32_t {
    Digital = 0,  // the stick reads as centred
    Analog = 1,
};

void PadSetSamplingMode(PadSamplingMode mode);
PadSamplingMode PadGetSamplingMode();

// Idle thresholds of the power idle timer: a stick movement beyond `reset`
// restarts the timer, beyond `back` cancels a dimmed screen; −1 means the
// stick never does. Recorded only: the host has no idle timer.
void PadSetIdleCancelThreshold(int32_t reset, int32_t back);
void PadGetIdleCancelThreshold(int32_t* reset, int32_t* back);

// Reads the latest sample without waiting. Returns false and leaves `out`
// untouched when the controller has no sample to give this time.
bool PadPeekLatest(PadSample* out);

// Backend side. Press and release add and remove button bits; the stick keeps
// its position until moved again; NoSample makes the next `reads` calls of
// PadPeekLatest report no sample.
void PadInjectPress(uint32_t buttons);
void PadInjectRelease(uint32_t buttons);
void PadInjectStick(uint8_t x, uint8_t y);
void PadInjectNoSample(uint32_t reads);

// Back to the power-on state: nothing down, stick centred, analog mode off,
// thresholds −1, no missing samples pending. For tests and the host's start.
void PadReset();

// Host script verbs of the pad:
//   press <button>...     release <button>...
//   stick <x> <y>         nosample [reads]
// Buttons are names (up down left right circle cross triangle square l r
// select start home hold) or hex masks of this layer's bits ("0x20").
// Returns true when the verb is one of these. A known verb with bad arguments
// changes nothing and writes a line to stderr.
bool PadHandleScriptEvent(std::string_view verb, std::span<const std::string_view> args);

// Parses one button name or hex mask; false when it is neither.
bool PadParseButton(std::string_view word, uint32_t* mask);

}  // namespace plat
