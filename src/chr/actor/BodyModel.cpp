/*
 * Gives a body model its bounds from the model resource's header box and measures the height
 * between two of its nodes.
 */
#include "chr/actor/BodyModel.h"

#include "graphics/ModelDrawData.h"
#include "resource/ChrModelBinder.h"
#include "resource/FlverModelResource.h"

bool CBodyModel::Load(const CChrModelBinder* model)
{
    if (model == nullptr)
        return false;
    const CFlverModelResource* flver = model->GetModel();
    const CModelDrawData* data = flver != nullptr ? flver->GetModelData() : nullptr;
    if (data != nullptr) {
        data->GetBox(&boundsA, &boundsB);
        hasBounds = true;
    }
    // A binder without model data still counts as loaded; hasBounds then stays unchanged.
    return true;
}

float GetNodeHeight(const CBodyModel* model)
{
    Matrix44 top, base;
    if (model == nullptr || !model->GetNodeMatrix(50, &top) || !model->GetNodeMatrix(26, &base))
        return 0.0f;
    return top(3, 1) - base(3, 1);
}
