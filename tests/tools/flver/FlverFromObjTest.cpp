/*
 * Builds a model description from an OBJ mesh, its material file and a side file that declares
 * bones and binds groups to them, then compares the bounding boxes that come out. The three inputs
 * are written to a folder of the test's own first, and the mesh names its material file by a
 * relative path. Box corners are compared exactly, which works because the chosen coordinates have
 * exact float values.
 */
#include "flver/FlverFromObj.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class FlverFromObjTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The running test's name is part of the path, so tests of this fixture do not share a
        // folder.
        m_dir = std::filesystem::path(testing::TempDir()) /
                ("flverobj-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::string Put(const char* name, const std::string& text)
    {
        std::ofstream(m_dir / name) << text;
        return (m_dir / name).string();
    }

    std::filesystem::path m_dir;
};

// The bounds the world culls by come from the bones' boxes: a declared bone
// takes the box of the rigid groups bound to it; a bone without one keeps
// an empty box at its place.
TEST_F(FlverFromObjTest, DeclaredBonesTakeTheBoxOfTheirRigidGroups)
{
    Put("m.mtl", "newmtl plain\nKd 1 1 1\n");
    // OBJ vertex numbers start at 1 and run on across objects, so the lid's face uses 4 5 6
    // although the lid has just three vertices.
    const std::string obj = Put("m.obj", "mtllib m.mtl\n"
                                         "o base\nusemtl plain\n"
                                         "v -2 0 -1\nv 3 0 -1\nv 3 1 4\n"
                                         "f 1 2 3\n"
                                         "o lid\nusemtl plain\n"
                                         "v 0 5 0\nv 1 5 0\nv 1 6 0.5\n"
                                         "f 4 5 6\n");
    // Each bone line gives a name, a parent ("-" for none) and then its placement. No group is
    // bound to the bone spare, which makes it the case without a box.
    const std::string side = Put("m.flver.txt", "bone root - 0 0 0 0 0 0 1 1 1\n"
                                                "bone top root 0 5 0 0 0 0 1 1 1\n"
                                                "bone spare root 0 1 0 0 0 0 1 1 1\n"
                                                "layout plain float float none none none\n"
                                                "group base bone=root\n"
                                                "group lid bone=top\n");
    FlverModelDesc model;
    std::string error;
    ASSERT_TRUE(BuildFlverFromObj(obj, side, &model, &error)) << error;
    ASSERT_EQ(model.bones.size(), 3u);
    EXPECT_EQ(model.bones[0].boxMin, (std::array<float, 3>{-2, 0, -1}));
    EXPECT_EQ(model.bones[0].boxMax, (std::array<float, 3>{3, 1, 4}));
    // The lid's vertices run from y 5 to 6 and the box keeps those numbers, although the bone
    // itself stands at y 5; the bone's position is not subtracted.
    EXPECT_EQ(model.bones[1].boxMin, (std::array<float, 3>{0, 5, 0}));
    EXPECT_EQ(model.bones[1].boxMax, (std::array<float, 3>{1, 6, 0.5f}));
    EXPECT_EQ(model.bones[2].boxMin, (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(model.bones[2].boxMax, (std::array<float, 3>{0, 0, 0}));
    // The model's box joins those of both groups: y reaches 6 through the lid, while x and z get
    // their limits from the base.
    EXPECT_EQ(model.boxMin, (std::array<float, 3>{-2, 0, -1}));
    EXPECT_EQ(model.boxMax, (std::array<float, 3>{3, 6, 4}));
}

}  // namespace
