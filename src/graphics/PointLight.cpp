/*
 * Transfers a point light to the light state cache and to or from the generic light record. CopyTo
 * stamps the kind that CopyFrom checks, so position and attenuation survive a round trip.
 */
#include "graphics/PointLight.h"

#include "graphics/GenericLight.h"
#include "graphics/LightStateCache.h"

void CPointLight::Apply(CLightStateCache& lights, int32_t index) const
{
    lights.SetLight(index, 1, Components(), position);
    lights.SetLightColor(index, 2, diffuse);
    if (specularOn)
        lights.SetLightColor(index, 4, specular);
    lights.SetLightAtt(index, attenuation[0], attenuation[1], attenuation[2]);
}

void CPointLight::CopyFrom(const CGenericLight& source)
{
    // A source of another kind leaves this light unchanged.
    if (source.kind != GetKind())
        return;
    position = source.position;
    for (int i = 0; i < 3; ++i)
        attenuation[i] = source.attenuation[i];
    CopyColoursFrom(source);
}

void CPointLight::CopyTo(CGenericLight& target) const
{
    target.kind = GetKind();
    CopyColoursTo(target);
    target.position = position;
    for (int i = 0; i < 3; ++i)
        target.attenuation[i] = attenuation[i];
}
