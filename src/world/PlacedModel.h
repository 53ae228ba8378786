#pragma once

#include "graphics/MathTypes.h"

#include <cstdint>

class CGameModel;
class CHeap;

// The model a map piece of this model kind draws with, not yet set up: a map
// part model for kind 5, a game model otherwise. Null when the heap is full.
CGameModel* NewPlacedModel(uint8_t modelKind, CHeap* heap);

// Sets where and how a set-up model draws: its world matrix, draw layers and
// light set.
void PlaceModel(CGameModel& model, const Matrix44& world, int32_t layerMask, int32_t lightSlot);

// Moves the model to the render bucket its model kind asks for; a plain part
// (kind 0) of type 0, 1 or 8 with a translucent material draws in bucket 3.
// Any other model keeps its own bucket.
void SetPlacedRenderBucket(CGameModel& model, uint8_t modelKind, int32_t partType);

// Writes the model's x extent to *minX and *maxX while the stage shows a
// range and the model's bounds are not empty; leaves them otherwise.
void UpdatePlacedXRange(const CGameModel* model, float* minX, float* maxX);
