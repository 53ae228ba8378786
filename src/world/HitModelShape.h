#pragma once

#include "graphics/MathTypes.h"
#include "world/HitShape.h"

class CHitModelData;

// One entry of a model shape's list: the data used normally and the one used
// by movers with the second-entry flag.
struct HitModelEntry
{
    const CHitModelData* primary = nullptr;
    const CHitModelData* secondary = nullptr;
};

// A hit model placed in the world by a transform. Static: it is never
// re-filed in a quad tree. The model data must outlive the shape.
class CHitModelShape : public CHitShape
{
public:
    int32_t GetKind() const override { return kHitKindModel; }
    // The model box moved (unturned or turned by 180 degrees about y), or
    // the box of the model sphere; false without model data.
    bool GetBounds(Vector4* min, Vector4* max) const override;

    CHitModelShape* Set(const CHitModelData* data, const Matrix44& matrix, uint8_t skip);
    // Writes one entry and answers 1; 0 without model data.
    int32_t GetModelList(HitModelEntry* out) const;

    Matrix44 transform;
    const CHitModelData* modelData = nullptr;
    uint8_t skipReject = 0;
};

static_assert(std::is_trivially_destructible_v<CHitModelShape>);
