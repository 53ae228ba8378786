#pragma once

#include "world/GameCamera.h"

// Placed from outside by the scene player's camera actor; no behaviour of
// its own.
class CSceneCamera : public CGameCamera
{
public:
    int32_t GetKind() const override { return kCameraKindScene; }
};
