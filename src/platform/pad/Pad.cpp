/*
 * Holds the one pad state that the Inject calls write and PadPeekLatest reads. Every function
 * takes the device lock for its whole body, so a reader gets buttons and stick from the same
 * moment. Sampling mode filters the stick on reading and not on injection, so the stored position
 * survives a spell in digital mode.
 */
#include "platform/pad/Pad.h"

#include <mutex>

namespace plat {
namespace {

// The backends may run on another thread than the game's reader.
struct PadDevice
{
    std::mutex lock;
    PadSample current;
    PadSamplingMode mode = PadSamplingMode::Digital;
    int32_t idleReset = -1;
    int32_t idleBack = -1;
    uint32_t missingReads = 0;
};

PadDevice& Device()
{
    static PadDevice device;
    return device;
}

}  // namespace

void PadSetSamplingMode(PadSamplingMode mode)
{
    PadDevice& device = Device();
    std::lock_guard guard(device.lock);
    device.mode = mode;
}

PadSamplingMode PadGetSamplingMode()
{
    PadDevice& device = Device();
    std::lock_guard guard(device.lock);
    return device.mode;
}

void PadSetIdleCancelThreshold(int32_t reset, int32_t back)
{
    PadDevice& device = Device();
    std::lock_guard guard(device.lock);
    device.idleReset = reset;
    device.idleBack = back;
}

void PadGetIdleCancelThreshold(int32_t* reset, int32_t* back)
{
    PadDevice& device = Device();
    std::lock_guard guard(device.lock);
    if (reset != nullptr)
        *reset = device.idleReset;
    if (back != nullptr)
        *back = device.idleBack;
}

bool PadPeekLatest(PadSample* out)
{
    PadDevice& device = Device();
    std::lock_guard guard(device.lock);
    // Counted before the null check, so a call with a null out also uses up one missing read.
    if (device.missingReads > 0) {
        --device.missingReads;
        return false;
    }
    if (out == nullptr)
        return true;
    *out = device.current;
    // Just the caller's copy is centred; switching to analog later shows the position last
    // injected.
    if (device.mode != PadSamplingMode::Analog) {
        out->stickX = kPadStickCentre;
        out->stickY = kPadStickCentre;
    }
    return true;
}

void PadInjectPress(uint32_t buttons)
{
    PadDevice& device = Device();
    std::lock_guard guard(device.lock);
    device.current.buttons |= buttons;
}

void PadInjectRelease(uint32_t buttons)
{
    PadDevice& device = Device();
    std::lock_guard guard(device.lock);
    device.current.buttons &= ~buttons;
}

void PadInjectStick(uint8_t x, uint8_t y)
{
    PadDevice& device = Device();
    std::lock_guard guard(device.lock);
    device.current.stickX = x;
    device.current.stickY = y;
}

void PadInjectNoSample(uint32_t reads)
{
    PadDevice& device = Device();
    std::lock_guard guard(device.lock);
    // Replaces the pending count instead of adding to it; 0 cancels it.
    device.missingReads = reads;
}

void PadReset()
{
    PadDevice& device = Device();
    std::lock_guard guard(device.lock);
    // Fields are reset one by one because the held mutex makes the device unassignable.
    device.current = PadSample{};
    device.mode = PadSamplingMode::Digital;
    device.idleReset = -1;
    device.idleBack = -1;
    device.missingReads = 0;
}

}  // namespace plat
