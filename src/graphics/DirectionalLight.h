#pragma once

#include "graphics/Light.h"
#include "graphics/MathTypes.h"

#include <cstdint>

class CDirectionalLight : public CLight
{
public:
    // Sends the negated direction: the engine takes the way towards the light.
    void Apply(CLightStateCache& lights, int32_t index) const override;
    int32_t GetKind() const override { return 0; }

    Vector4 direction{0, 0, 1, 0};
};
