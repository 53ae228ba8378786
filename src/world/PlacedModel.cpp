/*
 * Makes the model for a map piece, places it, chooses its render bucket and reports its x extent
 * while the stage has a visible range. The functions keep no state, so the order is up to the
 * caller: SetPlacedRenderBucket changes nothing on a model that has no instance yet.
 */
#include "world/PlacedModel.h"

#include "foundation/memory/HeapAlloc.h"
#include "graphics/GameModel.h"
#include "graphics/MapPartModel.h"
#include "graphics/ModelInstance.h"
#include "world/WorldServices.h"

namespace {

constexpr uint8_t kMapPartModelKind = 5;
constexpr int32_t kTranslucentBucket = 3;

// The render bucket a model kind asks for; -1 to keep the model's.
int32_t BucketOfKind(uint8_t kind)
{
    switch (kind) {
    case 1:
        return 2;
    case 2:
        return 3;
    case 3:
        return 4;
    case 4:
        return 5;
    case 5:
        return 6;
    default:
        return -1;
    }
}

}  // namespace

CGameModel* NewPlacedModel(uint8_t modelKind, CHeap* heap)
{
    if (modelKind == kMapPartModelKind)
        return NewInHeap<CMapPartModel>(heap);
    return NewInHeap<CGameModel>(heap);
}

void PlaceModel(CGameModel& model, const Matrix44& world, int32_t layerMask, int32_t lightSlot)
{
    model.SetWorldMatrix(world);
    model.SetLayerMask(layerMask);
    model.SetLightSet(lightSlot);
}

void SetPlacedRenderBucket(CGameModel& model, uint8_t modelKind, int32_t partType)
{
    int32_t bucket = BucketOfKind(modelKind);
    // BucketOfKind answers -1 for kind 0, so without this case a plain part would keep its own
    // bucket. Kind 0, type 8 with a translucent material moves to 3; kind 0, type 2 stays at -1
    // and is left alone.
    if (modelKind == 0 && (partType == 0 || partType == 1 || partType == 8) && model.HasTranslucentMaterial())
        bucket = kTranslucentBucket;
    if (CModelInstance* instance = model.GetInstance(); instance != nullptr && bucket >= 0) {
        instance->SetRenderBucket(bucket);
        instance->SetDefaultRenderBucket(bucket);
    }
}

void UpdatePlacedXRange(const CGameModel* model, float* minX, float* maxX)
{
    float xMin = 0, xMax = 0;
    if (model == nullptr || !WorldStageVisibleRange(&xMin, &xMax))
        return;
    Vector4 low, high;
    model->GetBounds(&low, &high);
    // Only x decides: equal or reversed x bounds count as empty.
    if (low.x < high.x) {
        *minX = low.x;
        *maxX = high.x;
    }
}
