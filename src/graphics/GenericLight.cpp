/*
 * Sends a light of any kind to one slot of the light cache and blends two lights of the same kind.
 * Apply chooses the calls by kind: the switch first, then position or direction with the
 * parameters, then the colours. Lerp uses the same kinds to decide which fields to move.
 */
#include "graphics/GenericLight.h"

#include "graphics/LightStateCache.h"

#include <algorithm>

namespace {

// t is not limited: 0 keeps value, 1 gives other, and beyond that it extrapolates.
float Toward(float value, float other, float t) { return value + (other - value) * t; }

Vector4 Toward(const Vector4& value, const Vector4& other, float t)
{
    // w is kept from value, not blended.
    return Vector4{Toward(value.x, other.x, t), Toward(value.y, other.y, t), Toward(value.z, other.z, t), value.w};
}

uint32_t TowardColour(uint32_t value, uint32_t other, float t)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float b = float(value >> shift & 0xFF), a = float(other >> shift & 0xFF);
        // Bytes 10 and 20 at t 0.25 give 12.5, stored as 12; without the clamp, 100 and 200 at t 2
        // would give 300 and spill into the next byte.
        const float mixed = std::clamp(b + (a - b) * t, 0.0f, 255.0f);
        result |= uint32_t(mixed) << shift;
    }
    return result;
}

}  // namespace

void CGenericLight::Apply(CLightStateCache& lights, int32_t index) const
{
    if (kind == kOff) {
        lights.SetLightEnabled(index, false);
        return;
    }
    lights.SetLightEnabled(index, true);
    if (kind == 0) {
        lights.SetLight(index, 0, Components(), Vector4{-direction.x, -direction.y, -direction.z, 0});
    } else if (kind == 1 || kind == 2) {
        lights.SetLight(index, kind, Components(), position);
        lights.SetLightAtt(index, attenuation[0], attenuation[1], attenuation[2]);
        if (kind == 2)
            lights.SetLightSpot(index, direction, exponent, cutoff);
    }
    if (kind >= 0) {
        lights.SetLightColor(index, 2, diffuse);
        lights.SetLightColor(index, 1, ambient);
        // With specularOn false no specular colour is sent, so this call leaves the slot's cached
        // one alone.
        if (specularOn)
            lights.SetLightColor(index, 4, specular);
    }
}

void CGenericLight::CopyFrom(const CGenericLight& source) { *this = source; }

void CGenericLight::CopyTo(CGenericLight& target) const { target = *this; }

void CGenericLight::Lerp(const CGenericLight& other, float t)
{
    if (kind != other.kind)
        return;
    if (kind == 1 || kind == 2) {
        position = Toward(position, other.position, t);
        for (int i = 0; i < 3; ++i)
            attenuation[i] = Toward(attenuation[i], other.attenuation[i], t);
    }
    if (kind == 0 || kind == 2)
        direction = Toward(direction, other.direction, t);
    if (kind == 2) {
        exponent = Toward(exponent, other.exponent, t);
        cutoff = Toward(cutoff, other.cutoff, t);
    }
    // Colours blend for every matching kind, even off; specularOn is not blended and keeps this
    // light's value.
    ambient = TowardColour(ambient, other.ambient, t);
    diffuse = TowardColour(diffuse, other.diffuse, t);
    specular = TowardColour(specular, other.specular, t);
}
