/*
 * Keeps one word of reason bits and mutes or unmutes the sound effects only when it passes between
 * zero and nonzero. Bits are not counted, so one removal undoes repeated adds.
 */
#include "village/HoldMask.h"

#include "sound/SePlayer.h"

namespace {

uint32_t g_holdMask = 0;

}  // namespace

void SeHoldAdd(uint32_t bits)
{
    const uint32_t old = g_holdMask;
    g_holdMask = old | bits;
    if (old == 0 && bits != 0)
        MuteAllSe(true);
}

void SeHoldRemove(uint32_t bits)
{
    const uint32_t old = g_holdMask;
    g_holdMask = old & ~bits;
    if (old != 0 && g_holdMask == 0)
        MuteAllSe(false);
}

void SeHoldClear()
{
    const uint32_t old = g_holdMask;
    g_holdMask = 0;
    if (old != 0)
        MuteAllSe(false);
}

uint32_t GetSeHoldMask() { return g_holdMask; }
