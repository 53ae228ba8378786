/*
 * Places a hit model in the world by its transform and gives its world bounds and its model data.
 * Set only stores the pointer and the matrix, so GetBounds works from whatever the data holds when
 * it is called.
 */
#include "world/HitModelShape.h"

#include "resource/HitMath.h"
#include "resource/HmdModel.h"

bool CHitModelShape::GetBounds(Vector4* min, Vector4* max) const
{
    if (modelData == nullptr)
        return false;
    Vector4 t = HitRow(transform, 3);
    float c = transform(2, 2);
    const Vector4& lo = modelData->boxMin;
    const Vector4& hi = modelData->boxMax;
    // A half turn about y negates x and z, so low and high swap there: a box x range of 1 to 3
    // becomes -3 to -1.
    if (c > 0.99999f) {
        *min = HitAdd(t, lo);
        *max = HitAdd(t, hi);
    } else if (c < -0.99999f) {
        *min = HitAdd(t, HitVec(-hi.x, lo.y, -hi.z));
        *max = HitAdd(t, HitVec(-lo.x, hi.y, -lo.z));
    } else {
        float r = modelData->sphereRadius;
        Vector4 centre = HitAdd(t, modelData->sphereCentre);
        *min = HitSub(centre, HitVec(r, r, r));
        *max = HitAdd(centre, HitVec(r, r, r));
    }
    return true;
}

CHitModelShape* CHitModelShape::Set(const CHitModelData* data, const Matrix44& matrix, uint8_t skip)
{
    modelData = data;
    transform = matrix;
    skipReject = skip;
    return this;
}

int32_t CHitModelShape::GetModelList(HitModelEntry* out) const
{
    if (modelData == nullptr)
        return 0;
    out->primary = modelData;
    out->secondary = modelData;
    return 1;
}
