#pragma once

#include <cstdint>

class CLightStateCache;

// One engine light, loaded into one of the four slots.
class CLight
{
public:
    virtual ~CLight() = default;
    // Loads the light into slot index (0..3) through the light-state holder.
    virtual void Apply(CLightStateCache& lights, int32_t index) const = 0;
    // 0 directional, 1 point, 2 spot.
    virtual int32_t GetKind() const = 0;

    uint32_t ambient = 0, diffuse = 0, specular = 0;
    uint8_t specularOn = 0;

protected:
    int32_t Components() const { return specularOn ? 6 : 2; }
};
