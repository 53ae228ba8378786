#pragma once

#include "graphics/MathTypes.h"

#include <cstdint>

class CChrModelBinder;

// The seam where a character's body model goes: what the characters ask of
// it (world matrix, layer mask, draw setting, node lookups, bounds, update
// and draw). It holds no meshes: node lookups find nothing and drawing
// only counts, until the game model is built on it.
class CBodyModel
{
public:
    virtual ~CBodyModel() = default;

    // Takes the model data of a model resource (its header box as the bounds
    // data); false without one.
    virtual bool Load(const CChrModelBinder* model);
    virtual void Update(float) { ++updateCount; }
    virtual void Draw() { ++drawCount; }
    // The world matrix of model node (a dummy id); false when the model has
    // no such node.
    virtual bool GetNodeMatrix(int32_t, Matrix44*) const { return false; }
    // The two corners of the bounds data; false when there is none.
    virtual bool GetBounds(Vector4* a, Vector4* b) const
    {
        if (!hasBounds)
            return false;
        *a = boundsA;
        *b = boundsB;
        return true;
    }

    Matrix44 world;
    uint8_t matrixChanged = 0;
    int32_t layerMask = -1;
    int32_t drawSetting = 1;
    int32_t drawMode = 0;
    uint8_t optionBits = 0;
    bool hasBounds = false;
    Vector4 boundsA;
    Vector4 boundsB;
    int32_t updateCount = 0;
    int32_t drawCount = 0;
};

// y of node 50 minus y of node 26; 0 without the model or either node.
float GetNodeHeight(const CBodyModel* model);
