/*
 * Turns one controller sample per frame into held, pressed, released and repeat masks and a
 * centred stick position. Update saves the current fields first and derives the new ones against
 * that copy, so it has to run once per frame for the edges and hold counters to be right.
 */
#include "foundation/util/PadButtonState.h"

namespace {

// Platform button of each game bit 0-11.
constexpr uint32_t kButtonMap[12] = {
    plat::kPadButtonUp,     plat::kPadButtonDown,  plat::kPadButtonLeft,     plat::kPadButtonRight,
    plat::kPadButtonCircle, plat::kPadButtonCross, plat::kPadButtonTriangle, plat::kPadButtonSquare,
    plat::kPadButtonL,      plat::kPadButtonR,     plat::kPadButtonSelect,   plat::kPadButtonStart,
};

}  // namespace

uint32_t MapPadButtons(uint32_t platformButtons)
{
    uint32_t mask = 0;
    for (int bit = 0; bit < 12; ++bit) {
        if ((platformButtons & kButtonMap[bit]) != 0)
            mask |= 1u << bit;
    }
    return mask;
}

void PadButtonState::Update(const plat::PadSample* sample, const PadParameters& parameters)
{
    previous = static_cast<const PadButtonFields&>(*this);

    holdSwitch = sample != nullptr && (sample->buttons & plat::kPadButtonHold) != 0;
    home = sample != nullptr && (sample->buttons & plat::kPadButtonHome) != 0;
    if (holdSwitch || home) {
        // Clears the base part only, leaving previous and the two flags. No release is reported
        // for buttons that were down, and one still down afterwards counts as newly pressed.
        static_cast<PadButtonFields&>(*this) = PadButtonFields{};
        return;
    }

    int32_t dx = previous.analogX;
    int32_t dy = previous.analogY;
    if (sample != nullptr) {
        dx = static_cast<int32_t>(sample->stickX) - plat::kPadStickCentre;
        dy = static_cast<int32_t>(sample->stickY) - plat::kPadStickCentre;
    }
    const int64_t radius = parameters.deadZoneRadius;
    // Compares squares, so no root is needed. With radius 30, (18, 24) gives exactly 900 and is
    // kept, while (18, 23) gives 853 and is centred.
    if (int64_t{dx} * dx + int64_t{dy} * dy < radius * radius) {
        dx = 0;
        dy = 0;
    }
    analogX = static_cast<int8_t>(dx);
    analogY = static_cast<int8_t>(dy);

    if (sample != nullptr) {
        const int32_t threshold = parameters.directionThreshold;
        uint32_t mask = MapPadButtons(sample->buttons);
        if (dx > threshold)
            mask |= kPadStickRight;
        if (dx < -threshold)
            mask |= kPadStickLeft;
        if (dy < -threshold)
            mask |= kPadStickUp;
        if (dy > threshold)
            mask |= kPadStickDown;
        held = mask;
        // Held 0011 before and 0110 now gives pressed 0100 and released 0001.
        pressed = held & ~previous.held;
        released = previous.held & ~held;
    } else {
        held = previous.held;
        pressed = previous.pressed;
        released = previous.released;
    }

    repeat = 0;
    for (int bit = 0; bit < kPadButtonBits; ++bit) {
        const uint32_t flag = 1u << bit;
        uint32_t& counter = holdCounters[bit];
        if ((held & flag) == 0) {
            counter = 0;
        } else if ((pressed & flag) != 0) {
            // Also reached when a missing sample keeps the pressed bit: the count restarts at 1
            // and the repeat fires again.
            counter = 1;
            repeat |= flag;
        } else {
            // With delay 15 and interval 10, repeats fire at counts 1, 15, 25 and 35.
            ++counter;
            // An interval of 0 would divide by zero: it repeats every frame instead.
            if (counter >= parameters.repeatDelay &&
                (parameters.repeatInterval == 0 ||
                 (counter - parameters.repeatDelay) % parameters.repeatInterval == 0)) {
                repeat |= flag;
            }
        }
    }
}
