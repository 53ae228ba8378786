/*
 * Reads an OBJ room into the tool's model, loads it as a game model and runs a collision query on
 * it, so geometry and material data are followed from text to a hit. Reading failures and faces
 * with bad vertex numbers are checked on their own, without the loading step.
 */
#include "hmd/HmdWriter.h"
#include "world/HitQuery.h"
#include "world/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class HmdObjTest : public WorldTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so it is in place for as long as
        // the folder exists.
        WorldTest::SetUp();
        m_dir = std::filesystem::path(::testing::TempDir()) /
                ("hmdobj-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(m_dir);
        WorldTest::TearDown();
    }
    std::string Put(const char* name, const char* text)
    {
        std::ofstream(m_dir / name) << text;
        return (m_dir / name).string();
    }

    std::filesystem::path m_dir;
};

TEST_F(HmdObjTest, GroupsBecomePartsAndMaterialsKeepTheirFlags)
{
    // The number that leads a material's name becomes its attribute, 12 for the rock, while
    // "flags" is an extra line beside the usual material statements.
    Put("room.mtl", "newmtl 12_rock\nKd 1 1 1\nnewmtl 60_fence\nflags 8\n");
    std::string obj = Put("room.obj", "mtllib room.mtl\n"
                                      "v -5 0 -5\nv -5 0 5\nv 5 0 5\nv 5 0 -5\n"
                                      "v 0 0 -5\nv 0 3 -5\nv 0 3 5\nv 0 0 5\n"
                                      "g ground\nusemtl 12_rock\nf 1 2 3 4\n"
                                      "g fence\nusemtl 60_fence\nf 5 6 7 8\n");
    hmdtool::Model model;
    std::string error;
    ASSERT_TRUE(hmdtool::ReadObj(obj, &model, &error)) << error;
    ASSERT_EQ(model.parts.size(), 2u);
    // The four-cornered ground face is split into two triangles.
    EXPECT_EQ(model.parts[0].faces.size(), 2u);
    // The fence keeps just its own four vertices, so the file-wide numbers 5 to 8 must be turned
    // into numbers within the part.
    EXPECT_EQ(model.parts[1].vertices.size(), 4u);
    ASSERT_EQ(model.materials.size(), 2u);
    EXPECT_EQ(model.materials[1].flags, 8);

    CHmdModel* loaded = Load(model);
    ASSERT_EQ(loaded->GetPartCount(), 2);
    EXPECT_EQ(loaded->GetMaterialAttribute(0), 12);
    EXPECT_EQ(loaded->GetMaterialFlags(1), 8);
    CHitModelShape shape;
    shape.Set(DataOf(loaded), Matrix44{}, 0);
    CHitCapsule sphere;
    // A sphere of radius 1 centred 0.5 above the ground sinks in by 0.5, which is the upward push
    // expected below. The fence stands at x = 0, two units away, and is out of reach.
    sphere.SetSphere(P(2, 0.5f, 0), 0, 1.0f);
    CHitResult result;
    CHitMeshQuery(sphere, &result, &shape).Run();
    EXPECT_NEAR(result.push.y, 0.5f, 1e-5f);
    EXPECT_EQ(result.pairs[0].attribute, 12);
}

TEST_F(HmdObjTest, AMissingFileIsAnError)
{
    hmdtool::Model model;
    std::string error;
    EXPECT_FALSE(hmdtool::ReadObj((m_dir / "none.obj").string(), &model, &error));
    EXPECT_FALSE(error.empty());
}

TEST(HmdWriterTest, RefusesFacesPastTheVertices)
{
    hmdtool::Model model;
    hmdtool::Part part;
    part.vertices = {{0, 0, 0}, {1, 0, 0}};
    // With two vertices the valid numbers are 0 and 1, so 2 is the first one past the end.
    part.faces.push_back(hmdtool::Face{{0, 1, 2}, -1});
    model.parts.push_back(part);
    std::string error;
    // The writer reports failure by returning no bytes, with the reason in the error text.
    EXPECT_TRUE(hmdtool::WriteHmd(model, &error).empty());
    EXPECT_FALSE(error.empty());
}

}  // namespace
