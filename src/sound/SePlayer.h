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
