/*
 * Draws a model pressed flat by giving its overlay's bone a matrix with zero height. Setup shares
 * the draw data of a resource and holds a reference to it, Place writes the matrix, and Draw
 * submits model and overlay together. Place and Draw do nothing until Setup has succeeded.
 */
#include "graphics/GroundModel.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "graphics/FlverModel.h"
#include "graphics/ModelInstance.h"
#include "graphics/ModelResource.h"

CGroundModel::~CGroundModel() { Release(); }

void CGroundModel::Release()
{
    DeleteInHeap(m_drawState);
    m_drawState = nullptr;
    // The model shares the resource's draw data, so it goes before the reference that keeps that
    // data is given back.
    DeleteInHeap(m_model);
    m_model = nullptr;
    if (m_resource != nullptr)
        m_resource->ReleaseModelReference();
    m_resource = nullptr;
}

int32_t CGroundModel::Setup(CModelResource* resource, CHeap* heap)
{
    if (resource == nullptr || resource->GetModelData() == nullptr || heap == nullptr)
        return 0;
    Release();
    m_model = NewInHeap<CFlverModel>(heap, ::GetHeap(kHeapGameResource));
    m_drawState = NewInHeap<CSingleBoneOverlayInstance>(heap);
    if (m_model == nullptr || m_drawState == nullptr ||
        m_model->ShareDrawData(resource->GetModelData(), resource->GetModelName()) == 0) {
        Release();
        return 0;
    }
    // Taken only once everything has succeeded: the Release on the failure path above finds
    // m_resource null and gives back no reference.
    resource->AddModelReference();
    m_resource = resource;
    return 1;
}

void CGroundModel::Place(const Vector4& position, float xScale, float zScale)
{
    if (m_drawState == nullptr)
        return;
    Matrix44 flat;
    flat.m[0] = xScale;
    flat.m[5] = 0;
    flat.m[10] = zScale;
    flat.m[12] = position.x;
    flat.m[13] = position.y + kLift;
    flat.m[14] = position.z;
    m_drawState->SetBoneMatrix(0, flat);
}

void CGroundModel::Draw()
{
    if (m_model != nullptr && m_drawState != nullptr)
        m_model->SubmitWithMatrix(m_drawState, nullptr, 0);
}
