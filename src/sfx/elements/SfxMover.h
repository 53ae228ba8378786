#pragma once

#include "sfx/elements/SfxMovingElement.h"

#include <cstdint>

// The invisible projectile (type 2, version 4): it starts at an offset from
// its spawn position and flies along its own +Z axis with keyed fall,
// thrust and drag; its record's children, built when it starts, ride along
// when attached. Never static; draws nothing.
//   record: life 16, delay 18, attach 20, end with parent 21, offset
//   24/28/32 and spans 36/40/44, speed 48 and extra 52, angles 56/60/64 and
//   spans 68/72/76, velocity frame 80; tracks thrust 84, fall 100, drag 116.
class CSfxMover final : public CSfxMovingElement
{
public:
    bool Init(const SfxSpawnContext& context) override;
    void Update(float step) override;
};
