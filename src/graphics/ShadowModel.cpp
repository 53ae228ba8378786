/*
 * Flattens a model instance into a ground shadow: Bind gives it its resource, then Place rebuilds
 * the world matrix and updates the model, so it has to run before Draw.
 */
#include "graphics/ShadowModel.h"

#include "graphics/ModelResource.h"

bool CShadowModel::Bind(CModelResource* resource, CHeap* heap)
{
    return resource != nullptr && m_model.SetupFromResource(resource, heap) != 0;
}

void CShadowModel::Place(const Vector4& position, float, float xScale, float zScale)
{
    Matrix44 world;
    world(0, 0) = xScale;
    world(1, 1) = 0.0f;
    world(2, 2) = zScale;
    world(3, 0) = position.x;
    world(3, 1) = position.y + kLift;
    world(3, 2) = position.z;
    m_model.SetWorldMatrix(world);
    m_model.MarkBoneTableChanged();
    m_model.Update(0.0f);
}
