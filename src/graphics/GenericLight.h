#pragma once

#include "graphics/SpotLight.h"

#include <cstdint>

// A light of any kind (−1 off, 0 directional, 1 point, 2 spot); models keep
// these and blend between them.
class CGenericLight : public CSpotLight
{
public:
    static constexpr int32_t kOff = -1;

    // Off: the slot is switched off and nothing else sent. Otherwise the slot
    // is switched on and the kind's vectors, diffuse, ambient and specular
    // (when on) are sent; the directional kind sends the negated direction.
    void Apply(CLightStateCache& lights, int32_t index) const override;
    // Every field, whatever the kinds.
    void CopyFrom(const CGenericLight& source) override;
    void CopyTo(CGenericLight& target) const override;
    int32_t GetKind() const override { return kind; }

    // Moves toward other by t (value + (other − value) × t): the kind's
    // vectors and parameters, then the colours per byte, truncated and held
    // to 0..255. Nothing when the kinds differ.
    void Lerp(const CGenericLight& other, float t);

    int32_t kind = kOff;
};
