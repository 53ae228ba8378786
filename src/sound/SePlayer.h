#pragma once

#include "graphics/MathTypes.h"

#include <cstdint>

// Stands in for the sound-effect player's per-frame update until the sound
// system is built: it will place positional sound effects relative to the
// listener. It keeps the last listener matrix it was given.
void UpdateSePlayer(const Matrix44& listener);
const Matrix44& GetSePlayerListener();

// Mutes (on) or unmutes every live sound-effect voice. No voice plays yet:
// the stand-in records the state and counts the calls that changed it.
void MuteAllSe(bool on);
bool IsAllSeMuted();
int32_t GetMuteAllSeChangeCount();

// Stands in for the sound-effect player's one-shot play until the sound
// system is built: nothing sounds; the plays are counted and the last id and
// volume kept. Every play answers the handle kSeStandInHandle.
constexpr int32_t kSeStandInHandle = 0xFFFFFF;
int32_t PlaySe(int32_t id, int32_t volume);
int32_t GetSePlayCount();
int32_t GetLastSeId();
int32_t GetLastSeVolume();
