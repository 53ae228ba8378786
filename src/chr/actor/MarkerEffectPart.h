#pragma once

#include "graphics/MathTypes.h"
#include "sfx/SfxHandle.h"

#include <cstdint>

class CActorComponents;

// The five marks a character can show over its head (slot 13), each a kept
// effect that faces the camera beside the head.
class CMarkerEffectPart
{
public:
    static constexpr int32_t kMarkerCount = 5;

    explicit CMarkerEffectPart(CActorComponents* components) : m_components(components) {}
    CMarkerEffectPart(const CMarkerEffectPart&) = delete;
    CMarkerEffectPart& operator=(const CMarkerEffectPart&) = delete;
    virtual ~CMarkerEffectPart();

    // Nothing when the marker already holds an effect (or is out of range).
    void Start(int32_t marker);
    void Stop(int32_t marker);
    // Moves the markers whose effects are still alive to their places and
    // gives them the body model's draw mask and alpha.
    void Refresh();

    SfxHandle GetHandle(int32_t marker) const;
    static int32_t EffectOf(int32_t marker);
    // The marker's place: its side offset turned to face the camera, moved
    // to the head.
    Matrix44 PlaceOf(int32_t marker) const;

private:
    SfxHandle m_handles[kMarkerCount] = {};
    CActorComponents* m_components;
};
