#pragma once

#include "graphics/Light.h"
#include "graphics/MathTypes.h"

#include <cstdint>

class CPointLight : public CLight
{
public:
    // Position, diffuse and, when on, specular (no ambient), attenuation.
    void Apply(CLightStateCache& lights, int32_t index) const override;
    void CopyFrom(const CGenericLight& source) override;
    void CopyTo(CGenericLight& target) const override;
    int32_t GetKind() const override { return 1; }

    Vector4 position{0, 0, 0, 0};
    float attenuation[3] = {1, 0, 0};  // constant, linear, quadratic
};
