/*
 * Checks the world box that CHitModelShape::GetBounds gives as one shape is moved, half turned and
 * quarter turned through Set.
 */
#include "world/HitModelShape.h"

#include "world/WorldTestSupport.h"

#include <gtest/gtest.h>

namespace {

class HitModelShapeTest : public WorldTest
{};

TEST_F(HitModelShapeTest, ShapeBoundsFollowTheTurn)
{
    hmdtool::Model source;
    source.parts.push_back(hmdtool::MakeQuadPart(0, {1, 0, 2}, {1, 1, 3}, {4, 1, 3}, {4, 0, 2}, -1));
    const CHmdModelData* data = DataOf(Load(source));
    CHitModelShape shape;
    Matrix44 m;
    m(3, 0) = 10;
    shape.Set(data, m, 0);
    Vector4 min, max;
    ASSERT_TRUE(shape.GetBounds(&min, &max));
    EXPECT_FLOAT_EQ(min.x, 11);
    EXPECT_FLOAT_EQ(max.z, 3);
    // Negating x and z is a half turn, which keeps the box on the axes: x 1..4 becomes -4..-1,
    // then 6..9 after the move by 10.
    m(0, 0) = -1;
    m(2, 2) = -1;
    shape.Set(data, m, 0);
    ASSERT_TRUE(shape.GetBounds(&min, &max));
    EXPECT_FLOAT_EQ(min.x, 6);
    EXPECT_FLOAT_EQ(max.x, 9);
    EXPECT_FLOAT_EQ(min.z, -3);
    EXPECT_FLOAT_EQ(max.z, -2);
    EXPECT_FLOAT_EQ(max.y, 1);
    // A quarter turn about y: the sphere's box, its centre unturned.
    m = Matrix44{};
    m(0, 0) = 0;
    m(0, 2) = -1;
    m(2, 0) = 1;
    m(2, 2) = 0;
    m(3, 0) = 10;
    shape.Set(data, m, 0);
    ASSERT_TRUE(shape.GetBounds(&min, &max));
    EXPECT_FLOAT_EQ(min.x, 10 + data->sphereCentre.x - data->sphereRadius);
    EXPECT_FLOAT_EQ(max.z, data->sphereCentre.z + data->sphereRadius);
    // A shape on which Set was never called has no model, so GetBounds reports failure.
    CHitModelShape none;
    EXPECT_FALSE(none.GetBounds(&min, &max));
}

}  // namespace
