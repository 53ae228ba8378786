#pragma once

#include "graphics/Light.h"
#include "graphics/MathTypes.h"

#include <cstdint>

class CDirectionalLight : public CLight
{
public:
    // Sends the negated direction (the engine takes the way towards the
    // light), then ambient, diffuse and, when on, specular.
    void Apply(CLightStateCache& lights, int32_t index) const override;
    void CopyFrom(const CGenericLight& source) override;
    // The direction goes into the target's spot direction.
    void CopyTo(CGenericLight& target) const override;
    int32_t GetKind() const override { return 0; }

    Vector4 direction{0, 0, 1, 0};
};
