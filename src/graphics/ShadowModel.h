#pragma once

#include "graphics/GameModel.h"
#include "graphics/MathTypes.h"

#include <cstdint>

class CHeap;
class CModelResource;

// A character's shadow: a flat instance of a shadow model, laid on the
// ground under the character. Its y axis is scaled to 0 and the plane is
// lifted a little so that it does not fight with the floor.
class CShadowModel
{
public:
    static constexpr float kLift = 0.03f;

    CShadowModel() = default;
    CShadowModel(const CShadowModel&) = delete;
    CShadowModel& operator=(const CShadowModel&) = delete;

    // Takes a reference to the resource (given back when the shadow goes)
    // and makes its drawing objects. False without a resource or model data.
    bool Bind(CModelResource* resource, CHeap* heap);
    // Translation = position raised by kLift; x and z scaled, y flattened.
    // The second argument is not used.
    void Place(const Vector4& position, float, float xScale, float zScale);
    // 1 when submitted.
    int32_t Draw() { return m_model.Draw(0.0f); }

    const CGameModel& GetModel() const { return m_model; }

private:
    CGameModel m_model;
};
