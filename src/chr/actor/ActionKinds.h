#pragma once

#include "chr/action/StateTableView.h"

#include <cstdint>

class CActorComponents;
class CCharacterLoaderBase;

// Steps the action kinds share; tests and the racers' kinds use them too.
namespace actionkinds {

// a brought into [-pi, pi] by whole turns; a non-finite angle gives 0.
float WrapAngle(float a);

// The root translation of the frame's motion advance (already times the
// uniform scale) times factor, turned by the heading and added to the
// position. Nothing without a motion controller or while the root stays in
// the pose.
void ApplyRootTranslation(CCharacterLoaderBase* loader, CActorComponents* components, float factor = 1.0f);

// Turns the status heading toward target with the kind's four parameters
// (snap, fast and step in degrees, factor plain); answers |d|, the angle
// still to turn once the two are brought within half a turn.
float TurnTowardHeading(float* heading, float target, const float params[4]);

// The block's little-endian value at offset; false when the block is absent
// or ends before it.
bool ReadF32(const CActionBlock& block, uint32_t offset, float* out);
bool ReadS32(const CActionBlock& block, uint32_t offset, int32_t* out);

}  // namespace actionkinds
