/*
 * Stands in without a window: Open fails, Poll never asks to stop.
 */
#include "platform/display/Window.h"

namespace plat::window {

bool Open() { return false; }
void Close() {}
void Present(const uint32_t*) {}
bool Poll() { return true; }

}  // namespace plat::window
