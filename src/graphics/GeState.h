#pragma once

#include "platform/display/GeList.h"

#include <cstdint>

// Appends the engine command of one render state (numbering of
// plat::GuState) to the list being recorded: 0 alpha test, 1 depth test,
// 2 scissor (from the context's rectangle, or the whole draw buffer when off),
// ... 21 doubled fragment colour (re-sends the texture function). States 22
// and above append nothing. Only the scissor and doubled-fragment flags of the
// context are written.
void SetGeState(plat::GuDrawContext* context, int32_t state, bool on);
