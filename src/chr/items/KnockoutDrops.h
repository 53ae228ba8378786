#pragma once

#include "graphics/MathTypes.h"

#include <cstdint>

class CActorComponents;

// The drop item source (slot 18) of a knocked-out or hit character, as the
// reactions and the view reach it: a character without one drops nothing.

// Drops one item after another at position from the character's drop
// source while it has drops remaining (an unlimited count gives none); the
// number dropped.
int32_t DropRemainingItems(CActorComponents* components, const Vector4& position, int32_t dropRow);
// Sets the drops remaining; false without a drop source.
bool SetRemainingDrops(CActorComponents* components, int32_t count);
