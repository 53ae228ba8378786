#pragma once

#include <cstdint>

#include "platform/pad/Pad.h"

// Game button mask: bits 0-11 are buttons, 12-15 the stick's directions.
constexpr uint32_t kPadUp = 1u << 0;
constexpr uint32_t kPadDown = 1u << 1;
constexpr uint32_t kPadLeft = 1u << 2;
constexpr uint32_t kPadRight = 1u << 3;
constexpr uint32_t kPadCircle = 1u << 4;  // decide
constexpr uint32_t kPadCross = 1u << 5;   // cancel
constexpr uint32_t kPadTriangle = 1u << 6;
constexpr uint32_t kPadSquare = 1u << 7;
constexpr uint32_t kPadL = 1u << 8;
constexpr uint32_t kPadR = 1u << 9;
constexpr uint32_t kPadSelect = 1u << 10;
constexpr uint32_t kPadStart = 1u << 11;
constexpr uint32_t kPadStickUp = 1u << 12;
constexpr uint32_t kPadStickDown = 1u << 13;
constexpr uint32_t kPadStickLeft = 1u << 14;
constexpr uint32_t kPadStickRight = 1u << 15;

constexpr int kPadButtonBits = 16;

// How samples become presses, repeats and stick bits.
struct PadParameters
{
    uint32_t repeatDelay = 15;     // frames held before the first repeat
    uint32_t repeatInterval = 10;  // frames between later repeats
    int32_t directionThreshold = 100;
    int32_t deadZoneRadius = 30;
};

// The part of a button state that is kept as "previous" across an update.
struct PadButtonFields
{
    uint32_t held = 0;
    uint32_t pressed = 0;                        // went down this frame
    uint32_t released = 0;                       // went up this frame
    uint32_t repeat = 0;                         // fires an auto-repeat this frame
    uint32_t holdCounters[kPadButtonBits] = {};  // frames each bit has been held
    int8_t analogX = 0;                          // relative to the centre, right positive; 0 in the dead zone
    int8_t analogY = 0;                          // down positive
};

// Per-frame view of the pad built from successive samples.
struct PadButtonState : PadButtonFields
{
    PadButtonFields previous;  // the fields as they were before the last update
    uint8_t holdSwitch = 0;    // the last sample showed the HOLD switch on
    uint8_t home = 0;          // the last sample showed HOME down

    // Advances by one frame. A null sample (none this frame) keeps the previous
    // masks, so a press of the last sampled frame is reported again, and keeps
    // the stick where it was. While HOLD or HOME shows, everything reads clear.
    void Update(const plat::PadSample* sample, const PadParameters& parameters);
};

// The game button mask of a platform sample's buttons (stick bits not included).
uint32_t MapPadButtons(uint32_t platformButtons);
