/*
 * Keeps a copy of the values of four lights and passes changes on to the display list. The value
 * setters send every time without comparing, whereas SetLightEnabled sends only on a change. That
 * comparison uses the list writer's state word and not the bytes in m_enabled.
 */
#include "graphics/LightStateCache.h"

#include "graphics/GeState.h"
#include "platform/display/GeList.h"

namespace {
bool ValidIndex(int32_t index) { return index >= 0 && index < 4; }
}  // namespace

void CLightStateCache::SetLight(int32_t index, int32_t type, int32_t components, const Vector4& position)
{
    if (!ValidIndex(index))
        return;
    Light& l = m_lights[index];
    l.type = type;
    l.components = components;
    l.position[0] = position.x;
    l.position[1] = position.y;
    l.position[2] = position.z;
    plat::GuLight(index, type, components, l.position);
}

void CLightStateCache::SetLightColor(int32_t index, int32_t component, uint32_t colour)
{
    if (!ValidIndex(index))
        return;
    Light& l = m_lights[index];
    // The stored copy takes one component at a time. A combined value such as 6 matches no branch,
    // so the copy keeps its old colours although the call below sends the new one.
    if (component == 1)
        l.ambient = colour;
    else if (component == 2)
        l.diffuse = colour;
    else if (component == 4)
        l.specular = colour;
    plat::GuLightColor(index, component, colour);
}

void CLightStateCache::SetLightSpot(int32_t index, const Vector4& direction, float exponent, float cutoff)
{
    if (!ValidIndex(index))
        return;
    Light& l = m_lights[index];
    l.spotDirection[0] = direction.x;
    l.spotDirection[1] = direction.y;
    l.spotDirection[2] = direction.z;
    l.spotExponent = exponent;
    l.spotCutoff = cutoff;
    plat::GuLightSpot(index, l.spotDirection, exponent, cutoff);
}

void CLightStateCache::SetLightAtt(int32_t index, float a0, float a1, float a2)
{
    if (!ValidIndex(index))
        return;
    Light& l = m_lights[index];
    l.attenuation[0] = a0;
    l.attenuation[1] = a1;
    l.attenuation[2] = a2;
    plat::GuLightAtt(index, a0, a1, a2);
}

void CLightStateCache::SetLightEnabled(int32_t index, bool on)
{
    if (!ValidIndex(index))
        return;
    // Stored even when nothing is sent below, so IsEnabled reports the last request.
    m_enabled[index] = on ? 1 : 0;
    plat::GuDrawContext& context = plat::GuGetDrawContext();
    // Lights 0 to 3 use bits 11 to 14; index 2, for example, tests 1 << 13, which is 0x2000.
    uint32_t bit = 1u << (11 + index);
    bool isOn = (context.states & bit) != 0;
    if (on == isOn)
        return;
    if (on)
        context.states |= bit;
    else
        context.states &= ~bit;
    SetGeState(&context, 11 + index, on);
}
