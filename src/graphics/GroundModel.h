#pragma once

#include "graphics/MathTypes.h"

#include <cstdint>

class CFlverModel;
class CHeap;
class CModelResource;
class CSingleBoneOverlayInstance;

// A model squashed flat onto the ground under a character, drawn through
// the subtractive single-bone overlay so that it darkens what lies below.
class CGroundModel
{
public:
    // Placement height above the given position.
    static constexpr float kLift = 0.03f;

    CGroundModel() = default;
    // Deletes the draw state; with a resource held, gives its reference back
    // and deletes the model object.
    ~CGroundModel();
    CGroundModel(const CGroundModel&) = delete;
    CGroundModel& operator=(const CGroundModel&) = delete;

    // 0 without a resource (or its model data) or when the heap is full;
    // keeps one reference, makes the model object and the overlay.
    int32_t Setup(CModelResource* resource, CHeap* heap);
    // Bone 0 of the overlay: x and z scaled, y flattened to 0, laid kLift
    // above the position.
    void Place(const Vector4& position, float xScale, float zScale);
    // Queues the overlay by its placement's position.
    void Draw();

    CSingleBoneOverlayInstance* GetDrawState() const { return m_drawState; }
    CFlverModel* GetModel() const { return m_model; }

private:
    void Release();

    CFlverModel* m_model = nullptr;
    CModelResource* m_resource = nullptr;
    CSingleBoneOverlayInstance* m_drawState = nullptr;
};
