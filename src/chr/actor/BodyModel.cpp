#include "chr/actor/BodyModel.h"

float GetNodeHeight(const CBodyModel* model)
{
    Matrix44 top, base;
    if (model == nullptr || !model->GetNodeMatrix(50, &top) || !model->GetNodeMatrix(26, &base))
        return 0.0f;
    return top(3, 1) - base(3, 1);
}
