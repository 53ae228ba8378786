/*
 * Carries a spot light's values between the light object, the light state cache and the generic
 * light record. CopyTo fills in more of the record than CopyFrom takes back, so reading a record
 * doesn't move the light.
 */
#include "graphics/SpotLight.h"

#include "graphics/GenericLight.h"
#include "graphics/LightStateCache.h"

void CSpotLight::Apply(CLightStateCache& lights, int32_t index) const
{
    lights.SetLight(index, 2, Components(), position);
    lights.SetLightColor(index, 2, diffuse);
    if (specularOn)
        lights.SetLightColor(index, 4, specular);
    lights.SetLightAtt(index, attenuation[0], attenuation[1], attenuation[2]);
    lights.SetLightSpot(index, direction, exponent, cutoff);
}

void CSpotLight::CopyFrom(const CGenericLight& source)
{
    // A record of another kind leaves this light untouched.
    if (source.kind != GetKind())
        return;
    direction = source.direction;
    exponent = source.exponent;
    cutoff = source.cutoff;
    CopyColoursFrom(source);
}

void CSpotLight::CopyTo(CGenericLight& target) const
{
    target.kind = GetKind();
    CopyColoursTo(target);
    target.position = position;
    for (int i = 0; i < 3; ++i)
        target.attenuation[i] = attenuation[i];
    target.direction = direction;
    target.exponent = exponent;
    target.cutoff = cutoff;
}
