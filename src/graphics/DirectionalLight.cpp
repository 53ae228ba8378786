/*
 * Sends a directional light to the light state cache and moves it to and from the generic light,
 * sharing the colour copying through CLight. CopyTo stamps the kind that CopyFrom tests, so a
 * round trip gives back direction and colours.
 */
#include "graphics/DirectionalLight.h"

#include "graphics/GenericLight.h"
#include "graphics/LightStateCache.h"

void CLight::CopyColoursFrom(const CLight& source)
{
    ambient = source.ambient;
    diffuse = source.diffuse;
    specular = source.specular;
    specularOn = source.specularOn;
}

void CLight::CopyColoursTo(CLight& target) const { target.CopyColoursFrom(*this); }

void CDirectionalLight::Apply(CLightStateCache& lights, int32_t index) const
{
    lights.SetLight(index, 0, Components(), Vector4{-direction.x, -direction.y, -direction.z, 0});
    lights.SetLightColor(index, 1, ambient);
    lights.SetLightColor(index, 2, diffuse);
    if (specularOn)
        lights.SetLightColor(index, 4, specular);
}

void CDirectionalLight::CopyFrom(const CGenericLight& source)
{
    // A source of another kind leaves this light as it was.
    if (source.kind != GetKind())
        return;
    direction = source.CSpotLight::direction;
    CopyColoursFrom(source);
}

void CDirectionalLight::CopyTo(CGenericLight& target) const
{
    target.kind = GetKind();
    CopyColoursTo(target);
    target.CSpotLight::direction = direction;
}
