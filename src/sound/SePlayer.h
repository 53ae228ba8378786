#pragma once

#include "graphics/MathTypes.h"

// Stands in for the sound-effect player's per-frame update until the sound
// system is built: it will place positional sound effects relative to the
// listener. It keeps the last listener matrix it was given.
void UpdateSePlayer(const Matrix44& listener);
const Matrix44& GetSePlayerListener();
