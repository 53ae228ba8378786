#pragma once

#include "graphics/MathTypes.h"

#include <cstdint>

// The four hardware lights as last sent, with their enable bytes. Every
// setter stores, then sends the light through the list writer.
class CLightStateCache
{
public:
    struct Light
    {
        int32_t type = 0;        // 0 directional, 1 point, 2 spot
        int32_t components = 0;  // 2 diffuse, 6 diffuse and specular
        uint32_t diffuse = 0, ambient = 0, specular = 0;
        float position[3] = {};
        float spotDirection[3] = {};
        float attenuation[3] = {};
        float spotExponent = 0, spotCutoff = 0;
    };

    CLightStateCache() = default;

    // Indices outside 0..3 are ignored.
    void SetLight(int32_t index, int32_t type, int32_t components, const Vector4& position);
    // component 1 ambient, 2 diffuse, 4 specular; other values are sent unstored.
    void SetLightColor(int32_t index, int32_t component, uint32_t colour);
    void SetLightSpot(int32_t index, const Vector4& direction, float exponent, float cutoff);
    void SetLightAtt(int32_t index, float a0, float a1, float a2);
    // Emits the enable or disable only when the list writer's state bit
    // (11 + index) differs.
    void SetLightEnabled(int32_t index, bool on);

    const Light& GetLight(int32_t index) const { return m_lights[index & 3]; }
    bool IsEnabled(int32_t index) const { return m_enabled[index & 3] != 0; }

private:
    uint8_t m_enabled[4] = {};
    Light m_lights[4];
};
