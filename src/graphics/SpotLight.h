#pragma once

#include "graphics/PointLight.h"

#include <cstdint>

class CSpotLight : public CPointLight
{
public:
    // As the point light, as a spot, then direction, exponent and cutoff.
    void Apply(CLightStateCache& lights, int32_t index) const override;
    // Direction, exponent, cutoff and colours; position and attenuation stay.
    void CopyFrom(const CGenericLight& source) override;
    void CopyTo(CGenericLight& target) const override;
    int32_t GetKind() const override { return 2; }

    Vector4 direction{0, 0, 1, 0};
    float exponent = 0.74f;
    float cutoff = 0.0f;
};
