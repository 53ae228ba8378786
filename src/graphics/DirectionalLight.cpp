#include "graphics/DirectionalLight.h"

#include "graphics/LightStateCache.h"

void CDirectionalLight::Apply(CLightStateCache& lights, int32_t index) const
{
    lights.SetLight(index, 0, Components(), Vector4{-direction.x, -direction.y, -direction.z, 0});
    lights.SetLightColor(index, 1, ambient);
    lights.SetLightColor(index, 2, diffuse);
    if (specularOn)
        lights.SetLightColor(index, 4, specular);
}
