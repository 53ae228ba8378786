#pragma once

#include <cstdint>

// The menu sound effects: one-shot plays at full volume.
int32_t PlayMenuSe(int32_t soundId);
inline int32_t PlayMenuSeCursor() { return PlayMenuSe(6); }
inline int32_t PlayMenuSePage() { return PlayMenuSe(6); }
inline int32_t PlayMenuSeDecide() { return PlayMenuSe(3); }
inline int32_t PlayMenuSeCancel() { return PlayMenuSe(4); }
