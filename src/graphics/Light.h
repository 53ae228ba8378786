#pragma once

#include <cstdint>

class CGenericLight;
class CLightStateCache;

// One engine light, loaded into one of the four slots. Colours are R in the
// low byte, alpha in the top byte.
class CLight
{
public:
    virtual ~CLight() = default;
    // Loads the light into slot index (0..3) through the light-state holder.
    virtual void Apply(CLightStateCache& lights, int32_t index) const = 0;
    // Takes the values of a generic light of the same kind; nothing otherwise.
    virtual void CopyFrom(const CGenericLight& source) = 0;
    // Writes this light's kind and values into a generic light.
    virtual void CopyTo(CGenericLight& target) const = 0;
    // 0 directional, 1 point, 2 spot (a generic light: its kind, −1 off).
    virtual int32_t GetKind() const = 0;

    uint32_t ambient = 0, diffuse = 0, specular = 0;
    uint8_t specularOn = 0;

protected:
    int32_t Components() const { return specularOn ? 6 : 2; }
    void CopyColoursFrom(const CLight& source);
    void CopyColoursTo(CLight& target) const;
};
