#pragma once

#include "resource/HmdTestSupport.h"
#include "world/HitModelShape.h"

// The heap table and the tool's hit models of HmdTest, placed as static
// shapes.
class WorldTest : public HmdTest
{
protected:
    // A shape of the model moved to (x, y, z); made on the test's stack.
    CHitModelShape Place(const hmdtool::Model& model, float x = 0, float y = 0, float z = 0)
    {
        CHitModelShape shape;
        Matrix44 m;
        m(3, 0) = x;
        m(3, 1) = y;
        m(3, 2) = z;
        shape.Set(DataOf(Load(model)), m, 0);
        return shape;
    }
};

inline Vector4 P(float x, float y, float z) { return Vector4{x, y, z, 1.0f}; }
